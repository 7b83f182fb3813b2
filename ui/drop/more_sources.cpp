/*
 * Keeps the optional source slots as plain data. Set checks a file's header through
 * InspectPictureFile, falls back to an .svg or .svgz name, and stores the path, the upper-cased
 * format name and the size. Label and Detail read the stored slot for the row. Sets turns the
 * given paths back into file-system paths and adds them to a single SourceSet built around the
 * main source.
 */
#include "ui/drop/more_sources.h"

#include "core/path_text.h"
#include "core/text.h"
#include "generation/picture_facts.h"
#include "library/image_format.h"

#include <algorithm>
#include <cctype>

namespace xol::ui {
namespace {

bool NamedSvg(const std::u16string& path) {
    // Only the last five UTF-16 units are read, just enough for ".svgz"; lower-casing them lets
    // "ICON.SVG" match. A path shorter than five units is taken whole.
    std::string tail = ToUtf8(path.substr(path.size() >= 5 ? path.size() - 5 : 0));
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail.ends_with(".svg") || tail.ends_with(".svgz");
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

} // namespace

std::string SlotLabelKey(SourceSlot slot) {
    std::string name(SourceSlotName(slot));
    // Upper-cases the first letter of the slot's name: a name "dark" gives the key
    // "sourceSlotDark".
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "sourceSlot" + name;
}

bool MoreSources::Set(SourceSlot slot, const std::u16string& path) {
    if (slot == SourceSlot::Main || path.empty()) return false;
    OptionalSource source;
    source.path = path;
    const auto bytes = TextPath(path);
    // A path that cannot be turned back into file-system bytes is refused before any read.
    if (!bytes) return false;
    const PictureFile file = InspectPictureFile(bytes->string());
    if (!file.found) return false;
    // A non-zero format from the header wins. Only when it is zero is the name checked for SVG,
    // and width and height then stay 0, so Label leaves out the size.
    if (file.facts.imageFormat != 0) {
        source.kind = Upper(FormatRow(file.facts.imageFormat).name);
        source.width = file.facts.width;
        source.height = file.facts.height;
    } else if (NamedSvg(path)) {
        source.kind = "SVG";
    } else {
        return false;
    }
    // Every refusal returns before this line, so a refused file leaves the slot's previous source
    // in place.
    slots_[static_cast<std::size_t>(slot)] = std::move(source);
    return true;
}

void MoreSources::Clear(SourceSlot slot) { slots_[static_cast<std::size_t>(slot)] = {}; }

void MoreSources::ClearAll() { slots_ = {}; }

std::size_t MoreSources::Count() const {
    // A slot counts as given only by its non-empty path; kind and size play no part.
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const OptionalSource& s) { return !s.path.empty(); }));
}

std::u16string MoreSources::Label(SourceSlot slot, const xol::Translator& texts) const {
    std::u16string label = texts.Text(SlotLabelKey(slot));
    const OptionalSource& source = Of(slot);
    if (source.path.empty()) return label;
    label += u" \u00B7 " + FromUtf8(source.kind);
    // The size is added only when both sides are positive, so an SVG gives just "Dark · SVG".
    if (source.width > 0 && source.height > 0)
        label += u" " + FromUtf8(std::to_string(source.width)) + u"\u00D7" + FromUtf8(std::to_string(source.height));
    return label;
}

std::u16string MoreSources::Detail(SourceSlot slot) const { return Of(slot).path; }

std::vector<SourceSet> MoreSources::Sets(const std::filesystem::path& main) const {
    SourceSet set = MainOnly(main);
    // A slot whose path no longer converts is left out without notice; the result always holds
    // exactly one set.
    for (const SourceSlot slot : kOptionalSourceSlots)
        if (Has(slot))
            if (auto path = TextPath(Of(slot).path)) set.Set(slot, std::move(*path));
    return {std::move(set)};
}

} // namespace xol::ui
