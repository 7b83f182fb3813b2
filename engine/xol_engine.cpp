// Entry point of xolImage: request validation, the fixed loader order and the three C exports.
// Nothing is thrown across this boundary: every loader failure is swallowed here.
#include "engine_api/xol_engine.h"

#include "flac_loader.h"
#include "loader_state.h"
#include "magick_setup.h"
#include "module_resource_loader.h"
#include "raster_loader.h"
#include "shell_icon_loader.h"
#include "svg_loader.h"
#include "text_path.h"

#include <sys/stat.h>

namespace {

using namespace xol::engine;

using Loader = void (*)(LoaderState&, const EngineSource&, EngineOutput&);

bool Decoded(const EngineOutput& output) { return output.sourceWidth > 0 && output.sourceHeight > 0; }

// A loader that fails (a decoding error, an invalid background, an encoder error) lets the next
// one try; the writer may already have recorded the source size, which ends the search.
void RunLoader(Loader loader, LoaderState& state, const EngineSource& source, EngineOutput& output) {
    try {
        loader(state, source, output);
    } catch (...) {
        state.Reset();
    }
}

// The result fields describe this call only, also when the caller reuses its record.
void ClearResults(EngineOutput& output) {
    output.status = 2;
    output.sourceWidth = output.sourceHeight = 0;
    output.outputWidth = output.outputHeight = 0;
    output.outData.clear();
    output.outDataSize = 0;
}

bool Process(const EngineSource& source, EngineOutput& output) {
    std::string path;
    if (!source.path.empty()) {
        const auto utf8 = PathToUtf8(source.path);
        struct stat info {};
        if (!utf8 || ::stat(utf8->c_str(), &info) != 0) {
            output.status = 2;
            output.message = u"fileNotFound";
            return false;
        }
        path = *utf8;
    } else if (source.data.empty()) {
        output.status = 2;
        output.message = u"noSourceFound";
        return false;
    }
    EnsureImageLibrary();
    ClearResults(output);

    LoaderState state;
    for (const Loader loader : {&LoadSvgDocument, &LoadFlacCover, &LoadRaster, &LoadShellIcon}) {
        RunLoader(loader, state, source, output);
        if (Decoded(output)) return true;
    }
    if (!path.empty()) {
        try {
            RunModuleResourceStep(state, path, output);
        } catch (...) {
            return false;
        }
    }
    return Decoded(output);
}

} // namespace

extern "C" bool ProcessXol(EngineSource** sourceHandle, EngineOutput** outputHandle) {
    if (!sourceHandle || !*sourceHandle || !outputHandle || !*outputHandle) return false;
    try {
        return Process(**sourceHandle, **outputHandle);
    } catch (...) {
        return false;
    }
}

extern "C" std::uint32_t Plus(const std::uint32_t* a, const std::uint32_t* b) {
    return (a ? *a : 0u) + (b ? *b : 0u);
}

extern "C" std::u16string* String(std::u16string* text) {
    try {
        if (text) *text = u"\u2665 XOL\u2022IMAGE \u2665";
    } catch (...) {
    }
    return text;
}
