/*
 * Starts one decoder process, exchanges requests with it and ends it. Start makes a private folder
 * with mkdtemp, a SEQPACKET socket pair and a spawn plan, then runs the decoder, inside bubblewrap
 * when the setup names it. It returns the process only after a hello whose version matches. Ask
 * sends one request, skips stage marks while keeping the last one, and returns the reply with its
 * pixel descriptor. Any failure goes through Stop, which closes the socket, reaps the process,
 * removes the folder and leaves the object unusable; SweepAbandonedFolders removes folders whose
 * engine no longer runs.
 */
#include "decoder_process.h"

#include "magick_setup.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace xol::engine {
namespace {

// A folder is named with this prefix, the engine's pid, a '-' and six mkdtemp characters;
// SweepAbandonedFolders reads the pid back out of that name.
constexpr const char* kFolderPrefix = "xolImage-decoder-";
// How long Start waits for the hello before it gives up on the decoder.
constexpr int kHelloTimeoutMs = 10'000;
// How long Stop polls, in 10 ms steps, for the decoder to end by itself before it sends SIGKILL.
constexpr int kExitGraceMs = 2'000;

std::string Number(std::uint64_t value) { return std::to_string(value); }

// The decoder's command line, inside bubblewrap when the setup names it: the whole file system
// read-only but the private folder, no network, no other process visible, no capabilities. The
// minimal /dev it makes keeps the shared-memory folder, where sources may live too.
std::vector<std::string> CommandLine(const DecoderSetup& setup, const std::string& folder) {
    std::vector<std::string> words;
    // Bubblewrap's own options come first and end at "--". Everything after that is the decoder's
    // command line, so without bubblewrap argv[0] is the decoder program itself.
    if (!setup.bubblewrap.empty())
        words = {setup.bubblewrap, "--ro-bind",   "/",      "/",           "--dev", "/dev",  "--ro-bind-try",
                 "/dev/shm",       "/dev/shm",    "--proc", "/proc",       "--bind", folder, folder,
                 "--unshare-all",  "--new-session", "--cap-drop", "ALL",   "--"};
    // Each bound reaches the decoder as a flag and its number, e.g. a memoryMiB of 512 becomes
    // "--memory-mib" "512". The private folder goes with --temp as well as through the
    // environment.
    for (const std::string& word : {setup.program, std::string("--memory-mib"), Number(setup.limits.memoryMiB),
                                    std::string("--cpu-seconds"), Number(setup.limits.cpuSeconds),
                                    std::string("--disk-mib"), Number(setup.limits.diskMiB), std::string("--temp"), folder})
        words.push_back(word);
    return words;
}

// The engine's environment, with the decoder's own temporary folder and one image-library thread.
std::vector<std::string> Environment(const std::string& folder) {
    std::vector<std::string> variables;
    for (char** at = environ; at && *at; ++at) {
        const std::string variable = *at;
        // Inherited values of the four variables set below are dropped, so each appears exactly
        // once and carries the decoder's value.
        if (variable.starts_with("TMPDIR=") || variable.starts_with("MAGICK_TEMPORARY_PATH=") ||
            variable.starts_with("MAGICK_THREAD_LIMIT=") || variable.starts_with("OMP_NUM_THREADS="))
            continue;
        variables.push_back(variable);
    }
    variables.push_back("TMPDIR=" + folder);
    variables.push_back("MAGICK_TEMPORARY_PATH=" + folder);
    // Both thread limits are 1 whatever the engine's own environment says.
    variables.push_back("MAGICK_THREAD_LIMIT=1");
    variables.push_back("OMP_NUM_THREADS=1");
    return variables;
}

// The pointers point into the strings of `words`, so `words` must stay alive and unchanged until
// posix_spawn returns. The final null ends the list as exec expects.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Files and attributes of the spawn: the socket as descriptor 3, nothing else inherited (not even
// the terminal: a decoder never holds it open after the engine ends), signals at their defaults, a
// session of its own (the terminal's Ctrl+C is for the engine, which then closes the socket), and
// its diagnostics out of the user's terminal unless asked for.
struct SpawnPlan {
    posix_spawn_file_actions_t files{};
    posix_spawnattr_t attributes{};
    SpawnPlan(int socket, int nothing, bool diagnostics) {
        posix_spawn_file_actions_init(&files);
        // The dup2 in the child gives descriptor 3 a copy of the socket without close-on-exec. The
        // SOCK_CLOEXEC original is not inherited.
        posix_spawn_file_actions_adddup2(&files, socket, decoder::kSocketDescriptor);
        posix_spawn_file_actions_adddup2(&files, nothing, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&files, nothing, STDOUT_FILENO);
        if (!diagnostics) posix_spawn_file_actions_adddup2(&files, nothing, STDERR_FILENO);
        // Every descriptor above 3 is closed in the child, whatever the engine's threads hold open
        // at that moment.
        posix_spawn_file_actions_addclosefrom_np(&files, decoder::kSocketDescriptor + 1);
        posix_spawnattr_init(&attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        // An empty mask, and every signal back at its default, so signals the engine blocks or
        // ignores do not carry over into the decoder.
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    }
    ~SpawnPlan() {
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnPlan(const SpawnPlan&) = delete;
    SpawnPlan& operator=(const SpawnPlan&) = delete;
};

// Names the part of the decoder that was at work, for failure messages. No stage yet means the
// generic picture decoder.
std::string StageWhat(std::optional<decoder::Stage> stage) {
    if (!stage) return "the picture decoder";
    switch (*stage) {
    case decoder::Stage::Vector:
    case decoder::Stage::Rendering: return "the SVG renderer";
    case decoder::Stage::CoverArt: return "the cover-art reader";
    case decoder::Stage::FileTypeIcon: return "the file-type icon lookup";
    case decoder::Stage::ProgramResources: return "the program-resource reader";
    case decoder::Stage::Reading:
    case decoder::Stage::Raster: return "the picture decoder";
    }
    return "the picture decoder";
}

// Whether a process runs (one killed but not yet reaped by its parent no longer does).
bool Running(pid_t pid) {
    // ESRCH means no such process. EPERM still means the pid exists, so it falls through to the
    // /proc check.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true; // cannot tell: leave its folder alone
    // The state letter follows ") " after the command name. The last ')' is used because a command
    // name can itself contain ')'. In "42 (dec) Z 1 …" the letter is Z, a zombie, so the process
    // counts as not running; a line without that shape counts as running.
    const auto name = line.rfind(')');
    return name == std::string::npos || name + 2 >= line.size() || line[name + 2] != 'Z';
}

void RemoveFolder(const std::string& folder) {
    std::error_code error;
    // The error_code overload reports failures instead of throwing, and they are ignored here.
    if (!folder.empty()) std::filesystem::remove_all(folder, error);
}

} // namespace

std::unique_ptr<DecoderProcess> DecoderProcess::Start(const DecoderSetup& setup, std::string& why) {
    // mkdtemp replaces the trailing XXXXXX inside `folder` in place, so afterwards `folder` holds
    // the real name.
    std::string folder = setup.temporaryRoot + "/" + kFolderPrefix + Number(static_cast<std::uint64_t>(::getpid())) + "-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        why = "no private folder for the picture decoder in " + setup.temporaryRoot + ": " + std::strerror(errno);
        return nullptr;
    }
    int ends[2] = {-1, -1};
    // SOCK_SEQPACKET keeps packet boundaries, which the protocol relies on. Close-on-exec keeps
    // both ends out of the child except through the dup2 to descriptor 3.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        why = std::string("no socket for the picture decoder: ") + std::strerror(errno);
        RemoveFolder(folder);
        return nullptr;
    }
    UniqueFd mine(ends[0]), theirs(ends[1]);
    // /dev/null stands in for the decoder's standard input and output, and also for its standard
    // error unless debugging.
    UniqueFd nothing(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!nothing) {
        why = std::string("no /dev/null for the picture decoder: ") + std::strerror(errno);
        RemoveFolder(folder);
        return nullptr;
    }
    std::vector<std::string> words = CommandLine(setup, folder);
    std::vector<std::string> variables = Environment(folder);
    auto argv = Pointers(words);
    auto envp = Pointers(variables);
    pid_t pid = -1;
    {
        // The plan is destroyed at the end of this block, after posix_spawn has used it, on both
        // paths. When XOLDUDI_DECODER_DEBUG is set, the decoder keeps the engine's standard error.
        SpawnPlan plan(theirs.Get(), nothing.Get(), std::getenv("XOLDUDI_DECODER_DEBUG") != nullptr);
        // posix_spawn returns an error number rather than setting errno, hence strerror(failed).
        const int failed = ::posix_spawn(&pid, argv[0], &plan.files, &plan.attributes, argv.data(), envp.data());
        if (failed != 0) {
            why = "the picture decoder " + words[0] + " cannot be started: " + std::strerror(failed);
            RemoveFolder(folder);
            return nullptr;
        }
    }
    // The engine's copy of the decoder's end is closed. Once the decoder exits, reads on `mine`
    // then see the peer gone instead of waiting out the timeout.
    theirs.Reset();
    // From here on the DecoderProcess owns the pid, socket and folder, so every failure path below
    // cleans up through Stop or the destructor.
    std::unique_ptr<DecoderProcess> process(new DecoderProcess(setup, pid, std::move(mine), std::move(folder)));
    decoder::ReceiveError error = decoder::ReceiveError::None;
    auto hello = decoder::ReceivePacket(process->socket_.Get(), kHelloTimeoutMs, error);
    std::optional<decoder::Hello> greeting;
    if (hello) {
        // A hello should carry no descriptor. One that came anyway is owned by `unexpected` and
        // dropped with it.
        UniqueFd unexpected(hello->descriptor);
        greeting = decoder::DecodeHello(hello->packet);
    }
    // A missing, malformed or late hello, or one with another protocol version, ends the decoder
    // with SIGKILL and reaps it. An exit code is added only when it exited normally.
    if (!greeting || greeting->version != decoder::kProtocolVersion) {
        const int status = process->Stop(true);
        why = "the picture decoder " + words[0] + " did not start";
        if (WIFEXITED(status)) why += " (exit " + Number(static_cast<std::uint64_t>(WEXITSTATUS(status))) + ")";
        return nullptr;
    }
    process->hello_ = *greeting;
    return process;
}

