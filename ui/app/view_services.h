// Puts the main view into the window and binds the jobs to it: the generation job takes the
// ticked templates of the shown tree and the drop zone's source, imports write through the
// view's library model; and the import of files named on the command line or forwarded by a
// second start.
#pragma once

#include <QStringList>

namespace xol::ui {

class MainWindow;
class MainView;

// Builds the main view inside the window and binds the jobs to it; null when the library
// database is missing (the placeholder stays).
MainView* InstallMainView(MainWindow& window);
// Imports every ".xolDudi" file among the arguments (program arguments or a forwarded start).
void ImportArguments(const QStringList& arguments);

} // namespace xol::ui
