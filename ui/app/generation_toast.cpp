#include "ui/app/generation_toast.h"

#include "core/translator.h"

namespace xol::ui {
namespace {

std::u16string Counted(const char* key, std::uint32_t first, std::uint32_t second = 0) {
    return xol::FillCounts(xol::TranslateKey(key), first, second);
}

// The counts, then how many failed and how many a cancel left out.
std::u16string CountsText(const xol::GenerationSummary& summary) {
    std::u16string text = Counted("generatedImages", summary.succeeded, summary.total);
    if (summary.failed > 0) text += u" " + Counted("imagesFailed", summary.failed);
    if (summary.cancelled) text += u" " + Counted("imagesCancelled", summary.skipped);
    return text;
}

} // namespace

void ShowGenerationEnd(ToastSink& toasts, const xol::GenerationSummary& summary) {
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
        // a folder that could not be made is named after the title
        toasts.ShowToast(ToastLevel::Error, "anErrorOccurred", "", kToastDefaultMs, summary.failedFolder);
        return;
    case GenerationOutcome::Finished: break;
    }
    const bool allWritten = summary.succeeded == summary.total;
    const auto level = allWritten ? ToastLevel::Success : ToastLevel::Warning;
    const char* title = allWritten ? "success" : "warning";
    if (summary.succeeded > 0 && !summary.outputFolder.empty())
        toasts.ShowFolderToast(level, title, "", kToastDefaultMs, CountsText(summary), summary.outputFolder);
    else
        toasts.ShowToast(level, title, "", kToastDefaultMs, CountsText(summary));
}

} // namespace xol::ui
