// Engine benchmark: the shared icon set made from each benchmark source, once through ProcessXol
// on a pool of threads (one process per source) and once through the ImageMagick command-line
// peer. Prints wall seconds, the engine/peer ratio and the peak resident memory of each side.
//
//   engine_bench [--shared DIR] [--threads N] [--runs R] [--library-threads T] [--keep DIR] [SOURCE...]
//
// DIR holds iconset.json, sources/ and peers/magick.sh (default: the XOL_BENCH_SHARED_DIR the
// build was configured with). --library-threads sets MAGICK_THREAD_LIMIT for the engine side
// (the engine's own default is 1). With R > 1 the medians are printed.
#include "engine_api/xol_engine.h"

#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One output of the icon set. With no "fit" key an entry resizes, and with no "mode" key it pads.
// Any "fit" other than "resize" turns resizing off, and only "mode" equal to "crop" turns cropping
// on.
struct Entry {
    std::string name, format;
    int width = 0, height = 0;
    bool resize = true, crop = false;
};

// seconds is wall time measured from just before the fork to the return of wait4. status is the
// child's exit code, or 128 when the child did not exit normally, for example when a signal killed
// it.
struct Measure {
    double seconds = 0;
    double cpuSeconds = 0; // user + system of the child and everything it waited for
    long peakKiB = 0;
    int status = 0;
};

// Expects a top-level JSON array. at() throws on a missing name, format, width or height, so one
// incomplete entry stops the whole benchmark before anything is timed.
std::vector<Entry> ReadIconSet(const fs::path& file) {
    std::ifstream in(file);
    const auto json = nlohmann::json::parse(in);
    std::vector<Entry> entries;
    for (const auto& item : json) {
        Entry e;
        e.name = item.at("name").get<std::string>();
        e.format = item.at("format").get<std::string>();
        e.width = item.at("width").get<int>();
        e.height = item.at("height").get<int>();
        e.resize = item.value("fit", std::string("resize")) == "resize";
        e.crop = item.value("mode", std::string("pad")) == "crop";
        entries.push_back(e);
    }
    return entries;
}

// Only these exact lowercase names are accepted, so "jpeg" or "PNG" throws. The format is only
// looked up when an entry is processed inside RunEngineSet, not when the icon set is read.
EngineFormat FormatOf(const std::string& name) {
    if (name == "png") return EngineFormat::PNG;
    if (name == "gif") return EngineFormat::GIF;
    if (name == "tiff") return EngineFormat::TIFF;
    if (name == "webp") return EngineFormat::WEBP;
    if (name == "avif") return EngineFormat::AVIF;
    if (name == "ico") return EngineFormat::ICO;
    if (name == "bmp") return EngineFormat::BMP;
    if (name == "jpg") return EngineFormat::JPEG;
    if (name == "tga") return EngineFormat::TGA;
    if (name == "icns") return EngineFormat::ICNS;
    throw std::runtime_error("unknown format " + name);
}

// Each byte becomes one UTF-16 unit, with no UTF-8 decoding.
std::u16string Wide(const std::string& text) { // the bench paths are ASCII
    return std::u16string(text.begin(), text.end());
}

// Runs in the child process: the whole set through ProcessXol on `threads` threads.
int RunEngineSet(const std::vector<Entry>& entries, const fs::path& source, const fs::path& out, int threads) {
    // The threads share one counter. Each call to next++ hands out a distinct index, so every
    // entry is processed by exactly one thread, and a thread stops once it draws an index at or
    // past the end. For example, with 48 entries and 2 threads, the first draws are 0 and 1, and
    // later draws go to whichever thread finishes first.
    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    auto work = [&] {
        for (std::size_t i = next++; i < entries.size(); i = next++) {
            const Entry& e = entries[i];
            EngineSource src;
            src.path = Wide(source.string());
            EngineOutput output;
            output.outPath = Wide((out / e.name).string());
            output.format = static_cast<std::uint8_t>(FormatOf(e.format));
            // The engine gets 2 when the entry resizes and 0 when it does not.
            output.fitMode = e.resize ? 2 : 0;
            output.cropToFit = e.crop;
            output.targetWidth = static_cast<std::uint16_t>(e.width);
            output.targetHeight = static_cast<std::uint16_t>(e.height);
            // ProcessXol takes pointers to pointers. Here it is given one source and one output
            // per call, and it reports back through the output's fields.
            EngineSource* s = &src;
            EngineOutput* o = &output;
            // A call counts as failed if it returns false, leaves a non-zero status, or reports an
            // output width of 0.
            if (!ProcessXol(&s, &o) || output.status != 0 || output.outputWidth == 0) {
                std::fprintf(stderr, "engine: %s failed\n", e.name.c_str());
                ++failures;
            }
        }
    };
    // The threads are joined before returning, so the failure count is final when it is loaded.
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& thread : pool) thread.join();
    return failures.load();
}

