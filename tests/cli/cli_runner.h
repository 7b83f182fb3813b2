// Runs the built xolDudi-cli as a user would: a separate process with its own arguments and
// environment, standard output and standard error captured, the exit status returned.
// Every CliSandbox is a throwaway folder that serves as HOME and as the data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace xol::clitest {

struct RunResult {
    int exitCode = -1; // the process's exit status; 128 + signal when it was killed
    std::string out;   // standard output
    std::string err;   // standard error
};

class CliSandbox {
public:
    CliSandbox();  // creates a fresh folder under the system's temporary folder
    ~CliSandbox(); // removes it with everything in it
    CliSandbox(const CliSandbox&) = delete;
    CliSandbox& operator=(const CliSandbox&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }
    [[nodiscard]] std::filesystem::path DataDir() const { return root_ / "data"; }
    [[nodiscard]] std::filesystem::path Path(const std::string& relative) const { return root_ / relative; }

    // Runs xolDudi-cli with `args` (XOLDUDI_DATA_DIR = DataDir(), HOME = Root(), no terminal).
    [[nodiscard]] RunResult Run(const std::vector<std::string>& args) const;
    // Same with extra or overriding environment entries (an empty value removes the entry).
    [[nodiscard]] RunResult RunWithEnv(const std::vector<std::string>& args,
                                       const std::map<std::string, std::string>& env) const;

    // Same as Run, with standard output and standard error on one pseudo-terminal (read as `out`).
    [[nodiscard]] RunResult RunOnTerminal(const std::vector<std::string>& args) const;
    // Runs `args` and, once its standard error holds `said` (or it has ended), calls `then`
    // while it still runs; then waits for its end. Lets a test act at a point the program reached.
    [[nodiscard]] RunResult RunUntilSaid(const std::vector<std::string>& args, const std::string& said,
                                         const std::function<void()>& then) const;
    // Starts every command at once and waits for all of them (results in the same order).
    [[nodiscard]] std::vector<RunResult> RunTogether(const std::vector<std::vector<std::string>>& commands) const;

private:
    struct Started;
    [[nodiscard]] Started Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) const;
    [[nodiscard]] static RunResult Finish(Started started);

    std::filesystem::path root_;
    mutable int terminal_ = -1; // the terminal side handed to the next Start, if any
};

// The path of the binary under test.
[[nodiscard]] std::string CliBinary();

// Small pictures made by the tests themselves.
void WriteSvg(const std::filesystem::path& file, int width, int height); // opaque red rectangle, a white disc in it
void WriteBmp(const std::filesystem::path& file, int width, int height); // 24-bit blue gradient
void WriteText(const std::filesystem::path& file, const std::string& text);
[[nodiscard]] std::string ReadFile(const std::filesystem::path& file);

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
[[nodiscard]] std::pair<int, int> PngSize(const std::string& bytes);

} // namespace xol::clitest
