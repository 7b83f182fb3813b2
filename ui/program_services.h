// The desktop program's start: the application context (the one start sequence, with job
// completions posted to the UI thread), then the generation and export/import jobs bound to
// the window. The program, the screenshot tours and the widget tests all start through here.
#pragma once

#include "services/app_context.h"

#include <memory>

namespace XOL_DUDI {

// Builds the context (statistics only when asked) and publishes its services to the views
// that still look them up in the service table. The caller keeps the context alive until the
// windows are gone; nullptr when there is no usable data folder.
[[nodiscard]] std::unique_ptr<xol::AppContext> StartProgram(bool statistics);
// The context of the running program; null outside StartProgram's context (widget tests that
// build their views by hand).
[[nodiscard]] xol::AppContext* ProgramContext();

} // namespace XOL_DUDI
