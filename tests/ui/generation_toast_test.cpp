// The desktop's toast at the end of a generation, one case per way a job ends: the same level,
// keys, texts, duration and folder button whatever the job reported.
#include "core/text.h"
#include "ui/app/generation_toast.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <optional>
#include <tuple>
#include <string>
#include <vector>

namespace {

using xol::GenerationOutcome;
using xol::GenerationSummary;

struct Shown {
    xol::ui::ToastLevel level = xol::ui::ToastLevel::Neutral;
    std::string title, text;
    std::u16string extra;
    std::u16string folder; // the folder the toast offers to open, if any
    int durationMs = 0;
    bool operator==(const Shown&) const = default;
};

class Recorder final : public xol::ui::ToastSink {
public:
    void ShowToast(xol::ui::ToastLevel level, const std::string& titleKey, const std::string& textKey, int durationMs,
                   const std::u16string& extraText) override {
        shown.push_back({level, titleKey, textKey, extraText, {}, durationMs});
    }
    void ShowFolderToast(xol::ui::ToastLevel level, const std::string& titleKey, const std::string& textKey, int durationMs,
                         const std::u16string& extraText, const std::u16string& folder) override {
        shown.push_back({level, titleKey, textKey, extraText, folder, durationMs});
    }
    std::vector<Shown> shown;
};

GenerationSummary Stopped(GenerationOutcome outcome, std::u16string failedFolder = {}) {
    GenerationSummary summary;
    summary.outcome = outcome;
    summary.failedFolder = std::move(failedFolder);
    return summary;
}

GenerationSummary Ended(std::uint16_t succeeded, std::uint16_t total, std::uint16_t failed, std::u16string folder,
                        std::optional<std::uint16_t> skipped = std::nullopt) {
    GenerationSummary summary;
    summary.succeeded = succeeded;
    summary.total = total;
    summary.failed = failed;
    summary.cancelled = skipped.has_value();
    summary.skipped = skipped.value_or(0);
    summary.outputFolder = std::move(folder);
    return summary;
}

// A finished job whose first `blank` outputs show nothing.
GenerationSummary WithBlank(GenerationSummary summary, std::size_t blank) {
    summary.outputs.resize(summary.total);
    for (std::size_t i = 0; i < summary.outputs.size(); ++i) {
        summary.outputs[i].succeeded = true;
        if (i < blank) summary.outputs[i].warnings = {i % 2 == 0 ? "outputTransparent" : "outputOneColour"};
    }
    return summary;
}

// A finished job whose outputs came from `slots` (asked, used), the first `broken` breaking a rule.
GenerationSummary FromSlots(GenerationSummary summary, const std::vector<std::pair<xol::SourceSlot, xol::SourceSlot>>& slots,
                            std::size_t broken = 0) {
    summary.outputs.resize(summary.total);
    for (std::size_t i = 0; i < summary.outputs.size(); ++i) {
        summary.outputs[i].succeeded = true;
        if (i < slots.size()) std::tie(summary.outputs[i].slot, summary.outputs[i].source) = slots[i];
        summary.outputs[i].path = std::filesystem::path("out") / ("icon-" + std::to_string(i) + ".png");
        if (i < broken) summary.outputs[i].ruleBreaks.push_back(xol::RuleBreak{});
    }
    return summary;
}

struct Case {
    const char* name;
    GenerationSummary summary;
    std::optional<Shown> toast; // none: nothing shown
};

// The counts text in a language of the test's: every other key stands for itself.
class Texts final : public xol::Translator {
public:
    std::u16string Text(std::string_view key) const override {
        if (key == "generatedImages") return u"{0} of {1} images generated";
        return xol::FromUtf8(key);
    }
};

class GenerationToastTest : public ::testing::TestWithParam<Case> {};

TEST_P(GenerationToastTest, ShowsWhatTheSummarySays) {
    Recorder toasts;
    xol::ui::ShowGenerationEnd(toasts, GetParam().summary, Texts());
    if (!GetParam().toast) {
        EXPECT_TRUE(toasts.shown.empty());
        return;
    }
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown[0], *GetParam().toast);
}

using Level = xol::ui::ToastLevel;
const std::u16string kOut = u"/home/user/out/App";
const std::u16string kTestSet = u"/home/user/Desktop/XOL\u2022DUDI - TEST";

