/*
 * Runs the drop zone's three-state machine. Raise looks up the current state and the event in a
 * fixed table, and for a matching row Run performs, in order, the old state's exit action, the
 * transition's own action, the state switch and the new state's entry action. Call skips any
 * action left unset. Construction fires no action, so Start must run once to fire idle's entry.
 */
#include "ui/drop/image_drop_machine.h"

namespace xol::ui {

ImageDropMachine::ImageDropMachine(DropActions actions) : actions_(std::move(actions)) {}

void ImageDropMachine::Start() { Call(actions_.enterIdle); }

void ImageDropMachine::Run(DropState to, const std::function<void()>& action) {
    switch (state_) {
    case DropState::idle: Call(actions_.exitIdle); break;
    case DropState::loading: Call(actions_.exitLoading); break;
    case DropState::show: Call(actions_.exitShow); break;
    }
    // The transition's action runs after the exit action and before state_ changes, so it runs
    // while the state is still the old one.
    Call(action);
    state_ = to;
    switch (state_) {
    case DropState::idle: Call(actions_.enterIdle); break;
    case DropState::loading: Call(actions_.enterLoading); break;
    case DropState::show: Call(actions_.enterShow); break;
    }
}

bool ImageDropMachine::Raise(DropEvent event) {
    switch (state_) {
    case DropState::idle:
        if (event == DropEvent::LoadingStarted) return Run(DropState::loading, {}), true;
        return false;
    case DropState::loading:
        if (event == DropEvent::ResultAccepted) return Run(DropState::show, {}), true;
        if (event == DropEvent::ResultEmpty || event == DropEvent::FileMissing) return Run(DropState::idle, {}), true;
        return false; // a new load while loading stays in loading without exit or entry
    case DropState::show:
        // Only show → loading carries its own action: clearResult empties the last preview before
        // the loading state is entered.
        if (event == DropEvent::LoadingStarted) return Run(DropState::loading, actions_.clearResult), true;
        if (event == DropEvent::RightClick) return Run(DropState::idle, {}), true;
        return false;
    }
    return false;
}

} // namespace xol::ui
