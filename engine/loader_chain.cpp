// Nothing a loader throws leaves the chain but what only the whole decode can answer (memory and
// the image library's resource limits): every other failure is swallowed here, and its text
// becomes the message of a call that ends without output, so no failure is reported empty.
#include "loader_chain.h"

#include "flac_loader.h"
#include "magick_setup.h"
#include "resource_refusal.h"
#include "module_resource_loader.h"
#include "raster_loader.h"
#include "shell_icon_loader.h"
#include "svg_loader.h"
#include "text_path.h"

#include <sys/stat.h>

namespace xol::engine {
namespace {

using Loader = void (*)(LoaderState&, const EngineSource&, EngineOutput&);

constexpr const char* kOutOfMemory = "the picture needs more memory than reading a picture may use";

// The image library ran into the decoder's memory, map or disk bounds.
ResourceRefusal BeyondBounds(const std::exception& failure) {
    return ResourceRefusal("the picture needs more memory or disk than reading a picture may use (" + FailureText(failure) + ")");
}

// Why the loaders that failed did so. `pictureFault` is the text of a source that a decoder
// recognised as its kind and refused; a file no decoder claims (a text, a document) leaves it empty.
struct Failures {
    std::string last;
    std::string pictureFault;
};

// A loader that fails (a decoding error, an invalid background, an encoder error) lets the next
// one try; a loader that recorded the source size ends the search.
void RunLoader(Loader loader, LoaderState& state, const EngineSource& source, EngineOutput& output, Failures& failures) {
    try {
        loader(state, source, output);
    } catch (const ResourceRefusal&) {
        throw;
    } catch (const Magick::ErrorResourceLimit& failure) { // the decoder's bounds: the whole decode ends
        throw BeyondBounds(failure);
    } catch (const Magick::ErrorCache& failure) {
        throw BeyondBounds(failure);
    } catch (const std::bad_alloc&) {
        throw ResourceRefusal(kOutOfMemory);
    } catch (const Magick::ErrorMissingDelegate& failure) { // no decoder claims these bytes
        failures.last = FailureText(failure);
        state.Reset();
    } catch (const Magick::ErrorPolicy& failure) { // a coder the engine keeps closed
        failures.last = FailureText(failure);
        state.Reset();
    } catch (const std::exception& failure) {
        failures.last = failures.pictureFault = FailureText(failure);
        state.Reset();
    } catch (...) {
        failures.last = "anErrorOccurred";
        state.Reset();
    }
}

// Status 2 always carries a reason; a file-type icon shown for a damaged picture carries why
// the picture itself could not be used.
void ExplainOutcome(EngineOutput& output, const Failures& failures) {
    if (output.status != 0) {
        if (output.message.empty())
            output.message = failures.last.empty() ? std::u16string(u"anErrorOccurred") : TextToUtf16(failures.last);
        return;
    }
    ExplainFileTypeIcon(output, failures.pictureFault);
}

} // namespace

ChainOutcome RunLoaderChain(const EngineSource& source, EngineOutput& output, const ChainOptions& options) {
    std::string path;
    if (!source.path.empty()) {
        const auto utf8 = PathToUtf8(source.path);
        struct stat info {};
        if (!utf8 || ::stat(utf8->c_str(), &info) != 0) {
            output.status = 2;
            output.message = u"fileNotFound";
            return {};
        }
        path = *utf8;
    } else if (source.data.empty()) {
        output.status = 2;
        output.message = u"noSourceFound";
        return {};
    }
    EnsureImageLibrary();
    ClearResults(output);

    struct Step {
        Loader loader;
        EngineSourceKind kind;
        decoder::Stage stage;
    };
    static constexpr Step kSteps[] = {{&LoadSvgDocument, EngineSourceKind::Vector, decoder::Stage::Vector},
                                      {&LoadFlacCover, EngineSourceKind::CoverArt, decoder::Stage::CoverArt},
                                      {&LoadRaster, EngineSourceKind::Raster, decoder::Stage::Raster},
                                      {&LoadShellIcon, EngineSourceKind::FileTypeIcon, decoder::Stage::FileTypeIcon}};
    const auto mark = [&options](decoder::Stage stage) {
        if (options.mark) options.mark(stage);
    };
    LoaderState state;
    state.memoryBudget = options.memoryBudget;
    Failures failures;
    for (const Step& step : kSteps) {
        if (options.skipVector && step.kind == EngineSourceKind::Vector) continue;
        mark(step.stage);
        RunLoader(step.loader, state, source, output, failures);
        if (Decoded(output)) {
            output.sourceKind = static_cast<std::uint8_t>(step.kind);
            ExplainOutcome(output, failures);
            return {true, failures.pictureFault, std::move(state.decoded)};
        }
    }
    if (!path.empty()) {
        mark(decoder::Stage::ProgramResources);
        bool failed = false;
        try {
            RunModuleResourceStep(state, path, output);
        } catch (const ResourceRefusal&) {
            throw;
        } catch (const Magick::ErrorResourceLimit& failure) {
            throw BeyondBounds(failure);
        } catch (const Magick::ErrorCache& failure) {
            throw BeyondBounds(failure);
        } catch (const std::bad_alloc&) {
            throw ResourceRefusal(kOutOfMemory);
        } catch (const std::exception& failure) {
            failures.last = FailureText(failure);
            failed = true;
        } catch (...) {
            failures.last = "anErrorOccurred";
            failed = true;
        }
        if (Decoded(output)) output.sourceKind = static_cast<std::uint8_t>(EngineSourceKind::ProgramResources);
        if (failed) { // a failure in this step ends the call as not decoded
            ExplainOutcome(output, failures);
            return {false, failures.pictureFault, {}};
        }
    }
    ExplainOutcome(output, failures);
    const bool decoded = Decoded(output);
    return {decoded, failures.pictureFault, decoded ? std::move(state.decoded) : DecodedSource{}};
}

} // namespace xol::engine
