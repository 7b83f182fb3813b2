#include "ui/drop/paste_source.h"

#include "core/text.h"

#include <optional>

namespace xol::ui {
namespace {
bool Blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Strips spaces, tabs and line ends from both sides; an all-blank text becomes empty.
std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

// -1 marks a character that is not a hex digit, which FileUrlPath then refuses.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file:// URL, its %XX escapes decoded as UTF-8; nullopt for a bad escape or host.
std::optional<std::u16string> FileUrlPath(std::u16string_view url) {
    std::string rest = xol::ToUtf8(url.substr(7)); // after "file://"
    // Erasing 9 of the 10 characters keeps the slash: "localhost/tmp/a.png" becomes "/tmp/a.png".
    if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
    if (rest.empty() || rest.front() != '/') return std::nullopt; // another host
    std::string decoded;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            decoded += rest[i];
            continue;
        }
        // A '%' needs two more characters after it, so a "%2" at the end is refused.
        if (i + 2 >= rest.size()) return std::nullopt;
        const int high = HexValue(rest[i + 1]), low = HexValue(rest[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // Bytes are gathered undecoded and converted once at the end, so a character spread over
        // several escapes decodes as one.
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return xol::FromUtf8(decoded);
}
} // namespace

std::vector<std::u16string> PathsInText(std::u16string_view text) {
    std::vector<std::u16string> paths;
    while (!text.empty()) {
        const auto end = text.find(u'\n');
        std::u16string_view line = Trimmed(text.substr(0, end));
        text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
        // A path wrapped in matching quotes, as '/tmp/a b.png', is unwrapped and trimmed again; a
        // mismatched quote stays and the line then fails the "/" test.
        if (line.size() >= 2 && (line.front() == u'"' || line.front() == u'\'') && line.back() == line.front())
            line = Trimmed(line.substr(1, line.size() - 2));
        if (line.rfind(u"file://", 0) == 0) {
            if (auto path = FileUrlPath(line)) paths.push_back(std::move(*path));
        } else if (!line.empty() && line.front() == u'/') {
            paths.emplace_back(line);
        }
    }
    return paths;
}

PasteChoice ChoosePaste(const ClipboardContent& content, const std::function<bool(const std::u16string&)>& isFile) {
    std::vector<std::u16string> candidates = content.localFiles;
    for (auto& path : PathsInText(content.text)) candidates.push_back(std::move(path));
    // Local file URLs are tried before text paths; an empty path is skipped, and an empty isFile
    // means no file is ever chosen.
    for (const auto& path : candidates)
        if (!path.empty() && isFile && isFile(path)) return {PasteChoice::Kind::File, path};
    if (content.hasImage) return {PasteChoice::Kind::Image, {}};
    return {};
}

} // namespace xol::ui
