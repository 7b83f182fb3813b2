// Resource candidates of program and library files. No resource reader on this platform yet: the
// step keeps its place and hands the empty picture to the writer.
#include "module_resource_loader.h"

#include "writer.h"

namespace xol::engine {

void RunModuleResourceStep(LoaderState& state, const std::string&, EngineOutput& output) {
    state.picture = NewPicture();
    WritePicture(state, std::move(state.picture), output);
}

} // namespace xol::engine
