// Nothing a loader throws leaves the chain: every failure is swallowed here, and its text becomes
// the message of a call that ends without output, so no failure is reported empty.
#include "loader_chain.h"

#include "flac_loader.h"
#include "magick_setup.h"
#include "module_resource_loader.h"
#include "raster_loader.h"
#include "shell_icon_loader.h"
#include "svg_loader.h"
#include "text_path.h"

#include <sys/stat.h>

namespace xol::engine {
namespace {

using Loader = void (*)(LoaderState&, const EngineSource&, EngineOutput&);

// Why the loaders that failed did so. `pictureFault` is the text of a source that a decoder
// recognised as its kind and refused; a file no decoder claims (a text, a document) leaves it empty.
struct Failures {
    std::string last;
    std::string pictureFault;
};

// A loader that fails (a decoding error, an invalid background, an encoder error) lets the next
// one try; the writer may already have recorded the source size, which ends the search.
void RunLoader(Loader loader, LoaderState& state, const EngineSource& source, EngineOutput& output, Failures& failures) {
    try {
        loader(state, source, output);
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

void ClearResults(EngineOutput& output) {
    output.status = 2;
    output.sourceWidth = output.sourceHeight = 0;
    output.outputWidth = output.outputHeight = 0;
    output.outData.clear();
    output.outDataSize = 0;
    output.sourceKind = static_cast<std::uint8_t>(EngineSourceKind::None);
    output.warning.clear();
}

// The image library puts the program's name in front of its texts ("xolDudi: corrupt image …").
std::string FailureText(const std::exception& failure) {
    std::string text = failure.what();
    if (dynamic_cast<const Magick::Exception*>(&failure)) {
        const char* client = MagickCore::GetClientName();
        const std::string prefix = std::string(client ? client : "") + ": ";
        if (prefix.size() > 2 && text.starts_with(prefix)) text.erase(0, prefix.size());
    }
    return text.empty() ? std::string("unknown failure") : text;
}

void ExplainFileTypeIcon(EngineOutput& output, const std::string& pictureFault) {
    if (output.status == 0 && output.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon) &&
        !pictureFault.empty())
        output.message = TextToUtf16(pictureFault);
}

ChainOutcome RunLoaderChain(const EngineSource& source, EngineOutput& output, DecodedSource* capture) {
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
    };
    static constexpr Step kSteps[] = {{&LoadSvgDocument, EngineSourceKind::Vector},
                                      {&LoadFlacCover, EngineSourceKind::CoverArt},
                                      {&LoadRaster, EngineSourceKind::Raster},
                                      {&LoadShellIcon, EngineSourceKind::FileTypeIcon}};
    LoaderState state;
    state.capture = capture;
    Failures failures;
    for (const Step& step : kSteps) {
        RunLoader(step.loader, state, source, output, failures);
        if (Decoded(output)) {
            output.sourceKind = static_cast<std::uint8_t>(step.kind);
            ExplainOutcome(output, failures);
            return {true, failures.pictureFault};
        }
    }
    if (!path.empty()) {
        bool failed = false;
        try {
            RunModuleResourceStep(state, path, output);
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
            return {false, failures.pictureFault};
        }
    }
    ExplainOutcome(output, failures);
    return {Decoded(output), failures.pictureFault};
}

} // namespace xol::engine
