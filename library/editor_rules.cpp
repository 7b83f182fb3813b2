/*
 * Checks names, folder depth and template sizes that reach the library from outside an editor.
 * Each check returns an English refusal, or an empty result when the input is accepted. CheckName
 * cleans the typed UTF-8 name with cleanName under its kind's limit and records what the cleaning
 * changed. Adjustments turns those flags into readable clauses. Template sides must lie between
 * kSmallestSide and the editor maximum in the format's row.
 */
#include "library/editor_rules.h"

#include "core/clean_name.h"
#include "core/text.h"
#include "library/image_format.h"

#include <limits>

namespace xol {

NameCheck CheckName(std::string_view typed, NameKind kind) {
    NameCheck check;
    // Only templates take kImageNameLimit; groups and folders share kGroupNameLimit.
    const std::uint8_t limit = kind == NameKind::Template ? kImageNameLimit : kGroupNameLimit;
    const std::u16string original = FromUtf8(typed);
    check.name = cleanName(original, true, limit, &check.removedInvalid);
    check.adjusted = check.name != original;
    check.limit = limit;
    // The name is cleaned a second time under the widest uint8 limit (255) to see whether the
    // kind's limit alone cut it. For example, a name that is 30 characters once cleaned, with a
    // limit of 25, sets shortened.
    check.shortened = cleanName(original, true, std::numeric_limits<std::uint8_t>::max()).size() > limit;
    const char* what = kind == NameKind::Group ? "group" : kind == NameKind::Folder ? "folder" : "template";
    // Dots alone ("." or "..") name no file: said so, rather than "empty".
    const std::u16string plain = cleanName(original, false, std::numeric_limits<std::uint8_t>::max());
    // The plain form is cleaned with false as its second argument. A name such as ".." whose
    // stored form came out empty, but whose plain form is only dots, gets the file-name message
    // instead of the "empty" one.
    const bool dotsAlone = !plain.empty() && plain.find_first_not_of(u'.') == std::u16string::npos;
    if (check.name.empty() && dotsAlone) {
        check.error = std::string(what) + " name " + QuotedValue(ToUtf8(plain)) + " cannot be used as a file name";
    } else if (check.name.empty()) {
        check.error = std::string(what) + " name " + QuotedValue(typed) + " is empty once cleaned (1 to " +
                      std::to_string(limit) + " characters, none of \\ / : * ? \" < > |, no leading dot)";
    }
    return check;
}

std::string Adjustments(const NameCheck& check) {
    std::string text;
    const auto add = [&text](const std::string& clause) { text += (text.empty() ? "" : "; ") + clause; };
    if (check.removedInvalid) add("characters not allowed in file names removed");
    if (check.shortened) add("cut to " + std::to_string(check.limit) + " characters");
    // The generic clause is added only when no specific clause already explains the change. So a
    // name that was only cut reads "cut to 25 characters" and nothing more.
    if (check.adjusted && text.empty()) add("spaces or control characters removed");
    return text;
}

std::string CheckFolderDepth(std::size_t parentDepth) {
    // Depth 0 is the group itself. With kMaxFolderDepth 32, a parent at depth 31 still takes a
    // child, which lands at depth 32, while a parent at depth 32 refuses one.
    if (parentDepth < kMaxFolderDepth) return {};
    return "folders nest at most " + std::to_string(kMaxFolderDepth) + " deep";
}

std::uint16_t EditorMaxSide(std::uint8_t imageFormat) { return FormatRow(imageFormat).editorMaxSide; }

std::string CheckTemplateSize(std::uint8_t imageFormat, std::uint16_t width, std::uint16_t height) {
    const std::uint16_t largest = EditorMaxSide(imageFormat);
    // An unknown format leaves the name in the message empty; its largest side still comes from
    // EditorMaxSide.
    const std::string format(IsKnownFormat(imageFormat) ? FormatRow(imageFormat).name : std::string_view{});
    const auto side = [&](const char* name, std::uint16_t value) -> std::string {
        if (value < kSmallestSide)
            return std::string(name) + " " + std::to_string(value) + " is below the smallest side " + std::to_string(kSmallestSide);
        if (value > largest)
            return std::string(name) + " " + std::to_string(value) + " is above the largest side " + std::to_string(largest) +
                   " for " + format;
        return {};
    };
    // Width is checked first, and height is looked at only when width passes, so at most one
    // reason is returned.
    if (auto why = side("width", width); !why.empty()) return why;
    return side("height", height);
}

} // namespace xol
