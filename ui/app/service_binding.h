// The shell's bindings to the program's services (translations, settings, update check, the
// generation test set, the logo, export and import) over the session stand-ins.
#pragma once

#include "ui/shell/shell_services.h"

namespace xol::ui {

// The stand-ins with every service the program has bound over them.
[[nodiscard]] ShellServices ProgramBindings();

} // namespace xol::ui
