// The error report of user-interface code: the "anErrorOccurred" error toast and an ERROR log
// line whose message is the 12-character call-site code.
#pragma once

#include "ui/widgets/toast_sink.h"

#include <string_view>

namespace xol::ui {

// Shows the error toast through `toasts` (none: the log line only) and logs the call site.
void ReportError(ToastSink* toasts, std::string_view callSiteCode);

} // namespace xol::ui
