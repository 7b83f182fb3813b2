// Creates the long-lived services of the program in the service table's order (those whose
// modules are part of the build), between the core's path and pool start.
#pragma once

namespace XOL_DUDI {

void CreateProgramServices();

} // namespace XOL_DUDI
