// The smallest PNG the image library makes of a picture: its own encoding (zlib level 9 with the
// adaptive filter) against the run-length and Huffman-only zlib strategies, which shrink flat
// artwork on wide margins and photographs where the default strategy does not.
#pragma once

#include <Magick++.h>

#include <string>

namespace xol::engine {

// `encoded`: the picture as already written; the result is the smallest of it and the others.
[[nodiscard]] std::string SmallestPng(const Magick::Image& picture, std::string encoded);

} // namespace xol::engine
