// The system file icon for the source's type. Not available on this platform yet: the step keeps
// its place in the loader order and decodes nothing.
#include "shell_icon_loader.h"

namespace xol::engine {

void LoadShellIcon(LoaderState&, const EngineSource&, EngineOutput&) {}

} // namespace xol::engine
