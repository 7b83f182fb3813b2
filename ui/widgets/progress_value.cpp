/*
 * Pure helpers behind ProgressBar: clamping and formatting the value, one atomic sweep counter for
 * all bars, and the maps from colour numbers to names.
 */
#include "ui/widgets/progress_value.h"

#include "core/text.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace xol::ui {
namespace {
std::atomic<std::uint16_t> sheenCounter{0};
}

// std::clamp would pass NaN through, because every comparison with it is false.
double ClampPerCent(double x) {
    if (std::isnan(x)) return 0.0;
    return std::clamp(x, 0.0, 1.0);
}

std::u16string PerCentLabel(double x) {
    const double p = 100.0 * ClampPerCent(x);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f %%", p);
    return xol::FromUtf8(buffer);
}

// The compare-exchange loop lets ticks from several bars advance the counter without losing a
// step. The counter runs 0, 8, …, 2000 and then back to 0, which is 251 values, about 5 s at 20 ms
// a tick.
std::uint16_t SheenClock::Advance() {
    std::uint16_t current = sheenCounter.load();
    std::uint16_t next = 0;
    do {
        next = static_cast<std::uint16_t>(current + 8);
        if (next > 2002) next = 0;
    } while (!sheenCounter.compare_exchange_weak(current, next));
    return next;
}

std::uint16_t SheenClock::Counter() { return sheenCounter.load(); }
void SheenClock::Reset() { sheenCounter.store(0); }

double SheenClock::Phase(std::uint16_t counter) {
    const double f = counter / 2002.0;
    return f <= 0.6 ? f / 0.6 : 1.0;
}

// Phase 0 gives −w, just left of the track, and phase 1 gives W, just past it. For example, w=80,
// W=400 and phase 0.5 give 160.
double HighlightX(double w, double W, double phase) { return (w + W) * phase - w; }

const char* ProgressColourResource(int colour) {
    switch (colour) {
    case 0: return "xolPbGreen";
    case 1: return "xolPbBlue";
    case 2: return "xolPbYellow";
    default: return "xolPbRed";
    }
}

const char* ProgressColourState(int colour) {
    switch (colour) {
    case 0: return "Green";
    case 1: return "Blue";
    case 2: return "Yellow";
    default: return "Red";
    }
}

} // namespace xol::ui
