#include "ui/widgets/error_report.h"

#include "core/logger.h"
#include "core/service_table.h"

namespace xol::ui {

void ShowUserMessage(const xol::UserMessage& message) { xol::ShowMessage(xol::CurrentToastSink().get(), message); }

void ReportError(std::string_view callSiteCode) {
    ShowUserMessage(xol::ErrorMessage());
    xol::LogCallSite(callSiteCode);
}

} // namespace xol::ui
