/*
 * Keeps each group's ticked entry identifiers in a map. The map is read once through the read
 * function, and after each change the whole map is written back through the write function. Encode
 * and Decode turn it into and out of a JSON object of string arrays.
 */
#include "ui/views/tick_memory.h"

#include <nlohmann/json.hpp>

namespace xol::ui {

TickMemory::TickMemory(const Read& read, Write write) : write_(std::move(write)) {
    if (read) ticks_ = Decode(read());
}

std::set<std::string> TickMemory::Ticked(const std::string& groupId) const {
    const auto it = ticks_.find(groupId);
    return it == ticks_.end() ? std::set<std::string>{} : it->second;
}

void TickMemory::Remember(const std::string& groupId, std::set<std::string> ticked) {
    const auto it = ticks_.find(groupId);
    // Clearing a group that was never stored, or storing the same set again, changes nothing, so
    // no write happens.
    if (ticked.empty() && it == ticks_.end()) return;
    if (it != ticks_.end() && it->second == ticked) return; // nothing new to keep
    if (ticked.empty()) ticks_.erase(it);
    else ticks_[groupId] = std::move(ticked);
    Keep();
}

void TickMemory::Forget(const std::string& groupId) {
    if (ticks_.erase(groupId) > 0) Keep();
}

void TickMemory::Keep() const {
    if (write_) write_(Encode(ticks_));
}

std::string TickMemory::Encode(const Ticks& ticks) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [group, entries] : ticks) object[group] = entries;
    return object.dump();
}

TickMemory::Ticks TickMemory::Decode(std::string_view text) {
    Ticks ticks;
    // Parsing without exceptions gives a discarded value for bad text; that value is not an
    // object, so the result stays empty.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (!object.is_object()) return ticks;
    for (const auto& [group, entries] : object.items()) {
        if (!entries.is_array()) continue;
        std::set<std::string> ids;
        for (const auto& id : entries)
            if (id.is_string()) ids.insert(id.get<std::string>());
        // Groups left with no string entries are dropped, as Remember does with empty sets.
        if (!ids.empty()) ticks[group] = std::move(ids);
    }
    return ticks;
}

} // namespace xol::ui
