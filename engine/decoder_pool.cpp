/*
 * Lends decoder processes to callers and takes them back for reuse. The first borrow that finds no
 * idle process reads the setup from the environment once, sweeps abandoned folders under its
 * temporary root and starts a process. Up to eight usable processes wait in a stack guarded by one
 * mutex, and the most recently returned one is lent first. Ask borrows a process and sends one
 * request; it tries a second process once when the first left the request untouched.
 */
#include "decoder_pool.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace xol::engine {
namespace {

constexpr std::size_t kMaxIdle = 8;
constexpr const char* kProgramName = "xolImage-decoder";
constexpr const char* kBubblewrap = "/usr/bin/bwrap";

// Unset, empty or non-numeric values give the fallback, and numbers below least are raised to it,
// so a memory setting of 100 becomes 256.
std::uint64_t NumberFromEnvironment(const char* name, std::uint64_t fallback, std::uint64_t least) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end && *end == '\0' ? std::max<std::uint64_t>(least, value) : fallback;
}

// The decoder lives in the engine's private folder beside the library ("xolImage/"), in the build
// tree as after install.
std::string DecoderProgram() {
    // A program path set in the environment wins over the one found beside the library.
    if (const char* chosen = std::getenv("XOLDUDI_DECODER"); chosen && *chosen) return chosen;
    Dl_info info{};
    // dladdr on one of this library's own functions yields the library's file name. canonical
    // resolves links, so the decoder is looked for in a xolImage folder beside the real file.
    if (::dladdr(reinterpret_cast<void*>(&DecoderProgram), &info) == 0 || !info.dli_fname) return {};
    std::error_code error;
    const auto library = std::filesystem::canonical(info.dli_fname, error);
    if (error) return {};
    return (library.parent_path() / "xolImage" / kProgramName).string();
}

std::string TemporaryRoot() {
    const char* folder = std::getenv("TMPDIR");
    std::string root = folder && *folder ? folder : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

DecoderSetup SetupFromEnvironment() {
    DecoderSetup setup;
    setup.program = DecoderProgram();
    const char* wrap = std::getenv("XOLDUDI_DECODER_BWRAP");
    // Only the exact value "0" turns bubblewrap off; otherwise it is used whenever the fixed path
    // is executable.
    const bool wrapAllowed = !(wrap && std::string(wrap) == "0");
    if (wrapAllowed && ::access(kBubblewrap, X_OK) == 0) setup.bubblewrap = kBubblewrap;
    setup.temporaryRoot = TemporaryRoot();
    setup.limits.memoryMiB = NumberFromEnvironment("XOLDUDI_DECODER_MEMORY_MIB", setup.limits.memoryMiB, 256);
    setup.limits.cpuSeconds =
        static_cast<std::uint32_t>(NumberFromEnvironment("XOLDUDI_DECODER_CPU_SECONDS", setup.limits.cpuSeconds, 1));
    setup.limits.diskMiB = NumberFromEnvironment("XOLDUDI_DECODER_DISK_MIB", setup.limits.diskMiB, 16);
    // Processor time is the decoder's own bound; the wall clock only catches a decoder that waits.
    setup.replyTimeoutMs = static_cast<int>(std::max<std::uint64_t>(60, 3ull * setup.limits.cpuSeconds) * 1000);
    return setup;
}

} // namespace

DecoderPool& DecoderPool::Shared() {
    static DecoderPool pool;
    return pool;
}

DecoderPool::DecoderPool() = default;

DecoderPool::~DecoderPool() {
    std::lock_guard lock(lock_);
    idle_.clear(); // each decoder ends and its folder goes
}

std::unique_ptr<DecoderProcess> DecoderPool::Borrow(std::string& why) {
    DecoderSetup setup;
    {
        std::lock_guard lock(lock_);
        if (!idle_.empty()) {
            auto process = std::move(idle_.back());
            idle_.pop_back();
            return process;
        }
        if (!setup_) {
            setup_ = SetupFromEnvironment();
            SweepAbandonedFolders(setup_->temporaryRoot);
        }
        // The setup is copied out under the lock, so starting a process, the slow part, runs
        // unlocked.
        setup = *setup_;
    }
    auto process = DecoderProcess::Start(setup, why);
    if (!process && !setup.bubblewrap.empty()) {
        // A kernel or container that refuses bubblewrap's namespaces: the decoder's own
        // protections (limits, Landlock, seccomp) still hold without it.
        setup.bubblewrap.clear();
        std::string plainWhy;
        process = DecoderProcess::Start(setup, plainWhy);
        if (process) {
            std::lock_guard lock(lock_);
            // Once a start without bubblewrap succeeds, the cached setup drops bubblewrap, so
            // later starts skip the attempt that failed.
            setup_->bubblewrap.clear();
        }
    }
    return process;
}

void DecoderPool::GiveBack(std::unique_ptr<DecoderProcess> process) {
    std::lock_guard lock(lock_);
    // A process that is no longer usable, or one beyond eight idle, is destroyed when the
    // unique_ptr leaves scope.
    if (process->Usable() && idle_.size() < kMaxIdle) idle_.push_back(std::move(process));
}

DecoderPool::Answer DecoderPool::Ask(const decoder::Request& request, int sourceBytes) {
    Answer answer;
    // At most two processes are tried, and the second only when the first reports the request
    // untouched. A success clears any failure text left by the first attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto process = Borrow(answer.failure);
        if (!process) return answer;
        DecoderProcess::Answer reply = process->Ask(request, sourceBytes);
        if (reply.reply) {
            GiveBack(std::move(process));
            answer.reply = std::move(reply.reply);
            answer.pixels = std::move(reply.pixels);
            answer.failure.clear();
            return answer;
        }
        answer.failure = std::move(reply.failure);
        if (!reply.untouched) return answer;
    }
    return answer;
}

} // namespace xol::engine
