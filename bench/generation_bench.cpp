// Generation benchmark: the icon set of the shared benchmark (48 outputs) made from each
// source through the real job (a library database holding the set as one group, the worker
// pool, the engine), side by side with the ImageMagick
// command-line peer, round by round. Prints median wall and cpu seconds, peak memory (largest
// resident set of one process) and the job/peer ratios (medians of the per-round ratios); --profile also times every output
// alone on one thread to show where the time goes.
//
//   generation_bench [--rounds N] [--profile] [--iconset FILE] [--peer SCRIPT] [SOURCE...]
//
// Defaults: the iconset, sources and peer of ../shared/bench next to the repository
// ($XOL_BENCH_DIR overrides the folder).
#include "core/random_id.h"
#include "core/text.h"
#include "core/worker_pool.h"
#include "generation/generation_task.h"
#include "generation/library_template_source.h"
#include "generation/generation_job.h"
#include "library/library_database.h"
#include "library/image_format.h"
#include "library/library_queries.h"
#include "services/app_context.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<xol::GenerationItem> ReadIconSet(const fs::path& file) {
    std::ifstream in(file);
    const auto json = nlohmann::json::parse(in);
    std::vector<xol::GenerationItem> items;
    for (const auto& entry : json) {
        xol::GenerationItem item;
        item.name = xol::FromUtf8(entry.at("name").get<std::string>());
        const auto format = xol::ImageFormatFromName(entry.at("format").get<std::string>());
        if (!format) throw std::runtime_error("unknown format in " + file.string());
        item.imageFormat = static_cast<std::uint8_t>(*format);
        item.width = entry.at("width").get<std::uint16_t>();
        item.height = entry.at("height").get<std::uint16_t>();
        item.resizeMode = entry.value("fit", std::string("resize")) != "none";
        item.outSideMode = entry.value("mode", std::string("pad")) != "crop";
        item.folders = xol::SplitFolderText(xol::FromUtf8(entry.value("folder", std::string())));
        items.push_back(std::move(item));
    }
    return items;
}

constexpr const char* kBenchKey = "bench-key";

std::u16string Wide(const fs::path& path) { return xol::FromUtf8(path.string()); }

// A library in `folder` holding the set as one group "bench" (folders from each entry's "folder").
void CreateLibrary(const std::vector<xol::GenerationItem>& items, const fs::path& folder) {
    fs::create_directories(folder);
    xol::LibraryDatabase db(Wide(folder / "xolDudi.db"), kBenchKey);
    if (!db.createSchema()) throw std::runtime_error("cannot create the bench library");
    xol::DatabaseUse use(db);
    xol::RandomGenerator random;
    xol::XolGroup group;
    group.name = u"bench";
    group.xolId = random.NewNodeId();
    group.xolVersion = random.NewNodeId();
    if (!xol::InsertGroup(db, group)) throw std::runtime_error("cannot add the bench group");
    std::map<std::u16string, std::string> folders; // "a/b" → xolId
    for (const auto& item : items) {
        std::string parent;
        std::u16string path;
        for (const auto& name : item.folders) {
            path += u"/" + name;
            auto& id = folders[path];
            if (id.empty()) {
                xol::XolFolder f;
                f.name = name;
                f.xolId = random.NewNodeId();
                f.xolVersion = random.NewNodeId();
                (parent.empty() ? f.groupId : f.folderId) = parent.empty() ? group.xolId : parent;
                if (!xol::InsertFolder(db, f)) throw std::runtime_error("cannot add a bench folder");
                id = f.xolId;
            }
            parent = id;
        }
        xol::XolImage image;
        image.name = item.name;
        image.xolId = random.NewNodeId();
        image.xolVersion = random.NewNodeId();
        (parent.empty() ? image.groupId : image.folderId) = parent.empty() ? group.xolId : parent;
        image.imageFormat = static_cast<xol::ImageFormat>(item.imageFormat);
        image.size = {item.width, item.height};
        image.resizeMode = item.resizeMode;
        image.outSideMode = item.outSideMode;
        if (!xol::InsertImage(db, image)) throw std::runtime_error("cannot add a bench template");
    }
}

