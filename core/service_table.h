// The table of long-lived services, each created once at start-up in the order of the
// members below and never replaced. Front ends fill it (see CreateServices in the program);
// core only names the types, so the table adds no dependency on the modules above it.
#pragma once

#include <memory>

namespace xol {

class Translations;    // translations and styles (services)
class SettingsStore;   // the settings store (library)
class GenerationJob;   // the generation job (generation)
class LibraryDatabase; // the encrypted template library (library)
class ExchangeJob;     // the export and import job (library)

class RandomGenerator;
class ToastSink;

struct ServiceTable {
    std::shared_ptr<Translations> translations;  // 1
    std::shared_ptr<xol::SettingsStore> options;            // 2
    std::shared_ptr<GenerationJob> generation;        // 3
    std::shared_ptr<LibraryDatabase> database;   // 4
    std::shared_ptr<ExchangeJob> exchange;          // 5
    std::shared_ptr<RandomGenerator> random;     // 6
};

// The process-wide table. Filled on the main thread during start-up, read freely afterwards;
// the toast slot may be (un)registered later and is read through a copy of the shared pointer.
ServiceTable& Services();

// The toast host entry: registered by the toast host when it is built, empty until then
// (a toast shown while it is empty shows nothing). Safe from any thread.
void RegisterToastSink(std::shared_ptr<ToastSink> sink);
[[nodiscard]] std::shared_ptr<ToastSink> CurrentToastSink();

} // namespace xol
