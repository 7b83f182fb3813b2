// The arithmetic of the progress bar: the clamped fraction, its "5.25 %" label and the
// sheen that sweeps the fill (one counter shared by every bar). Plain C++.
#pragma once

#include <cstdint>
#include <string>

namespace xol::ui {

[[nodiscard]] double ClampPerCent(double x); // to [0, 1]; NaN gives 0
// 100·x with two decimals and " %", no leading zero: 0.0525 → "5.25 %".
[[nodiscard]] std::u16string PerCentLabel(double x);

// The shared sheen counter: +8 per 20 ms tick, back to 0 once it exceeds 2002.
class SheenClock {
public:
    static std::uint16_t Advance();
    static std::uint16_t Counter();
    static void Reset();
    // 0 → 1 over the first 60 % of a cycle, then 1 (rest).
    [[nodiscard]] static double Phase(std::uint16_t counter);
};

// Left edge of a highlight of width w over a track of width W at the given phase.
[[nodiscard]] double HighlightX(double w, double W, double phase);

enum class ProgressMode : std::uint8_t { Idle = 0, Animate = 1, Marquee = 2 };
// 0 green, 1 blue, 2 yellow, any other red: the resource and visual-state names.
[[nodiscard]] const char* ProgressColourResource(int colour);
[[nodiscard]] const char* ProgressColourState(int colour);

} // namespace xol::ui
