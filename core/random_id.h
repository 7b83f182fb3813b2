// Random strings and the 23-character node identifiers (xolId, xolVersion):
// three letters, YYYYMMDD, three letters, hhmmss, three letters (local time).
// The application context owns the shared instance (UI thread); other threads make their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <random>
#include <string>

namespace xol {

class RandomGenerator {
public:
    RandomGenerator(); // seeded once from std::random_device
    explicit RandomGenerator(std::uint32_t seed);

    [[nodiscard]] std::string Letters(std::size_t n);
    [[nodiscard]] std::string Alphanumeric(std::size_t n);
    [[nodiscard]] std::string NewNodeId();
    // The identifier for a given moment (tests pin the clock).
    [[nodiscard]] std::string NodeIdAt(std::chrono::system_clock::time_point when);

private:
    std::mt19937 engine_;
};

} // namespace xol
