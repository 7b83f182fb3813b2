// ImageDropMachine: the three states of the drop zone (idle, loading, show) with their entry
// and exit actions and the transition table. A transition runs the old state's exit action,
// the transition's own action, switches the state and runs the new state's entry action.
#pragma once

#include <cstdint>
#include <functional>

namespace xol::ui {

enum class DropState : std::uint8_t { idle, loading, show };
enum class DropEvent : std::uint8_t { LoadingStarted, ResultAccepted, ResultEmpty, FileMissing, RightClick };

struct DropActions {
    std::function<void()> enterIdle, exitIdle;
    std::function<void()> enterLoading, exitLoading;
    std::function<void()> enterShow, exitShow;
    std::function<void()> clearResult; // show → loading: empties the preview and large bytes
};

class ImageDropMachine {
public:
    explicit ImageDropMachine(DropActions actions = {});
    // Runs the idle state's entry action (the machine starts in idle).
    void Start();
    [[nodiscard]] DropState State() const { return state_; }
    // true when a transition ran; any event without a row in the table changes nothing.
    bool Raise(DropEvent event);

private:
    void Run(DropState to, const std::function<void()>& action);
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }

    DropActions actions_;
    DropState state_ = DropState::idle;
};

} // namespace xol::ui
