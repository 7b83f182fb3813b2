// The name an export's save picker suggests: the product name, one space and the local time
// as "%Y-%m-%d %H-%M-%S", so successive backups never overwrite each other. Plain C++.
#pragma once

#include <ctime>
#include <string>

namespace xol::ui {

[[nodiscard]] std::u16string ExportSuggestedName(const std::tm& local);
// The same for the present moment in local time.
[[nodiscard]] std::u16string ExportSuggestedNameNow();

} // namespace xol::ui
