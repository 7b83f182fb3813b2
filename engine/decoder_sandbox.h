// The protections the decoder process puts on itself before it reads any input, each one
// optional in the sense that a kernel or container that refuses it leaves the others in place:
// kernel resource limits (address space, processor time, file size, no core files), Landlock
// (writes only inside its private temporary folder, no TCP, no signals or abstract sockets
// outside itself), and a seccomp filter (no new sockets, no programs started, no processes but
// threads, no debugging, mounting or kernel keys). Decoder side only.
#pragma once

#include <cstdint>
#include <string>

namespace xol::engine {

struct DecoderLimits {
    std::uint64_t memoryMiB = 1024; // address space
    std::uint32_t cpuSeconds = 20;  // processor time for one request
    std::uint64_t diskMiB = 1024;   // the image library's disk cache, and any one file
};

// Address space, file size and core files now; processor time per request (ArmRequestClock).
// False when the kernel refused one.
[[nodiscard]] bool ApplyResourceLimits(const DecoderLimits& limits);
// Gives the coming request `limits.cpuSeconds` of processor time on top of what the process has
// used. False when the decoder has used so much that it should end and be replaced.
[[nodiscard]] bool ArmRequestClock(const DecoderLimits& limits);

// Landlock: the ABI version put in force, 0 when the kernel has none (nothing restricted then).
[[nodiscard]] std::uint32_t RestrictFileSystem(const std::string& temporaryFolder);
// seccomp: whether the filter is loaded.
[[nodiscard]] bool FilterSystemCalls();

} // namespace xol::engine