// Runs the callable in a forked child and times it from the parent. Because the child is a
// separate process, environment changes made inside the callable never reach the parent or later
// children. The child exits with the callable's return value capped at 255, or with 1 if it threw.
template <class Child>
Measure Timed(Child child) {
    std::fflush(nullptr); // the child must not print the parent's buffered lines again
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int code = 1;
        try {
            code = child();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        // _exit skips stdio's flushing at exit, so the child's buffered output has to be written
        // here.
        std::fflush(nullptr);
        ::_exit(code > 255 ? 255 : code);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Measure m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Seconds and microseconds are summed separately. For example, 1 s 700000 µs of user time plus
    // 0 s 500000 µs of system time gives 1 + 1.2 = 2.2 s.
    m.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.peakKiB = usage.ru_maxrss; // the largest process of the child's tree that it waited for
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return m;
}

// Sorts by wall seconds and takes the element at size/2, so with 4 runs it reports the
// third-fastest run, not an average. cpuSeconds comes from that same run, while peak memory and
// status are the maxima over all runs, so one failing run marks the whole source.
Measure Median(std::vector<Measure> runs) {
    std::sort(runs.begin(), runs.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
    Measure m = runs[runs.size() / 2];
    for (const Measure& r : runs) {
        m.peakKiB = std::max(m.peakKiB, r.peakKiB);
        m.status = std::max(m.status, r.status);
    }
    return m;
}

} // namespace

int main(int argc, char** argv) {
    // A path fixed when the build was configured.
    fs::path shared = XOL_BENCH_SHARED_DIR;
    int threads = 2, runs = 1;
    std::string libraryThreads;
    fs::path keep;
    std::vector<fs::path> sources;
    // Any argument that is not a known option becomes a source, including an unknown flag.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--shared") shared = value();
        else if (arg == "--threads") threads = std::max(1, std::stoi(value()));
        else if (arg == "--runs") runs = std::max(1, std::stoi(value()));
        else if (arg == "--library-threads") libraryThreads = value();
        else if (arg == "--keep") keep = value();
        else if (arg == "--help" || arg == "-h") {
            std::puts("engine_bench [--shared DIR] [--threads N] [--runs R] [--library-threads T] [--keep DIR] [SOURCE...]");
            return 0;
        } else sources.emplace_back(arg);
    }
    const auto entries = ReadIconSet(shared / "iconset.json");
    // With no sources named, every entry of sources/ except .md files is benchmarked.
    if (sources.empty())
        for (const auto& file : fs::directory_iterator(shared / "sources"))
            if (file.path().extension() != ".md") sources.push_back(file.path());
    // Sorting keeps the order of the table the same from one invocation to the next.
    std::sort(sources.begin(), sources.end());

    // Without --keep, the outputs go to a temporary folder named after this process's id, and that
    // folder is removed at the end. A --keep folder is left in place.
    const fs::path work = keep.empty() ? fs::temp_directory_path() / ("xol-engine-bench-" + std::to_string(::getpid())) : keep;
    std::printf("%zu outputs per source, engine on %d threads (library threads: %s), peer magick.sh (JOBS=2), %d run(s)\n",
                entries.size(), threads, libraryThreads.empty() ? "engine default" : libraryThreads.c_str(), runs);
    std::printf("%-18s %9s %9s %6s %9s %9s %6s %10s %10s\n", "source", "engine s", "magick s", "ratio", "eng cpu", "mag cpu",
                "ratio", "eng MiB", "mag MiB");
    int failures = 0;
    for (const fs::path& source : sources) {
        std::vector<Measure> engineRuns, peerRuns;
        for (int r = 0; r < runs; ++r) {
            const fs::path engineOut = work / "engine" / source.filename();
            const fs::path peerOut = work / "magick" / source.filename();
            // Each run starts with empty output folders, so files from an earlier run are not
            // counted.
            fs::remove_all(engineOut);
            fs::remove_all(peerOut);
            fs::create_directories(engineOut);
            fs::create_directories(peerOut);
            engineRuns.push_back(Timed([&] {
                // Runs inside the forked child, so the thread limit applies only to the engine
                // side.
                if (!libraryThreads.empty()) ::setenv("MAGICK_THREAD_LIMIT", libraryThreads.c_str(), 1);
                return RunEngineSet(entries, source, engineOut, threads);
            }));
            peerRuns.push_back(Timed([&] {
                const std::string script = (shared / "peers" / "magick.sh").string();
                const std::string iconset = (shared / "iconset.json").string();
                const std::string src = source.string(), out = peerOut.string();
                ::setenv("JOBS", "2", 1);
                // libxolImage put its own policy on this variable when it loaded; the peer runs
                // with the system's ImageMagick set-up, as it would on its own.
                ::unsetenv("MAGICK_CONFIGURE_PATH");
                // The script's standard output is discarded so it cannot interleave with the
                // table, while standard error still shows. The return of 127 is reached only if
                // execlp fails, since a successful exec replaces the child.
                if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
                ::execlp("bash", "bash", script.c_str(), iconset.c_str(), src.c_str(), out.c_str(), static_cast<char*>(nullptr));
                return 127;
            }));
        }
        const Measure engine = Median(engineRuns), peer = Median(peerRuns);
        // Adds at most one per source, however many runs failed.
        failures += engine.status != 0 || peer.status != 0;
        // A ratio below 1 means the engine was faster. For example, 1.20 s against 2.40 s prints
        // 0.50. The KiB peaks are divided by 1024 to give MiB.
        std::printf("%-18s %9.2f %9.2f %6.2f %9.2f %9.2f %6.2f %10.1f %10.1f%s\n", source.filename().c_str(), engine.seconds,
                    peer.seconds, engine.seconds / peer.seconds, engine.cpuSeconds, peer.cpuSeconds,
                    engine.cpuSeconds / peer.cpuSeconds, engine.peakKiB / 1024.0, peer.peakKiB / 1024.0,
                    engine.status || peer.status ? "  (failures)" : "");
        std::fflush(stdout);
    }
    if (keep.empty()) fs::remove_all(work);
    // The exit status is 1 when any source had a failing engine or peer run.
    return failures == 0 ? 0 : 1;
}
