/*
 * Draws random letters and alphanumerics from each instance's own Mersenne Twister, taking one
 * engine_() value modulo the alphabet size per character, so equal seeds give equal strings.
 * NodeIdAt puts three-letter groups around the local date and the local time.
 */
#include "random_id.h"

#include <ctime>

namespace xol {
namespace {
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kAlphanumeric = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
} // namespace

RandomGenerator::RandomGenerator() : engine_(std::random_device{}()) {}
RandomGenerator::RandomGenerator(std::uint32_t seed) : engine_(seed) {}

std::string RandomGenerator::Letters(std::size_t n) {
    std::string out(n, ' ');
    for (auto& c : out) c = kLetters[engine_() % kLetters.size()];
    return out;
}

std::string RandomGenerator::Alphanumeric(std::size_t n) {
    std::string out(n, ' ');
    for (auto& c : out) c = kAlphanumeric[engine_() % kAlphanumeric.size()];
    return out;
}

std::string RandomGenerator::NodeIdAt(std::chrono::system_clock::time_point when) {
    for (;;) {
        const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
        std::tm local{};
        localtime_r(&seconds, &local);
        char text[32];
        const std::size_t len = std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
        const std::string time(text, len);
        std::string id = Letters(3) + time.substr(0, 8) + Letters(3);
        if (time.size() > 8) id += time.substr(8, 6);
        id += Letters(3);
        // 3 + 8 + 3 + 6 + 3 makes 23 only when the year has four digits and strftime filled the
        // buffer; any other length retries with the current clock.
        if (id.size() == 23) return id;
        when = std::chrono::system_clock::now();
    }
}

std::string RandomGenerator::NewNodeId() { return NodeIdAt(std::chrono::system_clock::now()); }

} // namespace xol
