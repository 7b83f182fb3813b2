// What a failed file operation tells the user: the reason in words ("the disk is full"), and the
// one-line message that names the file. Standing alone (no other module), so the image engine can
// compile it in as well.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace xol {

// "the disk is full" for ENOSPC, "permission denied" for EACCES, … ; strerror's text for the rest.
[[nodiscard]] std::string FileErrorReason(int error);
// "cannot write 'PATH': the disk is full".
[[nodiscard]] std::string FileErrorText(std::string_view action, const std::filesystem::path& path, int error);

} // namespace xol
