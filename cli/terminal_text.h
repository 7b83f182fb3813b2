// Text from stored data on its way to a terminal: control characters (ESC, BEL, line breaks,
// DEL, C1) are shown as "?" so that a name can never move the cursor, retitle the window or
// forge a line of output.
#pragma once

#include <string>
#include <string_view>

namespace xol::cli {

[[nodiscard]] std::string TerminalText(std::string_view utf8);

} // namespace xol::cli
