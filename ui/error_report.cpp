/*
 * Shows the generic error message on the current toast sink, then logs the call-site code.
 */
#include "ui/error_report.h"

#include "core/logger.h"
#include "core/service_table.h"
#include "core/user_message.h"

namespace XOL_DUDI {

void ReportError(std::string_view callSiteCode) {
    xol::ShowMessage(xol::CurrentToastSink().get(), xol::ErrorMessage());
    xol::LogCallSite(callSiteCode);
}

} // namespace XOL_DUDI
