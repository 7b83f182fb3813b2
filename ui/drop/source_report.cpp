#include "ui/drop/source_report.h"

#include "core/text.h"

#include <string>

namespace xol::ui {

namespace {
constexpr std::uint8_t kFileTypeIcon = 4; // EngineSourceKind::FileTypeIcon

std::u16string Upper(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}
} // namespace

SourceReport ReportSource(const std::u16string& path, const xol::PreviewResult& result, bool shown) {
    SourceReport report;
    const auto slash = path.find_last_of(u'/');
    report.fileName = slash == std::u16string::npos ? path : path.substr(slash + 1);
    report.reason = result.message;
    if (!shown) {
        report.kind = SourceReport::Kind::Failed;
        if (report.reason.empty()) report.reason = u"anErrorOccurred";
        return report;
    }
    // a file no decoder claims (a text) shows its icon without a word; one that looked like a
    // picture and could not be read says so
    report.kind = result.sourceKind == kFileTypeIcon && !result.message.empty() ? SourceReport::Kind::FileTypeIcon
                                                                               : SourceReport::Kind::Picture;
    const auto dot = report.fileName.find_last_of(u'.');
    const std::u16string format = dot == std::u16string::npos || dot == 0 ? std::u16string() : Upper(report.fileName.substr(dot + 1));
    report.info = report.fileName;
    if (result.sourceWidth && result.sourceHeight)
        report.info += u" \u00B7 " + xol::FromUtf8(std::to_string(result.sourceWidth)) + u" \u00D7 " +
                       xol::FromUtf8(std::to_string(result.sourceHeight));
    if (!format.empty()) report.info += u" \u00B7 " + format;
    return report;
}

} // namespace xol::ui
