// Program-wide constants, compiled in and read-only. Wide texts are UTF-16.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace xol {

inline constexpr std::u16string_view kProductName = u"XOL\u2022DUDI";
inline constexpr std::string_view kProductNameUtf8 = "XOL\xE2\x80\xA2" "DUDI";
inline constexpr std::u16string_view kDatabaseFileName = u"xolDudi.db";
inline constexpr std::u16string_view kLogFileName = u"log.txt";
inline constexpr std::u16string_view kExportBaseName = u"xolDudi";
inline constexpr std::string_view kProgramVersion = "1.0.1";
inline constexpr std::string_view kExportFormatVersion = "1.0.0";
// Defaults of the vendor addresses; the services read the overriding settings.
inline constexpr std::string_view kWebServiceBaseUrl = "https://xoldudi.app/";
inline constexpr std::string_view kWebSiteHostName = "xoldudi.app";
inline constexpr std::string_view kAnalyticsUrl = "https://analytics.xoldudi.app/matomo.php";
inline constexpr int kAnalyticsSiteNumber = 6;
// User agent of the HTTP client; the bullet is the single Windows-1252 byte 0x95.
inline constexpr std::string_view kUserAgent = "XOL\x95" "DUDI - Linux - (libcurl Client)";
inline constexpr std::uint16_t kHttpConnectLimit = 2100; // milliseconds
inline constexpr std::uint16_t kHttpTotalLimit = 4200;   // milliseconds
inline constexpr char16_t kPathSeparator = u'/';
inline constexpr std::pair<int, int> kMinWindowSize{808, 560};
inline constexpr std::pair<int, int> kDefaultWindowSize{1280, 720};
inline constexpr bool kBuild64 = sizeof(void*) == 8;

struct ColourPair {
    std::string_view from;
    std::string_view to;
};
// Hover transitions: [0] the image drop zone, [1..3] the template editors.
inline constexpr std::array<ColourPair, 4> kHoverColours{{
    {"#FF202020", "#FF262626"},
    {"#0FFFFFFF", "#15FFFFFF"},
    {"#0FFF4141", "#15FF4141"},
    {"#99FFFFFF", "#99FF4141"},
}};

} // namespace xol
