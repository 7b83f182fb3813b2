// The desktop's toast for the end of a generation, made of what the job reports: an error (or
// the "noImageTemplateFound" warning) for a job that stopped before it began, else the counts
// ("generatedImages", then how many show the file's icon in place of an unreadable picture, how
// many failed, how many show nothing, how many break a rule of their template and how many a
// cancel left out, then which sources made them) as a success only when every output came from
// the picture itself, shows something and keeps its rules, else a warning, with an "openFolder"
// button when something was written. The job shows nothing.
#pragma once

#include "core/translator.h"
#include "ui/widgets/toast_sink.h"
#include "generation/generation_summary.h"

namespace xol::ui {

// Shows the toast of `summary` through `toasts`, the counts in the language of `texts` (none for
// a start refused as Busy, which ends nothing).
void ShowGenerationEnd(ToastSink& toasts, const xol::GenerationSummary& summary, const xol::Translator& texts);

// How many outputs break a rule of their template (upscale, alpha, maxBytes).
[[nodiscard]] std::uint16_t RuleWarningCount(const xol::GenerationSummary& summary);
// "Made from: Main 7, Small 2, Dark 2." for the written outputs; empty when all came from the main
// source as their templates asked.
[[nodiscard]] std::u16string SourcesUsedText(const xol::GenerationSummary& summary, const xol::Translator& texts);

} // namespace xol::ui
