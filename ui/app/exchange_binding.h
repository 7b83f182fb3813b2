// The export and import job (service 5) in the desktop program: created over the library
// database with a host that posts to the UI thread and drives the window's progress page,
// and bound to the menu commands. Does nothing in a build without the job.
#pragma once

#include "ui/app/shell_services.h"

namespace xol::ui {

void CreateExchangeJob();
void BindExchange(ShellServices& services);

} // namespace xol::ui
