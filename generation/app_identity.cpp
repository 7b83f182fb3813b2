/*
 * Derives an app's display name and its file-safe identifier from the group's options, falling
 * back to the group's name or to the source file's stem. It then writes the identifier into
 * template names and into the SVG copy path. FileStem and Replaced are helpers for these steps,
 * and no state is kept between calls.
 */
#include "generation/app_identity.h"

#include "core/text.h"

#include <cctype>

namespace xol {
namespace {

// The file name without its folder and its last extension ("/a/logo.svg" → "logo").
std::u16string FileStem(const std::u16string& path) {
    const auto slash = path.find_last_of(u"/\\");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind(u'.');
    // dot > 0 keeps a hidden name such as ".profile" whole instead of leaving it empty.
    if (dot != std::u16string::npos && dot > 0) name.resize(dot);
    return name;
}

template <class Text>
Text Replaced(Text text, std::basic_string_view<typename Text::value_type> placeholder, const Text& value) {
    // The search resumes after the inserted value, so a value that itself contains the placeholder
    // is not replaced again and the loop ends.
    for (auto at = text.find(placeholder); at != Text::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

std::string IdentifierFromName(std::string_view name) {
    std::string id;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && (std::isalnum(byte) || c == '_' || c == '-' || c == '.')) {
            // Leading dots and runs of dots are dropped: "..a..b" becomes "a.b", and whitespace
            // runs give one '-' ("Demo  App" → "Demo-App").
            if (c == '.' && (id.empty() || id.back() == '.')) continue;
            id += c;
        } else if (std::isspace(byte) && !id.empty() && id.back() != '-') {
            id += '-';
        }
    }
    while (!id.empty() && (id.back() == '.' || id.back() == '-')) id.pop_back();
    while (!id.empty() && id.front() == '-') id.erase(id.begin());
    return id.empty() ? std::string("app") : id;
}

AppIdentity ResolveAppIdentity(const GroupOptions& options, const std::optional<std::u16string>& groupName,
                               const std::u16string& sourcePath) {
    // A group name that is present but empty still wins over the file stem; the fallback then
    // becomes "app".
    std::string fallback = ToUtf8(groupName ? *groupName : FileStem(sourcePath));
    if (fallback.empty()) fallback = "app";
    AppIdentity identity;
    identity.name = options.appName.empty() ? fallback : options.appName;
    identity.id = options.appId.empty() ? IdentifierFromName(fallback) : options.appId;
    return identity;
}

void PutAppId(TemplateList& list, const std::string& appId) {
    const std::u16string id = FromUtf8(appId);
    for (auto& item : list.items) item.name = Replaced(std::move(item.name), kAppIdPlaceholder, id);
    list.groupOptions.svgCopy = Replaced(std::move(list.groupOptions.svgCopy), std::string_view("{appId}"), appId);
}

} // namespace xol
