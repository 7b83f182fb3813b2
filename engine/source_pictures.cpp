#include "source_pictures.h"

namespace xol::engine {

SourcePictures::SourcePictures(RemoteSource remote, Picture raster, std::uint64_t documentId)
    : remote_(std::move(remote)), documentId_(documentId) {
    if (raster) {
        raster->quiet(true);
        picture_ = std::shared_ptr<const Magick::Image>(std::move(raster));
        reduced_.emplace(picture_);
    }
}

Picture SourcePictures::For(const EngineOutput& output, FullSize& full) {
    if (!picture_) { // a vector document, rendered at this output's size
        decoder::Request request = remote_.RequestFor(decoder::Operation::Render, output);
        request.documentId = documentId_;
        RemoteDecode rendered = AskDecoder(remote_, request);
        if (rendered.reply.status != 0) return nullptr;
        return std::move(rendered.picture);
    }
    unsigned halvings = 0;
    // Nearest-neighbour outputs (pixel art) stay exact, and a GIF's palette would turn the small
    // differences of a reduced copy into other colour choices: both are made from the full picture.
    const bool exact = output.resample == static_cast<std::uint8_t>(EngineResample::Nearest) ||
                       output.format == static_cast<std::uint8_t>(EngineFormat::GIF);
    const auto area = FinalResizeArea(output);
    // The writer shrinks the default way in linear light: the copy it shrinks is linear already.
    const bool linear = area && output.resample == static_cast<std::uint8_t>(EngineResample::Default) &&
                        (picture_->columns() > area->width || picture_->rows() > area->height);
    if (area && !exact)
        halvings = HalvingsFor(static_cast<std::uint32_t>(picture_->columns()), static_cast<std::uint32_t>(picture_->rows()),
                               output.cropToFit, *area, linear ? kLinearCopyMargin : kReducedCopyMargin);
    if (halvings > 0) {
        full.width = static_cast<std::uint32_t>(picture_->columns());
        full.height = static_cast<std::uint32_t>(picture_->rows());
    }
    ReducedCopies& copies = linear ? Linear() : *reduced_;
    return std::make_unique<Magick::Image>(copies.Get(halvings)); // shares the pixels until written to
}

ReducedCopies& SourcePictures::Linear() {
    std::call_once(linearMade_, [this] {
        auto linear = std::make_shared<Magick::Image>(*picture_);
        linear->colorSpace(Magick::RGBColorspace);
        linear_.emplace(std::shared_ptr<const Magick::Image>(std::move(linear)));
    });
    return *linear_;
}

} // namespace xol::engine
