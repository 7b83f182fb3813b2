/*
 * Computes the shake offset and the loader angle from a progress value. Each shake segment is
 * eased with a cubic Bézier, which is solved for t by bisection.
 */
#include "ui/platform/shake_curve.h"

#include <algorithm>
#include <cmath>

namespace xol::ui {

double CubicBezier(double x1, double y1, double x2, double y2, double x) {
    x = std::clamp(x, 0.0, 1.0);
    const auto bez = [](double a, double b, double t) {
        const double u = 1.0 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    // x(t) is monotonic for control x in [0, 1]: bisection finds t for the given x
    double lo = 0.0, hi = 1.0, t = x;
    // Sixty halvings narrow t to an interval of 2^-60.
    for (int i = 0; i < 60; ++i) {
        t = (lo + hi) / 2;
        if (bez(x1, x2, t) < x) lo = t;
        else hi = t;
    }
    return bez(y1, y2, t);
}

double ShakeOffset(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double scaled = t * 10.0;
    // Progress splits into ten segments between the eleven key frames. At t = 1 this gives segment
    // 9 with local 1, so the offset ends on the last frame, 0.
    const int segment = std::min(9, static_cast<int>(std::floor(scaled)));
    const double local = scaled - segment;
    const double eased = CubicBezier(0.36, 0.07, 0.19, 0.97, local);
    return kShakeFrames[segment] + (kShakeFrames[segment + 1] - kShakeFrames[segment]) * eased;
}

double LoaderAngle(double t) { return 359.0 * std::clamp(t, 0.0, 1.0); }

} // namespace xol::ui
