// What the drop zone tells the user about a loaded source, made of the engine's answer: the file
// name, its own size (an SVG's declared size, not the preview's), its kind (vector, raster, cover
// art, program icon, file icon) and, when the file should have been a picture and could not be
// read, whether its file-type icon stood in (the source can still be generated, after a question)
// or nothing could be shown at all (a refusal), each with the engine's reason. Plain C++.
#pragma once

#include "core/translator.h"
#include "generation/preview.h"

#include <string>

namespace xol::ui {

struct SourceReport {
    enum class Kind {
        None,     // nothing loaded
        Picture,  // read as a picture
        FileIcon, // a file that is no picture, shown through its type's icon without a word
        StandIn,  // should have been a picture: its type's icon stood in (reason says why)
        Refused,  // nothing could be shown (reason says why)
    };
    Kind kind = Kind::None;
    std::u16string fileName; // the path's last part
    std::u16string size;     // "48 × 48"; empty when the picture shown is not the file's own
    std::string kindKey;     // "sourceVector", …, "sourceFileIcon"; empty for a refusal
    std::u16string reason;   // the engine's words or a message key (StandIn, Refused)

    // The source can be generated from: a picture, a file's icon, or a stand-in (after a question).
    [[nodiscard]] bool Usable() const { return kind == Kind::Picture || kind == Kind::FileIcon || kind == Kind::StandIn; }
    // A file that should have been a picture was not read as one.
    [[nodiscard]] bool Refusal() const { return kind == Kind::StandIn || kind == Kind::Refused; }
    // "48 × 48 · Vector", "File icon"; empty for a refusal and when nothing is loaded.
    [[nodiscard]] std::u16string Details(const xol::Translator& texts) const;
    // The reason in the language of `texts` when it is a message key, else the engine's own words.
    [[nodiscard]] std::u16string ReasonText(const xol::Translator& texts) const;
    // The whole line: "logo.svg · 48 × 48 · Vector", with the reason of a refusal after it.
    [[nodiscard]] std::u16string Line(const xol::Translator& texts) const;
};

// `shown`: the zone accepted the preview. `looksLikePicture`: the file's name or first bytes say
// it is a picture (generation/picture_source.h; read on the worker, only for a file-type icon).
[[nodiscard]] SourceReport ReportSource(const std::u16string& path, const xol::PreviewResult& result, bool shown,
                                        bool looksLikePicture);

// True for a message key ("sourceTooSmall"): letters and digits only, a lower-case letter first.
// The engine's own sentences are shown as they are, never looked up.
[[nodiscard]] bool IsMessageKey(std::u16string_view text);

} // namespace xol::ui
