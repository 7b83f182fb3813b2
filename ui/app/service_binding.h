// The shell's bindings to the program's services (translations, settings, update check, the
// generation test set, the logo, export and import) over the session stand-ins.
#pragma once

#include "services/app_context.h"
#include "ui/shell/shell_services.h"

#include <memory>

namespace xol {
class ExchangeJob;
class GenerationJob;
} // namespace xol

namespace xol::ui {

// The stand-ins with every service of the context bound over them; either job may be missing.
[[nodiscard]] ShellServices ProgramBindings(xol::AppContext& context, std::shared_ptr<xol::GenerationJob> generation,
                                            std::shared_ptr<xol::ExchangeJob> exchange);

} // namespace xol::ui
