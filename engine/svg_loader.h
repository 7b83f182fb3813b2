// Source loader: SVG documents, parsed and rendered by librsvg onto a cairo surface. Decodes the
// source into a picture and hands it to the writer; returns without effect when the source is not
// of its kind. Failures are thrown to the caller. SvgDocument keeps a parsed document for the
// outputs of a prepared source.
#pragma once

#include "engine_api/xol_engine.h"
#include "icon_conversion.h"
#include "loader_state.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace xol::engine {

void LoadSvgDocument(LoaderState& state, const EngineSource& source, EngineOutput& output);

// A parsed SVG document and its own size, rendered at each output's size. librsvg handles must
// not be used by two threads at once, so every render borrows a handle that no other render
// holds; a new one is parsed only when all are busy (as many as renders run at once).
class SvgDocument {
public:
    // Null when the source is not an SVG document with a usable size.
    [[nodiscard]] static std::shared_ptr<SvgDocument> Open(const EngineSource& source);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // The document rendered for `output` (its own size for fitMode 0 and 1, the fitted size for 2);
    // null when the rendering failed. Thread-safe.
    [[nodiscard]] Picture Render(const EngineOutput& output);
    [[nodiscard]] double Width() const noexcept { return width_; }
    [[nodiscard]] double Height() const noexcept { return height_; }

private:
    struct Parsed;
    SvgDocument(EngineSource source, std::unique_ptr<Parsed> first, double width, double height);
    [[nodiscard]] std::unique_ptr<Parsed> Borrow();
    void GiveBack(std::unique_ptr<Parsed> parsed);

    EngineSource source_; // parsed again when every kept handle is in use
    double width_ = 0, height_ = 0;
    std::mutex lock_;
    std::vector<std::unique_ptr<Parsed>> idle_;
};

// Renders an SVG file centred in a transparent side × side square (aspect kept), straight alpha.
[[nodiscard]] std::optional<IconPixels> RenderSvgFile(const std::string& path, std::uint32_t side);

} // namespace xol::engine
