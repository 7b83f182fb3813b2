// FLAC cover art through TagLib. Among the pictures that decode, the first one declared larger in
// both sides than the one chosen so far wins; with no declared sizes the first picture is used.
#include "flac_loader.h"

#include "png_guard.h"
#include "source_probe.h"
#include "text_path.h"

#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>

#include <cctype>

namespace xol::engine {
namespace {

bool HasFlacExtension(const std::u16string& path) {
    if (path.size() <= 5) return false;
    static constexpr char16_t kExtension[] = u".flac";
    for (std::size_t i = 0; i < 5; ++i) {
        char16_t c = path[path.size() - 5 + i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != kExtension[i]) return false;
    }
    return true;
}

Picture DecodeCover(const TagLib::FLAC::Picture& cover) {
    const TagLib::ByteVector data = cover.data();
    if (data.isEmpty()) return nullptr;
    try {
        std::string bytes(data.data(), data.size());
        if (auto guarded = WithoutInflatingExtras(bytes)) bytes = std::move(guarded->bytes); // text chunks never reach an output
        (void)ProbeBytes(bytes, "", false); // a cover that declares a vast picture is passed over
        auto picture = NewPicture();
        picture->read(Magick::Blob(bytes.data(), bytes.size()));
        if (picture->columns() == 0 || picture->rows() == 0) return nullptr;
        return picture;
    } catch (...) {
        return nullptr; // a cover that does not decode is skipped
    }
}

} // namespace

void LoadFlacCover(LoaderState& state, const EngineSource& source, EngineOutput& output) {
    if (!HasFlacExtension(source.path)) return;
    const auto path = PathToUtf8(source.path);
    if (!path) return;
    TagLib::FLAC::File file(path->c_str(), true, TagLib::AudioProperties::Average);
    if (!file.isValid()) return;
    const TagLib::List<TagLib::FLAC::Picture*> covers = file.pictureList();

    Picture first, chosen;
    std::uint16_t chosenWidth = 0, chosenHeight = 0;
    for (const TagLib::FLAC::Picture* cover : covers) {
        if (!cover) continue;
        Picture picture = DecodeCover(*cover);
        if (!picture) continue;
        const auto width = static_cast<std::uint16_t>(cover->width());
        const auto height = static_cast<std::uint16_t>(cover->height());
        if (width > chosenWidth && height > chosenHeight) {
            chosenWidth = width;
            chosenHeight = height;
            chosen = std::move(picture);
        } else if (!chosen && !first) {
            first = std::move(picture); // used when no cover declares a size
        }
    }
    if (!chosen) chosen = std::move(first);
    if (!chosen) return;
    HandOver(state, std::move(chosen), output);
}

} // namespace xol::engine