// One job in this process, as the desktop program runs it: the library's group "bench" with
// every template ticked, folder chains from the database, below `out`. Exit status 0 when every
// output was written.
int RunJob(const fs::path& library, const fs::path& source, const fs::path& out) {
    auto db = std::make_shared<xol::LibraryDatabase>(Wide(library / "xolDudi.db"), kBenchKey);
    const auto groups = xol::LoadGroups(*db);
    const auto bench = std::find_if(groups.begin(), groups.end(), [](const xol::XolGroup& g) { return g.name == u"bench"; });
    if (bench == groups.end()) throw std::runtime_error("no bench group in " + library.string());
    xol::LibrarySelection selection{*bench, xol::TemplatesOf(xol::LoadGroupTree(*db, *bench))};
    xol::GenerationBindings bindings;
    bindings.templates = std::make_shared<xol::LibraryTemplateSource>(db, [selection] { return selection; });
    bindings.sourcePath = [source] { return source; };
    // The program's start, without a library of its own: the job runner on the sized pool.
    xol::StartOptions options;
    options.dataFolder = xol::FromUtf8(library.string());
    options.openLibrary = false;
    options.createDataFolder = false;
    const auto context = xol::StartApplication(std::move(options)).context;
    if (!context) throw std::runtime_error("cannot start in " + library.string());
    xol::GenerationJob job(*context->jobs, std::move(bindings));
    const auto summary = job.RunAndWait(out);
    if (summary.succeeded != summary.total || summary.total == 0) {
        for (const auto& o : summary.outputs)
            if (!o.succeeded) std::cerr << "  not written: " << o.path.string() << " " << xol::ToUtf8(o.message) << "\n";
        return 1;
    }
    return 0;
}

struct Measure {
    double wall = 0;
    double cpu = 0; // user + system seconds of the child and everything it waited for
    long peakKb = 0;
    int status = -1;
};

// This process's environment without the engine's own image-library policy folder: loading the
// engine prepends ".../xolImage" to MAGICK_CONFIGURE_PATH, and the peer's tools must not see it.
std::vector<std::string> PeerEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        const std::string key = "MAGICK_CONFIGURE_PATH=";
        if (entry.rfind(key, 0) == 0) {
            std::string kept, part;
            std::istringstream parts(entry.substr(key.size()));
            while (std::getline(parts, part, ':'))
                if (!part.empty() && fs::path(part).filename() != "xolImage") kept += (kept.empty() ? "" : ":") + part;
            if (kept.empty()) continue;
            entry = key + kept;
        }
        env.push_back(std::move(entry));
    }
    return env;
}

// Runs argv as a child process; wall time, and the largest resident set of the child or any
// process it waited for.
Measure Spawn(const std::vector<std::string>& args, bool quiet) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto environment = PeerEnvironment();
    std::vector<char*> envp;
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Measure m;
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return m;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    m.wall = std::chrono::duration<double>(Clock::now() - start).count();
    m.peakKb = usage.ru_maxrss;
    m.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Every output alone, one at a time, in this process: where the time goes.
void Profile(const fs::path& iconSet, const fs::path& source, const fs::path& out) {
    const auto items = ReadIconSet(iconSet);
    std::map<std::string, double> byGroup;
    std::vector<std::pair<double, std::string>> each;
    double sum = 0;
    for (const auto& item : items) {
        xol::GenerationTask task{source, item, out / ("p" + xol::ToUtf8(item.name)), {}};
        fs::create_directories(out);
        const auto start = Clock::now();
        (void)xol::RunGenerationTask(task, xol::kDefaultEngineCall);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        sum += ms;
        const std::string format = xol::ToUtf8(xol::ExtensionForImageFormat(item.imageFormat));
        const std::string group = format == "png" ? (item.width <= 256 && item.height <= 256 ? "png <=256" : "png >256") : format;
        byGroup[group] += ms;
        each.emplace_back(ms, xol::ToUtf8(item.name));
    }
    std::sort(each.rbegin(), each.rend());
    std::printf("  profile (one at a time, one thread): %.0f ms in all\n", sum);
    for (const auto& [group, ms] : byGroup) std::printf("    %-10s %7.0f ms  %4.1f%%\n", group.c_str(), ms, 100 * ms / sum);
    std::printf("    dearest:");
    for (std::size_t i = 0; i < std::min<std::size_t>(5, each.size()); ++i)
        std::printf(" %s %.0f ms%s", each[i].second.c_str(), each[i].first, i + 1 < 5 ? "," : "\n");
}

} // namespace

