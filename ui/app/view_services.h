// Puts the main view into the window and binds the jobs to it: the generation job takes the
// ticked templates of the shown tree and the drop zone's source, an import reloads the view's
// list, tree and counters, both show the window's progress page; the editors are built for the
// window's page requests. And the import of files named on the command line or forwarded by a
// second start.
#pragma once

#include <QStringList>

#include <memory>


namespace xol {
class LibraryDatabase;
class GenerationJob;
class ExchangeJob;
struct AppContext;
} // namespace xol

namespace xol::ui {

class MainWindow;
class MainView;
class UiPlatform;

// Builds the main view inside the window and binds the jobs to it; null when the library
// database is missing (the placeholder stays). Either job may be missing. `platform` is the
// window's; the jobs keep it.
MainView* InstallMainView(MainWindow& window, std::shared_ptr<UiPlatform> platform, xol::AppContext& context,
                          std::shared_ptr<GenerationJob> generation, std::shared_ptr<ExchangeJob> exchange);
// Imports every ".xolDudi" file among the arguments (program arguments or a forwarded start).
void ImportArguments(MainWindow& window, const QStringList& arguments);

} // namespace xol::ui
