// Option bytes as records keep them: a JSON object of which some keys are ours. Our keys are
// read into typed values; unknown keys, and ours whose values cannot be used, are written back
// as they came; bytes that are not a JSON object are foreign and kept byte for byte. The template
// options and the group options follow these rules through this one reader and writer.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xol {

// What stored option bytes hold beside their typed values.
struct StoredJson {
    std::string original;              // the bytes as read
    bool foreign = false;              // not a JSON object: kept byte for byte
    std::string kept;                  // JSON object text of the keys written back unchanged
    std::vector<std::string> unusable; // our keys whose stored values could not be used (kept)
};

// Reads one of our keys into the typed values; false when its value cannot be used.
using ReadOptionKey = std::function<bool(std::string_view key, const nlohmann::json& value)>;
// Writes every value that differs from its default into the object.
using WriteOptionValues = std::function<void(nlohmann::json& object)>;

// Splits `bytes`: each key of `ourKeys` goes to `readKey`, everything else is kept.
[[nodiscard]] StoredJson ReadStoredJson(std::string_view bytes, std::span<const std::string_view> ourKeys,
                                        const ReadOptionKey& readKey);
// The kept keys with the values laid over them; empty when nothing is left. Callers return the
// original bytes themselves when their values did not change.
[[nodiscard]] std::string WriteStoredJson(const StoredJson& stored, const WriteOptionValues& writeValues);

} // namespace xol
