/*
 * Runs the command-line binary as a separate process inside a throwaway temporary folder and
 * collects its exit status, standard output and standard error. Each CliSandbox owns one folder
 * made by MakeRoot and removed by its destructor. Every Run variant goes through Start, which
 * builds the environment and argument list and spawns the child with its output sent to numbered
 * files in that folder, and then through Finish, which waits, reads those files and deletes them.
 * RunOnTerminal sets the mutable terminal_ only around its own Start call, so that one child
 * writes to a pseudo-terminal instead. The free helpers write test inputs (SVG, BMP, text) and
 * read back files and PNG sizes.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

// posix_spawn takes an explicit environment, so Start copies the parent's entries from this list
// before adjusting them.
extern char** environ;

namespace xol::clitest {

namespace {

// Builds the name from the process id and a counter shared by every sandbox in the process, so
// sandboxes of one process, and of test processes running in parallel, get distinct folders. With
// pid 4242 the names are xolcli-4242-0, xolcli-4242-1 and so on. create_directory returns false
// for a name that already exists, and the loop then moves on to the next counter value. After 100
// failed names it throws, so the constructor fails instead of sharing a folder.
std::filesystem::path MakeRoot() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("xolcli-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code error;
        // The error_code overload reports a failure, whether an existing name or a permission
        // problem, without throwing. Either way the loop just tries the next name.
        if (std::filesystem::create_directory(candidate, error)) return candidate;
    }
    throw std::runtime_error("cannot create a sandbox folder");
}

} // namespace

CliSandbox::CliSandbox() : root_(MakeRoot()) {}

CliSandbox::~CliSandbox() {
    std::error_code error;
    // The error_code overload keeps the destructor from throwing. A folder that cannot be removed
    // is left behind without notice.
    std::filesystem::remove_all(root_, error);
}

RunResult CliSandbox::Run(const std::vector<std::string>& args) const { return RunWithEnv(args, {}); }

// This is what Start hands to Finish. pid is -1 when spawning failed, and startError then holds
// the message. status holds a wait status already collected by RunUntilSaid, so Finish does not
// wait on a pid that has been reaped.
struct CliSandbox::Started {
    pid_t pid = -1;
    int status = -1; // the wait status when the process was collected already
    std::filesystem::path outFile, errFile;
    std::string startError;
};

RunResult CliSandbox::RunWithEnv(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra) const {
    return Finish(Start(args, extra));
}

// openpty gives a master/slave pair sized 100 columns by 30 rows. The slave becomes the child's
// standard output and error through terminal_, so the program writes to a terminal, and the test
// reads what it wrote from the master.
RunResult CliSandbox::RunOnTerminal(const std::vector<std::string>& args) const {
    int master = -1, slave = -1;
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 30;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) return RunResult{-1, {}, "cannot open a terminal"};
    // terminal_ is set for this one Start call only and reset right after it, so later runs of the
    // same sandbox go to files again. It is mutable because the Run methods are const.
    terminal_ = slave;
    Started started = Start(args, {{"TERM", "xterm"}});
    terminal_ = -1;
    ::close(slave);
    std::string screen;
    char buffer[4096];
    // Everything is drained before Finish waits. The loop ends on a read of 0 or on any error
    // other than EINTR.
    for (;;) { // until the program's side closes (EIO on Linux)
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) screen.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
    ::close(master);
    // In terminal mode the out and err files were never created, so Finish reads empty strings for
    // both. out is replaced by the captured screen, and err stays empty.
    RunResult result = Finish(std::move(started));
    result.out = std::move(screen);
    return result;
}

// Polls the child's standard-error file every 20 ms until it contains `said`. waitpid with WNOHANG
// notices an early exit, and the status is kept in started.status so that Finish does not wait
// again. When spawning failed (pid -1) the loop is skipped and `then` still runs. A waitpid error
// other than EINTR also ends the polling.
RunResult CliSandbox::RunUntilSaid(const std::vector<std::string>& args, const std::string& said,
                                   const std::function<void()>& then) const {
    Started started = Start(args, {});
    // Each pass re-reads the whole file from the start, so the text may also appear across several
    // writes.
    while (started.pid >= 0 && ReadFile(started.errFile).find(said) == std::string::npos) {
        int status = 0;
        const pid_t ended = ::waitpid(started.pid, &status, WNOHANG);
        if (ended == started.pid) {
            started.status = status;
            break;
        }
        if (ended < 0 && errno != EINTR) break;
        ::usleep(20000);
    }
    // The callback runs while the child may still be alive: either at the point it reached, or
    // after it has already ended.
    then();
    return Finish(std::move(started));
}

// Every child is started before any is waited for, so they all run at the same time. Finishing
// them in start order keeps the results aligned with `commands`. Each child has its own numbered
// out/err files, so simultaneous runs never mix their output.
std::vector<RunResult> CliSandbox::RunTogether(const std::vector<std::vector<std::string>>& commands) const {
    std::vector<Started> started;
    for (const auto& args : commands) started.push_back(Start(args, {}));
    std::vector<RunResult> results;
    for (auto& one : started) results.push_back(Finish(std::move(one)));
    return results;
}

// Copies the parent's environment and then points the data folder, HOME and XDG_CONFIG_HOME into
// the sandbox. It drops XDG_DOCUMENTS_DIR, so the tests can expect the default data folder under
// Root()/Documents. `extra` is applied last, so a test can override or remove even these entries:
// {"XOLDUDI_DATA_DIR", ""} removes the variable.
CliSandbox::Started CliSandbox::Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra) const {
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        // Entries without '=' are dropped, and for a repeated name the later entry wins.
        if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
    }
    env["XOLDUDI_DATA_DIR"] = DataDir().string();
    env["HOME"] = root_.string();
    env["XDG_CONFIG_HOME"] = (root_ / ".config").string();
    env.erase("XDG_DOCUMENTS_DIR");
    for (const auto& [key, value] : extra) {
        if (value.empty()) env.erase(key);
        else env[key] = value;
    }
    // envp holds pointers into envText's strings, so envText must stay alive until posix_spawn
    // returns. The map makes the entries sorted by name.
    std::vector<std::string> envText;
    for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);

    // argv[0] is the binary's path. posix_spawn, unlike posix_spawnp, uses it as given without
    // searching PATH.
    std::vector<std::string> argText{CliBinary()};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& text : argText) argv.push_back(text.data());
    argv.push_back(nullptr);

    // A process-wide number keeps the capture files of runs in one sandbox apart, whether they run
    // one after another or together. The first run writes .out.0 and .err.0, the next .out.1 and
    // .err.1.
    static std::atomic<int> runs{0};
    const int run = runs++;
    Started started;
    started.outFile = root_ / (".out." + std::to_string(run));
    started.errFile = root_ / (".err." + std::to_string(run));
    const auto& outFile = started.outFile;
    const auto& errFile = started.errFile;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so a program that reads input gets end-of-file instead
    // of waiting on the test's own input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (terminal_ >= 0) {
        // Both streams go to the one terminal, so they arrive interleaved in the single text that
        // RunOnTerminal returns as `out`.
        posix_spawn_file_actions_adddup2(&actions, terminal_, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, terminal_, STDERR_FILENO);
    } else {
        // O_TRUNC and mode 0600 give each run empty files that only the user can read.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // posix_spawn returns an error number instead of setting errno, which is why strerror takes
    // `spawned` below.
    const int spawned = ::posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // pid is forced to -1 so that Finish can tell that nothing ran.
        started.pid = -1;
        started.startError = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
    }
    return started;
}

// After a failed start it returns exitCode -1, empty out and the start message in err. Otherwise
// it waits unless RunUntilSaid already collected the status, retrying on EINTR. It then reads both
// capture files and deletes them, so a sandbox with many runs does not pile them up.
RunResult CliSandbox::Finish(Started started) {
    RunResult result;
    if (started.pid < 0) {
        result.err = started.startError;
        return result;
    }
    int status = started.status;
    if (status == -1)
        while (::waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
        }
    // A normal exit gives the exit status. A child killed by SIGKILL (9) gives 128 + 9 = 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(started.outFile);
    result.err = ReadFile(started.errFile);
    std::error_code error;
    std::filesystem::remove(started.outFile, error);
    std::filesystem::remove(started.errFile, error);
    return result;
}

// XOL_CLI_BINARY must be defined when this file is compiled.
std::string CliBinary() { return XOL_CLI_BINARY; }

// Parent folders are created first. Binary mode writes bytes such as BMP data unchanged.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that does not exist reads as an empty string rather than raising an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Uses integer division for the centre and radius: 64x48 gives centre (32, 24) and radius min(64,
// 48) / 4 = 12.
void WriteSvg(const std::filesystem::path& file, int width, int height) {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height << "\" viewBox=\"0 0 "
        << width << " " << height << "\"><rect x=\"0\" y=\"0\" width=\"" << width << "\" height=\"" << height
        << "\" fill=\"#ff0000\"/><circle cx=\"" << width / 2 << "\" cy=\"" << height / 2 << "\" r=\"" << std::min(width, height) / 4
        << "\" fill=\"#ffffff\"/></svg>\n";
    WriteText(file, svg.str());
}

void WriteBmp(const std::filesystem::path& file, int width, int height) {
    // Each BMP row is padded to a multiple of 4 bytes. Width 5 gives 15 bytes, rounded up to 16.
    // Width 40 gives 120, which needs no padding.
    const int rowSize = (width * 3 + 3) & ~3;
    const int imageSize = rowSize * height;
    // A 54-byte header precedes the pixel data. Every byte not set below stays zero.
    std::string bytes(54 + static_cast<std::size_t>(imageSize), '\0');
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // put32 writes little-endian values, as BMP requires. Offset 2 holds the file size, 10 the
    // pixel-data offset, 14 the 40-byte info-header size, 18 and 22 the width and height, and 34
    // the image size.
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;  // planes
    bytes[28] = 24; // bits per pixel
    put32(34, static_cast<std::uint32_t>(imageSize));
    // A positive height means BMP stores the rows bottom-up. Each pixel is blue, green and red in
    // that order.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>(y * rowSize + x * 3);
            bytes[at] = static_cast<char>(255);                      // blue
            // max(1, width - 1) avoids a division by zero at width 1, and makes x = width - 1
            // reach exactly 255.
            bytes[at + 1] = static_cast<char>(x * 255 / std::max(1, width - 1)); // green
            bytes[at + 2] = static_cast<char>(y * 255 / std::max(1, height - 1)); // red
        }
    }
    WriteText(file, bytes);
}

// Requires at least 24 bytes starting with the 8-byte PNG signature. Width and height are then the
// big-endian 32-bit values at offsets 16 and 20, inside the IHDR chunk that PNG places first.
std::pair<int, int> PngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    const auto get32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {get32(16), get32(20)};
}

} // namespace xol::clitest
