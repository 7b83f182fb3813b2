/*
 * Sends xol::ErrorMessage() to the given sink through ShowMessage, then logs the call-site code.
 */
#include "ui/widgets/error_report.h"

#include "core/logger.h"

namespace xol::ui {

void ReportError(ToastSink* toasts, std::string_view callSiteCode) {
    ShowMessage(toasts, xol::ErrorMessage());
    xol::LogCallSite(callSiteCode);
}

} // namespace xol::ui
