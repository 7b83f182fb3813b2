/*
 * Copies text byte by byte for a terminal, turning each C0 control, DEL and two-byte C1 control
 * into a single '?'. Every other byte, valid UTF-8 or not, passes through unchanged.
 */
#include "cli/terminal_text.h"

namespace xol::cli {

std::string TerminalText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) {
            out.push_back('?');
        } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
            out.push_back('?'); // U+0080..U+009F, the C1 controls
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

} // namespace xol::cli
