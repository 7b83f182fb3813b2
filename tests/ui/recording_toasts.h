// A toast sink that records what the view logic shows (the window's toast host in the program):
// level and keys of each toast, oldest first.
#pragma once

#include "ui/widgets/toast_sink.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace xol_test {

struct ShownToast {
    xol::ui::ToastLevel level;
    std::string title;
    std::string text;
    std::u16string extra;
    int durationMs = 0;
};

class RecordingToasts final : public xol::ui::ToastSink {
public:
    void ShowToast(xol::ui::ToastLevel level, const std::string& titleKey, const std::string& textKey, int durationMs,
                   const std::u16string& extraText) override {
        std::lock_guard lock(mutex_);
        toasts_.push_back({level, titleKey, textKey, extraText, durationMs});
    }
    std::vector<ShownToast> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(toasts_, {});
    }

private:
    std::mutex mutex_;
    std::vector<ShownToast> toasts_;
};

} // namespace xol_test
