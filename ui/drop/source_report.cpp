#include "ui/drop/source_report.h"

#include "core/text.h"
#include "engine/engine_api/xol_engine.h"

#include <string>

namespace xol::ui {

namespace {

// The message key naming each kind of source the engine reads.
const char* KindKey(std::uint8_t sourceKind) {
    // Raster, None and any value outside the listed kinds all fall through to the raster key.
    switch (static_cast<EngineSourceKind>(sourceKind)) {
    case EngineSourceKind::Vector: return "sourceVector";
    case EngineSourceKind::CoverArt: return "sourceCoverArt";
    case EngineSourceKind::ProgramResources: return "sourceProgramIcon";
    case EngineSourceKind::FileTypeIcon: return "sourceFileIcon";
    case EngineSourceKind::Raster:
    case EngineSourceKind::None: break;
    }
    return "sourceRaster";
}

std::u16string Number(std::uint16_t n) { return xol::FromUtf8(std::to_string(n)); }

constexpr std::u16string_view kDot = u" \u00B7 ";

} // namespace

bool IsMessageKey(std::u16string_view text) {
    // "sourceTooSmall" passes, while "Bad file", "9x" or an empty text fail, so the engine's own
    // sentences are shown unchanged.
    if (text.empty() || text[0] < u'a' || text[0] > u'z') return false;
    for (const char16_t c : text)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return false;
    return true;
}

SourceReport ReportSource(const std::u16string& path, const xol::PreviewResult& result, bool shown, bool looksLikePicture) {
    SourceReport report;
    const auto slash = path.find_last_of(u'/');
    // A path without "/" is its own file name.
    report.fileName = slash == std::u16string::npos ? path : path.substr(slash + 1);
    report.reason = result.message;
    if (!shown) {
        report.kind = SourceReport::Kind::Refused;
        // A refusal always carries a reason; without the engine's words it falls back to a generic
        // message key.
        if (report.reason.empty()) report.reason = u"anErrorOccurred";
        return report;
    }
    const bool fileIcon = result.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon);
    report.kindKey = KindKey(result.sourceKind);
    if (fileIcon) {
        // a file no decoder claims (a text) shows its icon without a word; one that should have
        // been a picture says why it could not be read
        report.kind = looksLikePicture ? SourceReport::Kind::StandIn : SourceReport::Kind::FileIcon;
        if (report.kind == SourceReport::Kind::StandIn && report.reason.empty()) report.reason = u"sourceNotAPicture";
        if (report.kind == SourceReport::Kind::FileIcon) report.reason.clear();
        return report; // the icon's size is not the file's
    }
    report.kind = SourceReport::Kind::Picture;
    report.reason.clear();
    // The file's own size wins over the decoded source's. With ownWidth 0, sourceWidth 48,
    // ownHeight 0 and sourceHeight 48 the size is "48 × 48"; a zero on either side leaves it
    // empty.
    const std::uint16_t width = result.ownWidth ? result.ownWidth : result.sourceWidth;
    const std::uint16_t height = result.ownHeight ? result.ownHeight : result.sourceHeight;
    if (width && height) report.size = Number(width) + u" \u00D7 " + Number(height);
    return report;
}

std::u16string SourceReport::Details(const xol::Translator& texts) const {
    if (kind == Kind::None || kind == Kind::Refused) return {};
    std::u16string text = size;
    // The dot only goes between size and kind: "48 × 48 · Vector", or just the kind name when the
    // size is empty.
    if (!kindKey.empty()) text += (text.empty() ? u"" : std::u16string(kDot)) + texts.Text(kindKey);
    return text;
}

std::u16string SourceReport::ReasonText(const xol::Translator& texts) const {
    if (reason.empty()) return {};
    return IsMessageKey(reason) ? texts.Text(xol::ToUtf8(reason)) : reason;
}

std::u16string SourceReport::Line(const xol::Translator& texts) const {
    if (kind == Kind::None) return {};
    std::u16string line = fileName;
    const std::u16string details = Details(texts);
    if (!details.empty()) line += std::u16string(kDot) + details;
    // For Refused, Details is empty, so the line reads "name · reason"; a StandIn shows its kind
    // between the name and the reason.
    if (Refusal()) line += std::u16string(kDot) + ReasonText(texts);
    return line;
}

} // namespace xol::ui
