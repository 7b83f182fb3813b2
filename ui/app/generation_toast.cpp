#include "ui/app/generation_toast.h"

#include "core/path_text.h"
#include "core/text.h"
#include "core/translator.h"

namespace xol::ui {
namespace {

// The counts, then how many failed and how many a cancel left out.
std::u16string CountsText(const xol::GenerationSummary& summary, const xol::Translator& texts) {
    std::u16string text = xol::FillCounts(texts.Text("generatedImages"), summary.succeeded, summary.total);
    if (summary.failed > 0) text += u" " + xol::FillCounts(texts.Text("imagesFailed"), summary.failed);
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
    const bool allWritten = summary.succeeded == summary.total;
    const auto level = allWritten ? ToastLevel::Success : ToastLevel::Warning;
    const char* title = allWritten ? "success" : "warning";
    if (summary.succeeded > 0 && !summary.outputFolder.empty())
        toasts.ShowFolderToast(level, title, "", kToastDefaultMs, CountsText(summary, texts),
                               xol::FromUtf8(xol::DisplayPath(summary.outputFolder)));
    else
        toasts.ShowToast(level, title, "", kToastDefaultMs, CountsText(summary, texts));
}

} // namespace xol::ui
