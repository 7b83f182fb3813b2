#include "ui/widgets/error_report.h"

#include "core/logger.h"
#include "core/toast_host_entry.h"

namespace xol::ui {

void ShowUserMessage(const xol::UserMessage& message) { xol::ShowMessage(xol::CurrentToastSink().get(), message); }

void ReportError(std::string_view callSiteCode) {
    ShowUserMessage(xol::ErrorMessage());
    xol::LogCallSite(callSiteCode);
}

} // namespace xol::ui
