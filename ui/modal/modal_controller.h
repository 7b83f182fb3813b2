// The rules of the modal host without its widgets: what Escape, Enter and the two buttons do
// for the page that is up, and the lock of the buttons while a page saves. The host widget
// (ui/modal/modal_host.h) forwards gestures here and closes when told to.
#pragma once

#include "ui/modal/modal_page.h"

#include <atomic>
#include <functional>

namespace xol::ui {

class ModalController {
public:
    // `close` runs whenever a rule closes the page.
    explicit ModalController(std::function<void()> close) : close_(std::move(close)) {}

    void Apply(ModalPageDescription page); // a page has been built; buttons start unlocked
    void Reset();                          // the host has been emptied
    [[nodiscard]] const ModalPageDescription& Page() const { return page_; }
    [[nodiscard]] bool HasPage() const { return hasPage_; }

    void Lock() { unlocked_ = false; }
    void Unlock() { unlocked_ = true; }
    [[nodiscard]] bool Unlocked() const { return unlocked_; }

    void ClickCancel();
    void ClickValidate();
    void PressEscape();
    void PressEnter();

private:
    std::function<void()> close_;
    ModalPageDescription page_;
    bool hasPage_ = false;
    std::atomic<bool> unlocked_{true};
};

} // namespace xol::ui
