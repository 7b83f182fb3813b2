// Puts the main view into the window and binds the jobs to it: the library database, the
// generation job (ticked templates of the shown tree, the drop zone's source, the progress
// page), the export and import job (progress page, model-driven import), the application
// icon, and the import of files named on the command line or forwarded by a second start.
#pragma once

#include <QStringList>

namespace XOL_DUDI {

class MainWindow;
class MainControl;

// Creates the services the views need that start-up has not made yet (library database,
// generation job, export and import job), in the service table's order.
void CreateViewServices();
// Builds the main view inside the window and binds the jobs to it; null when the library
// database is missing (the placeholder stays).
MainControl* InstallMainView(MainWindow& window);
// Imports every ".xolDudi" file among the arguments (program arguments or a forwarded start).
void ImportArguments(const QStringList& arguments);

} // namespace XOL_DUDI
