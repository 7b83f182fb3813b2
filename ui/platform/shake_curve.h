// The numbers of the two composition animations: the 820 ms shake of an input field (key
// frames of the x offset, each segment eased by the cubic Bézier (0.36, 0.07)–(0.19, 0.97))
// and the 400 ms loader turn. Plain C++; ui/platform/composition.h runs them on Qt's animations.
#pragma once

#include <array>

namespace xol::ui {

inline constexpr int kShakeMs = 820;
inline constexpr int kLoaderTurnMs = 400;
inline constexpr std::array<double, 11> kShakeFrames{0, -1, 2, -4, 4, -4, 4, -4, 2, -1, 0};

// y of the cubic Bézier easing with control points (x1, y1), (x2, y2) at progress x.
[[nodiscard]] double CubicBezier(double x1, double y1, double x2, double y2, double x);
// x offset of the shake at progress t in [0, 1].
[[nodiscard]] double ShakeOffset(double t);
// Loader angle in degrees (0 → 359 per turn, linear) at progress t of a turn.
[[nodiscard]] double LoaderAngle(double t);

} // namespace xol::ui
