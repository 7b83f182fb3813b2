#include "ui/program_services.h"

namespace XOL_DUDI {

void CreateProgramServices() {
    // translations → store → process_ → LibraryDatabase → saveLoad, in that order, as their
    // modules join the program (see ui/service_binding.cpp for what the shell uses of them).
}

} // namespace XOL_DUDI
