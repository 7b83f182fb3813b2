// TickMemory: the ticks of every group for the session and across restarts. Each group's ticked
// tree entries (by identifier) are remembered when they change and given back when the group is
// shown again; they are kept in the settings ("tickedTemplates", through the two functions the
// memory is built with), never in the library. Plain C++.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace xol::ui {

class TickMemory {
public:
    using Ticks = std::map<std::string, std::set<std::string>>; // group identifier → ticked entries
    using Read = std::function<std::string()>;
    using Write = std::function<void(const std::string& text)>;

    // Reads what was kept (none: nothing); `write` keeps every change (none: the session only).
    explicit TickMemory(const Read& read = {}, Write write = {});

    // The ticked entries remembered for a group (empty when none).
    [[nodiscard]] std::set<std::string> Ticked(const std::string& groupId) const;
    // Replaces what is remembered of a group and keeps it; a group without ticks is forgotten.
    void Remember(const std::string& groupId, std::set<std::string> ticked);
    void Forget(const std::string& groupId);

    // The kept form: {"group id": ["entry id", …], …}; a text that is not one reads as nothing.
    [[nodiscard]] static std::string Encode(const Ticks& ticks);
    [[nodiscard]] static Ticks Decode(std::string_view text);

private:
    void Keep() const;

    Ticks ticks_;
    Write write_;
};

} // namespace xol::ui
