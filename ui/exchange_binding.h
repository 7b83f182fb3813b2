// The export and import job (service 5) in the desktop program: created over the library
// database with a host that posts to the UI thread and drives the window's progress page,
// and bound to the menu commands.
#pragma once

#include "ui/shell_services.h"

#include <functional>

namespace xol {
struct AppContext;
}

namespace XOL_DUDI {

// Creates the job over the context's database and job runner.
void CreateExchangeJob(xol::AppContext& context);
void BindExchange(ShellServices& services);
// What runs after an import changed the library (the main view reloads its list and tree).
void SetAfterImport(std::function<void()> reload);

} // namespace XOL_DUDI
