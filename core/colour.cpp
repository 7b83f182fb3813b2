/*
 * Blends colours written as hex text, either linearly between two or bilinearly among four
 * corners, and writes the result as upper-case hex. Both blenders parse with ParseColour and blend
 * each channel in float. They return kColourFallback for an unparsable colour or a weight outside
 * 0..1.
 */
#include "colour.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace xol {
namespace {

struct Parsed {
    std::uint32_t value;
    std::size_t digits;
};

std::optional<Parsed> ParseColour(std::string_view text) {
    // Any number of leading '#' characters is skipped. Exactly six (RRGGBB) or eight (AARRGGBB)
    // hex digits must follow, and digits records which.
    const auto start = text.find_first_not_of('#');
    if (start == std::string_view::npos) return std::nullopt;
    const std::string_view hex = text.substr(start);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : hex) {
        value <<= 4;
        if (c >= '0' && c <= '9') value |= static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') value |= static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') value |= static_cast<std::uint32_t>(c - 'A' + 10);
        else return std::nullopt;
    }
    return Parsed{value, hex.size()};
}

unsigned Channel(std::uint32_t v, int shift) { return (v >> shift) & 0xFF; }

std::string Write(unsigned a, unsigned r, unsigned g, unsigned b, bool withAlpha) {
    char out[16];
    if (withAlpha) std::snprintf(out, sizeof out, "#%02X%02X%02X%02X", a & 0xFF, r & 0xFF, g & 0xFF, b & 0xFF);
    else std::snprintf(out, sizeof out, "#%02X%02X%02X", r & 0xFF, g & 0xFF, b & 0xFF);
    return out;
}

} // namespace

std::string interpolate(std::string_view from, std::string_view to, float t, bool withAlpha) {
    // Mismatched lengths are refused, so a six-digit and an eight-digit colour never blend. The
    // negated range test also catches NaN.
    if (from.size() != to.size() || !(t >= 0.0f && t <= 1.0f)) return std::string(kColourFallback);
    const auto a = ParseColour(from);
    const auto b = ParseColour(to);
    if (!a || !b) return std::string(kColourFallback);
    const auto mix = [t](unsigned x, unsigned y) {
        // The float result is truncated: mixing 0 and 255 at t 0.5 gives 127.5, written as 7F.
        return static_cast<unsigned>((static_cast<float>(y) - static_cast<float>(x)) * t + static_cast<float>(x));
    };
    // A six-digit colour counts as opaque, with alpha 255.
    const unsigned alphaA = a->digits == 8 ? Channel(a->value, 24) : 255;
    const unsigned alphaB = b->digits == 8 ? Channel(b->value, 24) : 255;
    return Write(withAlpha ? mix(alphaA, alphaB) : 0, mix(Channel(a->value, 16), Channel(b->value, 16)),
                 mix(Channel(a->value, 8), Channel(b->value, 8)), mix(Channel(a->value, 0), Channel(b->value, 0)),
                 withAlpha);
}

std::string interpolate2D(std::string_view c00, std::string_view c10, std::string_view c01, std::string_view c11,
                          float u, float v, bool withAlpha) {
    if (!(u >= 0.0f && u <= 1.0f) || !(v >= 0.0f && v <= 1.0f)) return std::string(kColourFallback);
    const std::optional<Parsed> p[4] = {ParseColour(c00), ParseColour(c10), ParseColour(c01), ParseColour(c11)};
    for (const auto& c : p)
        if (!c) return std::string(kColourFallback);
    // Bilinear weights sum to 1: c00 sits at u 0, v 0, c10 at u 1, and c01 at v 1. At u 0.5, v 0.5
    // each corner weighs 0.25.
    const float w[4] = {(1 - v) * (1 - u), (1 - v) * u, (1 - u) * v, u * v};
    const auto sum = [&](int shift) {
        float total = 0;
        for (int i = 0; i < 4; ++i) total += w[i] * static_cast<float>(Channel(p[i]->value, shift));
        return static_cast<unsigned>(static_cast<std::int64_t>(total)) & 0xFF;
    };
    unsigned alpha = 0;
    if (withAlpha) {
        float total = 0;
        // When the first corner has six digits, all four count as alpha 255. Otherwise each
        // eight-digit corner gives its own alpha and each six-digit one gives 0.
        const bool allOpaque = p[0]->digits == 6;
        for (int i = 0; i < 4; ++i) {
            const unsigned a = allOpaque ? 255u : (p[i]->digits == 8 ? Channel(p[i]->value, 24) : 0u);
            total += w[i] * static_cast<float>(a);
        }
        alpha = static_cast<unsigned>(static_cast<std::int64_t>(total)) & 0xFF;
    }
    return Write(alpha, sum(16), sum(8), sum(0), withAlpha);
}

} // namespace xol
