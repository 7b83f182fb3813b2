/*
 * Splits stored option bytes into keys a caller reads into typed values and JSON kept verbatim,
 * then rebuilds the object by laying new values over the kept keys.
 */
#include "library/stored_json.h"

#include "library/json_depth.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace xol {

StoredJson ReadStoredJson(std::string_view bytes, std::span<const std::string_view> ourKeys,
                          const ReadOptionKey& readKey) {
    StoredJson stored;
    stored.original = std::string(bytes);
    // original is set first, so callers can hand back even empty or foreign input unchanged.
    if (bytes.empty()) return stored;
    if (JsonNestedTooDeep(bytes)) {
        stored.foreign = true;
        return stored;
    }
    const nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        stored.foreign = true;
        return stored;
    }
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [key, value] : document.items()) {
        const bool ours = std::find(ourKeys.begin(), ourKeys.end(), key) != ourKeys.end();
        // A key read successfully leaves kept, since the writer emits it again only when it
        // differs from its default; one that fails stays as stored and is listed.
        if (ours && readKey(key, value)) continue;
        if (ours) stored.unusable.push_back(key);
        kept[key] = value;
    }
    stored.kept = kept.empty() ? std::string() : kept.dump();
    return stored;
}

std::string WriteStoredJson(const StoredJson& stored, const WriteOptionValues& writeValues) {
    // A foreign record has an empty kept, so writing starts from an empty object and replaces the
    // foreign bytes.
    nlohmann::json object = stored.kept.empty() ? nlohmann::json::object() : nlohmann::json::parse(stored.kept, nullptr, false);
    if (!object.is_object()) object = nlohmann::json::object();
    writeValues(object);
    return object.empty() ? std::string() : object.dump();
}

} // namespace xol
