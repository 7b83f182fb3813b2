// Start-up of the image library inside the engine: the engine's own policy file is put on
// MAGICK_CONFIGURE_PATH when the library loads, and EnsureImageLibrary() initialises it once.
#pragma once

#include <string>

namespace xol::engine {

// Thread-safe, idempotent. Call before any Magick++ use.
void EnsureImageLibrary();

// The folder this library put in front of MAGICK_CONFIGURE_PATH, empty when no policy was found.
[[nodiscard]] std::string EnginePolicyFolder();

} // namespace xol::engine
