// The desktop program's bindings of the generation job: steps posted to the UI thread, the
// progress page of the window, the statistics event and the settings counters. The main view
// adds its template source and the drop control's source path, then binds the job:
//   auto b = ShellGenerationBindings(); b.templates = …; b.sourcePath = …; job.Bind(b);
#pragma once

#include "generation/generation_bindings.h"

namespace xol::ui {

[[nodiscard]] xol::GenerationBindings ShellGenerationBindings();

} // namespace xol::ui
