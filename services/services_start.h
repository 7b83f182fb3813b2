// Start-up of the services, called by the program in the order of the service table:
// translations first (before the store), statistics right after the store, and the report of
// earlier generations once the main view stands. Each is safe to call once; none throws.
#pragma once

namespace xol {

// Creates the translations service (service 1) when missing, reads the language list and
// registers it as the translator of the modules below.
void StartTranslations();
// Creates the statistics client over the registered settings, establishes the installation
// identifier and sends the start event (unless statistics are switched off).
void StartStatistics();
// Sends the report of earlier generations on a detached thread of its own.
void StartReportOfEarlierGenerations();

} // namespace xol
