// The program's platform with the pickers answered by the test and the file manager recorded:
// timers, posting and dictionaries are the real ones, so widgets run as in the program.
#pragma once

#include "ui/platform/qt_ui_platform.h"

#include <string>
#include <vector>

namespace xol_test {

class PickingPlatform final : public xol::ui::UiPlatform {
public:
    void Post(xol::ui::UiTask task) override { inner.Post(std::move(task)); }
    std::unique_ptr<xol::ui::TimerHandle> StartPeriodic(std::int64_t p, xol::ui::UiTask t) override {
        return inner.StartPeriodic(p, std::move(t));
    }
    std::unique_ptr<xol::ui::TimerHandle> StartOneShot(std::chrono::milliseconds d, xol::ui::UiTask t) override {
        return inner.StartOneShot(d, std::move(t));
    }
    std::unique_ptr<xol::ui::TimerHandle> StartUiTimer(std::chrono::milliseconds i, xol::ui::UiTask t) override {
        return inner.StartUiTimer(i, std::move(t));
    }
    void PickFolder(xol::ui::PickCallback done) override {
        ++folderPicks;
        done(folder);
    }
    void PickSaveFile(std::u16string_view name, std::u16string_view extension, xol::ui::PickCallback done) override {
        suggestedName = name;
        suggestedExtension = extension;
        done(saveFile);
    }
    void PickOpenFile(std::u16string_view, xol::ui::PickCallback done) override { done(openFile); }
    bool OpenAddress(std::string_view) override { return false; }
    void OpenFolder(const std::u16string& shown, std::function<void(bool)> done) override {
        openedFolders.push_back(shown);
        if (done) done(fileManager);
    }
    std::vector<xol::ui::DictionaryEntry> LoadDictionary(std::string_view a) override { return inner.LoadDictionary(a); }

    xol::ui::QtUiPlatform inner;
    xol::ui::PickedPath folder;   // the folder picker's answer (none: cancelled)
    int folderPicks = 0;          // how often the folder picker was asked
    xol::ui::PickedPath saveFile; // the save picker's
    xol::ui::PickedPath openFile; // the open picker's
    std::vector<std::u16string> openedFolders;
    bool fileManager = true; // whether a file manager opens them
    std::u16string suggestedName, suggestedExtension; // the save picker's last suggestion
};

} // namespace xol_test