DecoderProcess::DecoderProcess(const DecoderSetup& setup, pid_t pid, UniqueFd socket, std::string folder)
    : setup_(setup), pid_(pid), socket_(std::move(socket)), folder_(std::move(folder)) {}

DecoderProcess::~DecoderProcess() { (void)Stop(false); }

int DecoderProcess::Stop(bool kill) {
    // Cleared first, so Ask refuses every later request even while the process is still ending.
    usable_ = false;
    int status = 0;
    if (pid_ > 0) {
        socket_.Reset(); // an idle decoder ends by itself when its socket closes
        if (kill) ::kill(pid_, SIGKILL);
        rusage usage{};
        pid_t reaped = 0;
        // wait4 with WNOHANG returns 0 while the child still runs. After about 200 polls of 10 ms
        // (2000 ms), SIGKILL is sent and a blocking wait4 reaps the child.
        for (int waited = 0; (reaped = ::wait4(pid_, &status, WNOHANG, &usage)) == 0; waited += 10) {
            if (waited >= kExitGraceMs) {
                ::kill(pid_, SIGKILL);
                reaped = ::wait4(pid_, &status, 0, &usage);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // ru_maxrss is in KiB on Linux, which is what WhyGone compares with the memory bound. pid_
        // then becomes -1, so a second Stop, e.g. from the destructor, neither signals nor waits.
        if (reaped == pid_) peakKiB_ = usage.ru_maxrss;
        pid_ = -1;
    }
    // This also runs when no process is left, so the socket and folder are released in every case.
    socket_.Reset();
    RemoveFolder(folder_);
    folder_.clear();
    return status;
}

std::string DecoderProcess::WhyGone(int status, std::optional<decoder::Stage> stage) const {
    int signal = 0;
    if (WIFSIGNALED(status)) signal = WTERMSIG(status);
    // bubblewrap ends with 128 + the signal that ended the decoder inside it (the decoder itself
    // never exits with more than 2).
    else if (WIFEXITED(status) && WEXITSTATUS(status) > 128) signal = WEXITSTATUS(status) - 128;
    const DecoderLimits& limits = setup_.limits;
    if (signal == SIGXCPU) return "reading the picture took more than " + Number(limits.cpuSeconds) + " s of processor time";
    if (signal == SIGXFSZ) return "the picture needed more than " + Number(limits.diskMiB) + " MiB of disk to read";
    // A death by signal with a peak resident size of at least 90% of the bound is put down to
    // memory. With a memoryMiB of 512 the threshold is 512 × 1024 × 9 / 10 = 471859 KiB.
    if (signal != 0 && static_cast<std::uint64_t>(peakKiB_) >= limits.memoryMiB * 1024 * 9 / 10)
        return "the picture needed more than " + Number(limits.memoryMiB) + " MiB of memory to read";
    if (signal == SIGKILL) return StageWhat(stage) + " was killed while reading this file";
    if (signal != 0) return StageWhat(stage) + " crashed on this file (signal " + Number(static_cast<std::uint64_t>(signal)) + ")";
    // Exit 0 without a reply: the decoder ended on its own before answering.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return StageWhat(stage) + " ended before it answered";
    return StageWhat(stage) + " stopped on this file (exit " + Number(static_cast<std::uint64_t>(WEXITSTATUS(status))) + ")";
}

DecoderProcess::Answer DecoderProcess::Ask(const decoder::Request& request, int sourceBytes) {
    Answer answer;
    // A stopped process refuses at once, and the request is marked untouched because it never
    // reached a decoder.
    if (!usable_) {
        answer.failure = "the picture decoder is gone";
        answer.untouched = true;
        return answer;
    }
    // A failed send means the decoder already ended. Stop(false) only reaps it, and WhyGone
    // explains its status.
    if (!decoder::SendPacket(socket_.Get(), decoder::Encode(request), sourceBytes)) {
        answer.failure = WhyGone(Stop(false), std::nullopt);
        answer.untouched = true;
        return answer;
    }
    std::optional<decoder::Stage> stage;
    // One deadline covers the whole exchange, stage marks included, so a decoder that keeps
    // sending marks still times out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(setup_.replyTimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        decoder::ReceiveError error = decoder::ReceiveError::None;
        // The remaining time is clamped to 0, so a passed deadline polls once instead of passing a
        // negative timeout, which waits for ever.
        auto received = decoder::ReceivePacket(socket_.Get(), static_cast<int>(std::max<long long>(0, left.count())), error);
        if (!received) {
            // A time-out or a malformed packet leaves a decoder still running in an unknown state,
            // so it is killed. In the other case the peer is gone and is only reaped.
            if (error == decoder::ReceiveError::TimedOut) {
                (void)Stop(true);
                answer.failure = "reading the picture took longer than " + Number(static_cast<std::uint64_t>(setup_.replyTimeoutMs / 1000)) + " s";
            } else if (error == decoder::ReceiveError::Malformed) {
                (void)Stop(true);
                answer.failure = "the picture decoder answered with something that is not an answer";
            } else {
                answer.failure = WhyGone(Stop(false), stage);
                // Untouched only when no stage mark came: a decoder that already reported a stage
                // did start on this request.
                answer.untouched = !stage;
            }
            return answer;
        }
        // Any descriptor that came is owned here, so one sent with a stage mark or with a refused
        // reply is closed.
        UniqueFd descriptor(received->descriptor);
        if (const auto mark = decoder::DecodeStage(received->packet)) {
            stage = *mark;
            // A stage mark is not an answer. The last one is kept for WhyGone and the wait goes
            // on.
            continue;
        }
        answer.reply = decoder::DecodeReply(received->packet);
        if (!answer.reply) {
            (void)Stop(true);
            answer.failure = "the picture decoder answered with something that is not an answer";
            return answer;
        }
        // The pixels' memfd, if one came, passes to the caller with the reply, and the process
        // stays usable for the next request.
        answer.pixels = std::move(descriptor);
        return answer;
    }
}

void SweepAbandonedFolders(const std::string& temporaryRoot) {
    std::error_code error;
    // On an unreadable root, the error_code form yields an empty loop instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(temporaryRoot, error)) {
        const std::string name = entry.path().filename().string();
        // Only real directories are candidates; symlinks are skipped.
        if (!entry.is_directory(error) || entry.is_symlink(error)) continue;
        // "xolImage-decoder-<pid>-XXXXXX" of a decoder, "xolImage-engine-<pid>" of an engine.
        const char* prefix = name.starts_with(kFolderPrefix) ? kFolderPrefix
                             : name.starts_with(kEngineFolderPrefix) ? kEngineFolderPrefix
                                                                     : nullptr;
        if (!prefix) continue;
        const std::string rest = name.substr(std::strlen(prefix));
        char* end = nullptr;
        const long owner = std::strtol(rest.c_str(), &end, 10);
        // For "xolImage-decoder-1234-" plus six characters, strtol reads 1234 and stops at '-'.
        // For an engine folder ending in "-1234" it stops at the end of the name. Any other shape,
        // or a pid of 0 or below, is left alone.
        if (owner <= 0 || !end || (*end != '-' && *end != '\0')) continue;
        // The pid in a decoder's folder name is its engine's, so a decoder folder is removed only
        // once the engine that started it no longer runs.
        if (Running(static_cast<pid_t>(owner))) continue;
        std::filesystem::remove_all(entry.path(), error);
    }
}

} // namespace xol::engine
