// The SVG source as a page or an icon theme takes it: parsed with libxml2 (no network, no entity
// expansion), stripped of what drawing editors keep for themselves (their namespaces' elements
// and attributes, <metadata>, comments), and a drawing that is not square padded to a square
// viewBox so it is centred where a square is shown. The reading side of the companion files'
// XML (xml_text.h writes).
#pragma once

#include <optional>
#include <string>

namespace xol {

struct SvgCopy {
    std::optional<std::string> text; // the document to write; nullopt: leave the copy out
    bool padded = false;             // the drawing was not square and got a square viewBox
    std::string problem;             // why the copy is left out
};

[[nodiscard]] SvgCopy CleanSvg(const std::string& bytes);

} // namespace xol
