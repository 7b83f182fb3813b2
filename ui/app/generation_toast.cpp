#include "ui/app/generation_toast.h"

#include "core/path_text.h"
#include "core/text.h"
#include "core/translator.h"
#include "ui/drop/more_sources.h"

#include <array>

namespace xol::ui {
namespace {

// A toast whose reader has a reason to take in stays longer.
constexpr int kStandInToastMs = 6400;

// Written outputs that show nothing (fully transparent or one colour).
std::uint16_t BlankCount(const xol::GenerationSummary& summary) {
    return static_cast<std::uint16_t>(xol::CountWarning(summary.outputs, "outputTransparent") +
                                      xol::CountWarning(summary.outputs, "outputOneColour"));
}

// " a.png, b.png." or " a.png, b.png, c.png, …": the file names of the first outputs that break
// a rule of their template, so the toast says which without a trip to the log.
std::u16string RuleBreakNames(const xol::GenerationSummary& summary) {
    constexpr std::size_t kNamed = 3;
    std::u16string names;
    std::size_t count = 0;
    for (const auto& output : summary.outputs) {
        if (output.ruleBreaks.empty() || output.path.empty()) continue;
        if (++count > kNamed) return names + u", \u2026";
        names += (names.empty() ? u" " : u", ") + xol::FromUtf8(xol::DisplayPath(output.path.filename()));
    }
    return names.empty() ? names : names + u".";
}

// The counts, then how many show the file's icon in place of the picture, how many failed, how
// many show nothing, how many break a rule of their template, how many a cancel left out, and
// which sources the outputs were made from.
std::u16string CountsText(const xol::GenerationSummary& summary, const xol::Translator& texts) {
    std::u16string text = xol::FillCounts(texts.Text("generatedImages"), summary.succeeded, summary.total);
    if (summary.fromFileIcon > 0) text += u" " + xol::FillCounts(texts.Text("imagesFromFileIcon"), summary.fromFileIcon);
    if (summary.failed > 0) text += u" " + xol::FillCounts(texts.Text("imagesFailed"), summary.failed);
    if (const auto blank = BlankCount(summary); blank > 0) text += u" " + xol::FillCounts(texts.Text("imagesBlank"), blank);
    if (const auto broken = RuleWarningCount(summary); broken > 0)
        text += u" " + xol::FillCounts(texts.Text("imagesRuleWarnings"), broken) + RuleBreakNames(summary);
    if (summary.cancelled) text += u" " + xol::FillCounts(texts.Text("imagesCancelled"), summary.skipped);
    if (const auto used = SourcesUsedText(summary, texts); !used.empty()) text += u" " + used;
    return text;
}

} // namespace

std::uint16_t RuleWarningCount(const xol::GenerationSummary& summary) {
    std::uint16_t count = 0;
    for (const auto& output : summary.outputs)
        if (!output.ruleBreaks.empty()) ++count;
    return count;
}

std::u16string SourcesUsedText(const xol::GenerationSummary& summary, const xol::Translator& texts) {
    std::array<std::uint16_t, xol::kSourceSlotCount> used{};
    bool onlyMain = true;
    for (const auto& output : summary.outputs) {
        if (!output.succeeded) continue;
        ++used[static_cast<std::size_t>(output.source)];
        // a small source chosen by size that was not given is no news
        onlyMain = onlyMain && output.source == xol::SourceSlot::Main &&
                   (output.slot == xol::SourceSlot::Main || output.slot == xol::SourceSlot::Small);
    }
    if (onlyMain) return {};
    std::u16string list;
    for (std::size_t slot = 0; slot < used.size(); ++slot) {
        if (used[slot] == 0) continue;
        list += (list.empty() ? u"" : u", ") + texts.Text(SlotLabelKey(static_cast<xol::SourceSlot>(slot))) + u" " +
                xol::FromUtf8(std::to_string(used[slot]));
    }
    return texts.Text("sourcesUsed") + u" " + list + u".";
}

void ShowGenerationEnd(ToastSink& toasts, const xol::GenerationSummary& summary, const xol::Translator& texts) {
    using xol::GenerationOutcome;
    switch (summary.outcome) {
    case GenerationOutcome::Queued:
    case GenerationOutcome::Busy: return;
    case GenerationOutcome::NoTemplates:
        toasts.ShowToast(ToastLevel::Warning, "warning", "noImageTemplateFound");
        return;
    case GenerationOutcome::NoSelection:
    case GenerationOutcome::NoSource:
    case GenerationOutcome::NoDesktop:
    case GenerationOutcome::TooMany:
    case GenerationOutcome::FolderFailed:
    case GenerationOutcome::FolderBusy:
        // a folder that could not be made is named after the title
        toasts.ShowToast(ToastLevel::Error, "anErrorOccurred", "", kToastDefaultMs, xol::FromUtf8(xol::DisplayPath(summary.failedFolder)));
        return;
    case GenerationOutcome::Finished: break;
    }
    // a success only when every output was written from the picture itself, shows something and
    // keeps its template's rules: a set in which some pictures show nothing, or the file's icon, is
    // not one to ship
    const bool allWritten = summary.succeeded == summary.total && summary.fromFileIcon == 0 && BlankCount(summary) == 0 &&
                            RuleWarningCount(summary) == 0;
    const auto level = allWritten ? ToastLevel::Success : ToastLevel::Warning;
    const char* title = allWritten ? "success" : "warning";
    const int duration = summary.fromFileIcon > 0 ? kStandInToastMs : kToastDefaultMs;
    if (summary.succeeded > 0 && !summary.outputFolder.empty())
        toasts.ShowFolderToast(level, title, "", duration, CountsText(summary, texts),
                               xol::FromUtf8(xol::DisplayPath(summary.outputFolder)));
    else
        toasts.ShowToast(level, title, "", duration, CountsText(summary, texts));
}

} // namespace xol::ui