int main(int argc, char** argv) {
    const fs::path self = fs::canonical("/proc/self/exe");
    if (argc == 5 && std::string(argv[1]) == "--job") {
        try {
            return RunJob(argv[2], argv[3], argv[4]);
        } catch (const std::exception& e) {
            std::cerr << "generation_bench: " << e.what() << "\n";
            return 2;
        }
    }

    // The shared benchmark set: $XOL_BENCH_DIR, else ../shared/bench beside the checkout (or
    // beside the folder holding the worktree).
    fs::path shared = fs::path(XOL_SOURCE_DIR) / ".." / "shared" / "bench";
    if (const char* dir = std::getenv("XOL_BENCH_DIR"); dir && *dir) shared = dir;
    else if (!fs::exists(shared)) shared = fs::path(XOL_SOURCE_DIR) / ".." / ".." / "shared" / "bench";
    fs::path iconSet = shared / "iconset.json";
    fs::path peer = shared / "peers" / "magick.sh";
    int rounds = 3;
    bool profile = false;
    std::vector<fs::path> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--profile") profile = true;
        else if (a == "--iconset" && i + 1 < argc) iconSet = argv[++i];
        else if (a == "--peer" && i + 1 < argc) peer = argv[++i];
        else if (a == "--help" || a == "-h") {
            std::puts("usage: generation_bench [--rounds N] [--profile] [--iconset FILE] [--peer SCRIPT] [SOURCE...]");
            return 0;
        } else sources.emplace_back(a);
    }
    if (sources.empty()) {
        for (const auto& entry : fs::directory_iterator(shared / "sources"))
            if (entry.path().extension() != ".md") sources.push_back(entry.path());
        std::sort(sources.begin(), sources.end());
    }
    const fs::path work = fs::temp_directory_path() / ("xol-generation-bench-" + std::to_string(::getpid()));
    const fs::path library = work / "library";
    CreateLibrary(ReadIconSet(iconSet), library);
    std::printf("generation benchmark: %zu outputs per set, %d round(s), job pool of %zu thread(s), peer %s (2 at a time)\n",
                ReadIconSet(iconSet).size(), rounds,
                xol::DefaultPoolSize(), peer.filename().c_str()); // the pool StartApplication builds
    std::printf("%-16s %8s %8s %7s %9s %9s %9s %8s %8s\n", "source", "job s", "job cpu", "job MB", "magick s",
                "magick cpu", "magick MB", "x wall", "x cpu");
    int failures = 0;
    for (const auto& source : sources) {
        std::vector<double> jobWall, peerWall, jobCpu, peerCpu, ratios, cpuRatios;
        long jobPeak = 0, peerPeak = 0;
        for (int r = 0; r < rounds; ++r) {
            const fs::path jobOut = work / ("job-" + std::to_string(r));
            const fs::path peerOut = work / ("peer-" + std::to_string(r));
            // Alternate the order from round to round, so drift on a shared machine hits both.
            Measure job, magick;
            auto runJob = [&] { job = Spawn({self.string(), "--job", library.string(), source.string(), jobOut.string()}, false); };
            auto runPeer = [&] { magick = Spawn({"/bin/bash", peer.string(), iconSet.string(), source.string(), peerOut.string()}, true); };
            if (r % 2 == 0) { runJob(); runPeer(); } else { runPeer(); runJob(); }
            if (job.status != 0 || magick.status != 0) {
                std::fprintf(stderr, "  %s: job exit %d, peer exit %d\n", source.filename().c_str(), job.status, magick.status);
                ++failures;
            }
            jobWall.push_back(job.wall);
            peerWall.push_back(magick.wall);
            jobCpu.push_back(job.cpu);
            peerCpu.push_back(magick.cpu);
            ratios.push_back(magick.wall > 0 ? job.wall / magick.wall : 0);
            cpuRatios.push_back(magick.cpu > 0 ? job.cpu / magick.cpu : 0);
            jobPeak = std::max(jobPeak, job.peakKb);
            peerPeak = std::max(peerPeak, magick.peakKb);
            std::error_code ignored;
            fs::remove_all(jobOut, ignored);
            fs::remove_all(peerOut, ignored);
        }
        std::printf("%-16s %8.2f %8.2f %7.0f %9.2f %9.2f %9.0f %8.2f %8.2f\n", source.filename().c_str(), Median(jobWall),
                    Median(jobCpu), jobPeak / 1024.0, Median(peerWall), Median(peerCpu), peerPeak / 1024.0, Median(ratios),
                    Median(cpuRatios));
        std::fflush(stdout);
        if (profile) Profile(iconSet, source, work / "profile");
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return failures == 0 ? 0 : 1;
}
