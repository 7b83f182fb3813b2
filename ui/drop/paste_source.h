// What a paste into the drop zone brings: a file named by the clipboard (its file URLs, or a
// text that is a path or a file:// URL), else a picture's pixels, which the zone saves to a
// temporary PNG first. Plain C++; the widget reads the clipboard and hands its parts here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xol::ui {

struct ClipboardContent {
    std::vector<std::u16string> localFiles; // the file URLs, as local paths
    std::u16string text;
    bool hasImage = false;
};

struct PasteChoice {
    enum class Kind { Nothing, File, Image };
    Kind kind = Kind::Nothing;
    std::u16string path; // File: the file to load
};

// The paths a pasted text may name, in order: each line trimmed and without surrounding quotes;
// a file:// URL (with or without "localhost") becomes its decoded path; anything else that does
// not start with "/" is left out.
[[nodiscard]] std::vector<std::u16string> PathsInText(std::u16string_view text);

// The first existing file among the file URLs and the text's paths; else the picture; else
// nothing. `isFile` tells whether a path names an existing regular file.
[[nodiscard]] PasteChoice ChoosePaste(const ClipboardContent& content,
                                      const std::function<bool(const std::u16string&)>& isFile);

} // namespace xol::ui