INSTANTIATE_TEST_SUITE_P(
    Ends, GenerationToastTest,
    ::testing::Values(
        Case{"noSelection", Stopped(GenerationOutcome::NoSelection), Shown{Level::Error, "anErrorOccurred", "", u"", u"", 2400}},
        Case{"noTemplates", Stopped(GenerationOutcome::NoTemplates),
             Shown{Level::Warning, "warning", "noImageTemplateFound", u"", u"", 2400}},
        Case{"tooMany", Stopped(GenerationOutcome::TooMany), Shown{Level::Error, "anErrorOccurred", "", u"", u"", 2400}},
        Case{"noSource", Stopped(GenerationOutcome::NoSource), Shown{Level::Error, "anErrorOccurred", "", u"", u"", 2400}},
        Case{"noDesktop", Stopped(GenerationOutcome::NoDesktop), Shown{Level::Error, "anErrorOccurred", "", u"", u"", 2400}},
        Case{"refusedGroupName", Stopped(GenerationOutcome::FolderFailed),
             Shown{Level::Error, "anErrorOccurred", "", u"", u"", 2400}},
        // the folder that could not be made follows the title
        Case{"folderFailed", Stopped(GenerationOutcome::FolderFailed, u"/tmp/plain-file/App"),
             Shown{Level::Error, "anErrorOccurred", "", u"/tmp/plain-file/App", u"", 2400}},
        Case{"busy", Stopped(GenerationOutcome::Busy), std::nullopt},
        // the end: the counts, and the folder where the files went
        Case{"allWritten", Ended(3, 3, 0, kOut), Shown{Level::Success, "success", "", u"3 of 3 images generated", kOut, 2400}},
        Case{"testSet", Ended(100, 100, 0, kTestSet),
             Shown{Level::Success, "success", "", u"100 of 100 images generated", kTestSet, 2400}},
        // nothing written: no folder to open; then how many failed
        Case{"noneWritten", Ended(0, 2, 2, kOut),
             Shown{Level::Warning, "warning", "", u"0 of 2 images generated imagesFailed", u"", 2400}},
        Case{"someFailed", Ended(1, 2, 1, kOut),
             Shown{Level::Warning, "warning", "", u"1 of 2 images generated imagesFailed", kOut, 2400}},
        // a cancel: what was written can be opened, and how many were left out
        Case{"cancelled", Ended(1, 4, 0, kOut, 3),
             Shown{Level::Warning, "warning", "", u"1 of 4 images generated imagesCancelled", kOut, 2400}},
        Case{"cancelledAfterAFailure", Ended(1, 4, 1, kOut, 2),
             Shown{Level::Warning, "warning", "", u"1 of 4 images generated imagesFailed imagesCancelled", kOut, 2400}},
        // the file-type icon stood in for an unreadable picture: never a success, and it stays longer
        Case{"fromFileIcon", [] {
                 GenerationSummary s = Ended(9, 9, 0, kOut);
                 s.fromFileIcon = 9;
                 return s;
             }(),
             Shown{Level::Warning, "warning", "", u"9 of 9 images generated imagesFromFileIcon", kOut, 6400}},
        // written, but pictures that show nothing are no success to ship: counted in a warning
        Case{"someShowNothing", WithBlank(Ended(3, 3, 0, kOut), 2),
             Shown{Level::Warning, "warning", "", u"3 of 3 images generated imagesBlank", kOut, 2400}},
        // a rule broken is a warning, counted
        Case{"ruleBroken", FromSlots(Ended(3, 3, 0, kOut), {}, 2),
             Shown{Level::Warning, "warning", "", u"3 of 3 images generated imagesRuleWarnings icon-0.png, icon-1.png.", kOut, 2400}},
        // the first three are named, the rest left to the log
        Case{"manyRulesBroken", FromSlots(Ended(5, 5, 0, kOut), {}, 5),
             Shown{Level::Warning, "warning", "",
                   u"5 of 5 images generated imagesRuleWarnings icon-0.png, icon-1.png, icon-2.png, \u2026", kOut, 2400}},
        // which sources made the outputs, when any came from another than the main source
        Case{"severalSources",
             FromSlots(Ended(4, 4, 0, kOut), {{xol::SourceSlot::Small, xol::SourceSlot::Small},
                                              {xol::SourceSlot::Small, xol::SourceSlot::Small},
                                              {xol::SourceSlot::Tinted, xol::SourceSlot::Main}}),
             Shown{Level::Success, "success", "", u"4 of 4 images generated sourcesUsed sourceSlotMain 2, sourceSlotSmall 2.", kOut, 2400}},
        // a small source chosen by size but not given is no news
        Case{"smallNotGiven", FromSlots(Ended(2, 2, 0, kOut), {{xol::SourceSlot::Small, xol::SourceSlot::Main}}),
             Shown{Level::Success, "success", "", u"2 of 2 images generated", kOut, 2400}},
        Case{"finishedWithoutFolder", Ended(2, 2, 0, u""),
             Shown{Level::Success, "success", "", u"2 of 2 images generated", u"", 2400}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
