// The application icon's bytes, compiled in from resources/xolDudi.svg by the build
// (embed_file.cmake writes the definitions).
#pragma once

#include <cstddef>

namespace xol {

extern const unsigned char kApplicationIconBytes[];
extern const std::size_t kApplicationIconSize;

} // namespace xol
