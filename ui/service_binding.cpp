// Binds the shell to the services of the program as they exist in the service table.
#include "ui/shell_services.h"

namespace XOL_DUDI {

void BindProgramServices(ShellServices& /*services*/) {
    // The settings store, the language list, the export and import job, the update check and
    // the generation job are bound here once their modules are part of the program.
}

} // namespace XOL_DUDI
