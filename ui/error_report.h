// The error report of user-interface code: the "anErrorOccurred" error toast and an ERROR log
// line whose message is the 12-character call-site code.
#pragma once

#include <string_view>

namespace XOL_DUDI {

void ReportError(std::string_view callSiteCode);

} // namespace XOL_DUDI
