#include "prepared_source.h"

#include "loader_chain.h"
#include "magick_setup.h"
#include "svg_loader.h"
#include "writer.h"

namespace xol::engine {

std::unique_ptr<PreparedSource> PreparedSource::Open(const EngineSource& source, EngineOutput& output) {
    DecodedSource decoded;
    const ChainOutcome outcome = RunLoaderChain(source, output, &decoded);
    if (!outcome.decoded || (!decoded.picture && !decoded.svg)) {
        if (output.status == 0) { // decoded but nothing kept: cannot happen, but never report success
            output.status = 2;
            if (output.message.empty()) output.message = u"anErrorOccurred";
        }
        return nullptr;
    }
    return std::unique_ptr<PreparedSource>(new PreparedSource(
        source, std::move(decoded), static_cast<EngineSourceKind>(output.sourceKind), outcome.pictureFault));
}

PreparedSource::PreparedSource(EngineSource source, DecodedSource decoded, EngineSourceKind kind, std::string pictureFault)
    : source_(std::move(source)), svg_(std::move(decoded.svg)), kind_(kind), pictureFault_(std::move(pictureFault)) {
    if (decoded.picture) {
        decoded.picture->quiet(true);
        picture_ = std::shared_ptr<const Magick::Image>(std::move(decoded.picture));
        reduced_.emplace(picture_);
    }
}

Picture PreparedSource::PictureFor(const EngineOutput& output, LoaderState& state) {
    if (svg_) return svg_->Render(output);
    unsigned halvings = 0;
    // Nearest-neighbour outputs (pixel art) stay exact, and a GIF's palette would turn the small
    // differences of a reduced copy into other colour choices: both are made from the full picture.
    const bool exact = output.resample == static_cast<std::uint8_t>(EngineResample::Nearest) ||
                       output.format == static_cast<std::uint8_t>(EngineFormat::GIF);
    if (const auto area = FinalResizeArea(output); area && !exact)
        halvings = HalvingsFor(static_cast<std::uint32_t>(picture_->columns()), static_cast<std::uint32_t>(picture_->rows()),
                               output.cropToFit, *area);
    if (halvings > 0) {
        state.fullWidth = static_cast<std::uint32_t>(picture_->columns());
        state.fullHeight = static_cast<std::uint32_t>(picture_->rows());
    }
    return std::make_unique<Magick::Image>(reduced_->Get(halvings)); // shares the pixels until written to
}

bool PreparedSource::Process(EngineOutput& output) {
    const EngineOutput request = output; // the writer adjusts the record; a single call starts from the request
    const auto singleCall = [&] {
        output = request;
        return SingleCall(output);
    };
    EnsureImageLibrary();
    ClearResults(output);
    try {
        LoaderState state;
        Picture picture = PictureFor(output, state);
        if (!picture || picture->columns() == 0 || picture->rows() == 0) return singleCall();
        WritePicture(state, std::move(picture), output);
    } catch (...) {
        return singleCall();
    }
    if (!Decoded(output) || (output.status != 0 && output.message.empty())) return singleCall();
    output.sourceKind = static_cast<std::uint8_t>(kind_);
    ExplainFileTypeIcon(output, pictureFault_);
    return true;
}

bool PreparedSource::SingleCall(EngineOutput& output) const {
    EngineSource source = source_;
    EngineSource* sourceHandle = &source;
    EngineOutput* outputHandle = &output;
    return ProcessXol(&sourceHandle, &outputHandle);
}

} // namespace xol::engine
