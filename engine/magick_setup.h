// Start-up of the image library inside the engine and its decoder process: the engine's own
// policy file is put on MAGICK_CONFIGURE_PATH when the library (or the decoder) loads, and
// EnsureImageLibrary() initialises it once.
#pragma once

#include <cstdint>
#include <string>

namespace xol::engine {

// The image library's temporary folder of an engine process: this prefix and the process id.
inline constexpr const char* kEngineFolderPrefix = "xolImage-engine-";

// Thread-safe, idempotent. Call before any Magick++ use.
void EnsureImageLibrary();

// The folder this library put in front of MAGICK_CONFIGURE_PATH, empty when no policy was found.
[[nodiscard]] std::string EnginePolicyFolder();

// The decoder's own bounds inside the image library, tighter than the policy's: pixel memory and
// map, a disk cache of `diskMiB`, and frame lists no longer than an icon file needs.
void SetDecoderResourceLimits(std::uint64_t diskMiB);

} // namespace xol::engine
