// The platform services on Qt: posting through queued invocation on the application thread,
// timers from the shared timer thread and QTimer, QFileDialog pickers modal to the main
// window, JSON dictionaries and QDesktopServices. Created once in main().
#pragma once

#include "ui/platform/timer_scheduler.h"
#include "ui/platform/ui_platform.h"

#include <QPointer>
#include <QWidget>

namespace xol::ui {

class QtUiPlatform final : public UiPlatform {
public:
    QtUiPlatform() = default;
    // The window the pickers are modal to.
    void SetPickerOwner(QWidget* owner) { owner_ = owner; }

    void Post(UiTask task) override;
    std::unique_ptr<TimerHandle> StartPeriodic(std::int64_t period100ns, UiTask tick) override;
    std::unique_ptr<TimerHandle> StartOneShot(std::chrono::milliseconds delay, UiTask task) override;
    std::unique_ptr<TimerHandle> StartUiTimer(std::chrono::milliseconds interval, UiTask tick) override;
    void PickFolder(PickCallback done) override;
    void PickSaveFile(std::u16string_view suggestedName, std::u16string_view extension, PickCallback done) override;
    void PickOpenFile(std::u16string_view extension, PickCallback done) override;
    bool OpenAddress(std::string_view url) override;
    // Through xdg-open, whose exit status says whether a file manager took the folder.
    void OpenFolder(const std::u16string& folder, std::function<void(bool opened)> done) override;
    std::vector<DictionaryEntry> LoadDictionary(std::string_view address) override;

private:
    TimerScheduler scheduler_;
    QPointer<QWidget> owner_;
};

} // namespace xol::ui
