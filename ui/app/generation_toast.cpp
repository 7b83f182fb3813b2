#include "ui/app/generation_toast.h"

#include "core/path_text.h"
#include "core/text.h"
#include "core/translator.h"

namespace xol::ui {
namespace {

// A toast whose reader has a reason to take in stays longer.
constexpr int kStandInToastMs = 6400;

// Written outputs that show nothing (fully transparent or one colour).
std::uint16_t BlankCount(const xol::GenerationSummary& summary) {
    return static_cast<std::uint16_t>(xol::CountWarning(summary.outputs, "outputTransparent") +
                                      xol::CountWarning(summary.outputs, "outputOneColour"));
}

// The counts, then how many show the file's icon in place of the picture, how many failed, how
// many show nothing and how many a cancel left out.
std::u16string CountsText(const xol::GenerationSummary& summary, const xol::Translator& texts) {
    std::u16string text = xol::FillCounts(texts.Text("generatedImages"), summary.succeeded, summary.total);
    if (summary.fromFileIcon > 0) text += u" " + xol::FillCounts(texts.Text("imagesFromFileIcon"), summary.fromFileIcon);
    if (summary.failed > 0) text += u" " + xol::FillCounts(texts.Text("imagesFailed"), summary.failed);
    if (const auto blank = BlankCount(summary); blank > 0) text += u" " + xol::FillCounts(texts.Text("imagesBlank"), blank);
    if (summary.cancelled) text += u" " + xol::FillCounts(texts.Text("imagesCancelled"), summary.skipped);
    return text;
}

} // namespace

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
    // a success only when every output was written from the picture itself and shows something:
    // a set in which some pictures show nothing, or the file's icon, is not one to ship
    const bool allWritten = summary.succeeded == summary.total && summary.fromFileIcon == 0 && BlankCount(summary) == 0;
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
