// The desktop's toast for the end of a generation, made of what the job reports: an error (or
// the "noImageTemplateFound" warning) for a job that stopped before it began, else the counts
// ("generatedImages", then how many show the file's icon in place of an unreadable picture, how
// many failed, how many show nothing and how many a cancel left out) as a success only when every
// output came from the picture itself and shows something, else a warning, with an "openFolder"
// button when something was written. The job shows nothing.
#pragma once

#include "core/translator.h"
#include "ui/widgets/toast_sink.h"
#include "generation/generation_summary.h"

namespace xol::ui {

// Shows the toast of `summary` through `toasts`, the counts in the language of `texts` (none for
// a start refused as Busy, which ends nothing).
void ShowGenerationEnd(ToastSink& toasts, const xol::GenerationSummary& summary, const xol::Translator& texts);

} // namespace xol::ui
