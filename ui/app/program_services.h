// Creates the long-lived services of the program in the service table's order (those whose
// modules are part of the build), between the core's path and pool start, and then starts the
// usage statistics.
#pragma once

#include "ui/platform/ui_platform.h"

#include <memory>

namespace xol::ui {

// translations and styles → settings store (registered for the services) → the jobs and the
// database as their modules join the program. The jobs post to the UI thread through `platform`;
// the window's progress page joins them when the main view is installed.
void CreateProgramServices(const std::shared_ptr<UiPlatform>& platform);
// The installation identifier and the start event (after the identifier generator exists).
void StartStatistics();

} // namespace xol::ui
