// DecoderProcess: one running xolImage-decoder, seen from the engine. Started with posix_spawn
// (never a fork of this threaded program), inside bubblewrap where that works, with its bounds on
// its command line and a private temporary folder that goes when the process goes. A request that
// the process does not answer in time, or that kills it, ends as a failure that says why; the
// process is then gone and must not be used again.
#pragma once

#include "decoder_protocol.h"
#include "decoder_sandbox.h"
#include "unique_fd.h"

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace xol::engine {

// How decoders are started: where the program is, the bounds, whether bubblewrap wraps it.
struct DecoderSetup {
    std::string program;       // the decoder's file name
    std::string bubblewrap;    // bubblewrap's file name; empty: started directly
    std::string temporaryRoot; // where the private folders are made
    DecoderLimits limits;
    int replyTimeoutMs = 60'000; // wall-clock bound of one request
};

class DecoderProcess {
public:
    // Nullopt-like: null with `why` set when the decoder cannot be started or does not say hello.
    [[nodiscard]] static std::unique_ptr<DecoderProcess> Start(const DecoderSetup& setup, std::string& why);
    ~DecoderProcess(); // ends the process and removes its folder
    DecoderProcess(const DecoderProcess&) = delete;
    DecoderProcess& operator=(const DecoderProcess&) = delete;

    struct Answer {
        std::optional<decoder::Reply> reply; // none: the exchange failed (see failure)
        UniqueFd pixels;
        std::string failure;  // why there is no reply, as the user reads it
        bool untouched = false; // the process ended before it began this request (worth one retry)
    };
    // One request, with the source bytes' memfd when the request names no path.
    [[nodiscard]] Answer Ask(const decoder::Request& request, int sourceBytes);
    // False once an exchange failed: the process is gone.
    [[nodiscard]] bool Usable() const noexcept { return usable_; }
    [[nodiscard]] const decoder::Hello& Protections() const noexcept { return hello_; }

private:
    DecoderProcess(const DecoderSetup& setup, pid_t pid, UniqueFd socket, std::string folder);
    // Ends the process (killed when it does not go by itself) and reaps it; its wait status.
    int Stop(bool kill);
    [[nodiscard]] std::string WhyGone(int status, std::optional<decoder::Stage> stage) const;

    DecoderSetup setup_;
    pid_t pid_ = -1;
    UniqueFd socket_;
    std::string folder_;
    decoder::Hello hello_;
    bool usable_ = true;
    long peakKiB_ = 0; // the ended process's largest resident size
};

// Removes the private folders of decoders and engines whose engine process no longer runs (a
// crash or a kill left them); folders of running engines stay.
void SweepAbandonedFolders(const std::string& temporaryRoot);

} // namespace xol::engine
