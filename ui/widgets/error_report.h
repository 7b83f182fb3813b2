// The error report of user-interface code: the "anErrorOccurred" error toast and an ERROR log
// line whose message is the 12-character call-site code.
#pragma once

#include "core/user_message.h"

#include <string_view>

namespace xol::ui {

void ReportError(std::string_view callSiteCode);
// A message of a lower layer, shown as a toast by the window's toast host.
void ShowUserMessage(const xol::UserMessage& message);

} // namespace xol::ui
