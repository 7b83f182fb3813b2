/*
 * Parses an icon set from JSON text: ReadIconSet loads the file's bytes and hands them to
 * ParseIconSet, which requires a non-empty top-level array and passes each element to ReadEntry.
 * ReadEntry checks the fixed entry keys, sends every other key through ReadEntryOptions to the
 * options module, then cleans the name and folder parts and checks the size for the format. The
 * first refused entry, or two entries that write the same relative file, clears the entries and
 * sets one error naming the origin and the entry's 1-based number. Name and folder adjustments are
 * gathered as warnings on the set and do not stop parsing.
 */
#include "cli/icon_set.h"

#include "cli/editor_rules.h"
#include "cli/value_parsers.h"
#include "core/text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace xol::cli {

namespace {

using nlohmann::json;

// The keys ReadEntry reads itself; ReadEntryOptions skips them and lists them first in its
// unknown-key message.
constexpr std::string_view kEntryKeys[] = {"name", "format", "width", "height", "fit", "mode", "folder"};

// The option keys of an entry through the options module (JSON values in their text form);
// any key that is neither an entry key nor an option key is refused.
std::string ReadEntryOptions(const json& item, TemplateOptions& options) {
    // Returns at the first unknown key or the first value SetOption refuses, so keys after it are
    // not checked.
    for (const auto& [key, value] : item.items()) {
        if (std::find(std::begin(kEntryKeys), std::end(kEntryKeys), key) != std::end(kEntryKeys)) continue;
        const auto keys = OptionKeys();
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            std::string known;
            // The message lists the entry keys, then the option keys, separated by ", ".
            for (const auto k : kEntryKeys) known += std::string(known.empty() ? "" : ", ") + std::string(k);
            for (const auto k : keys) known += ", " + std::string(k);
            return "has an unknown key \"" + key + "\" (keys: " + known + ")";
        }
        std::string text;
        // SetOption takes text, so each JSON value is turned into the form a flag would give: a
        // string as is, a boolean or number dumped (true → "true", 16 → "16"), and an array joined
        // by commas with strings unquoted ([16, 32] or ["16", "32"] → "16,32").
        if (value.is_string()) {
            text = value.get<std::string>();
        } else if (value.is_boolean() || value.is_number()) {
            text = value.dump();
        } else if (value.is_array()) {
            for (const auto& element : value) text += (text.empty() ? "" : ",") + (element.is_string() ? element.get<std::string>() : element.dump());
            // An empty array would leave the text empty; "[]" keeps it apart from an empty string.
            if (value.empty()) text = "[]";
        } else {
            text = value.dump();
        }
        if (const auto error = SetOption(options, key, text)) return error->text;
    }
    return {};
}

// Why an entry is refused, or empty.
std::string ReadEntry(const json& item, IconSetEntry& entry, std::vector<std::string>& warnings) {
    // Returns the first reason the entry is refused; `entry` may be partly filled on refusal and
    // is then discarded by the caller.
    if (!item.is_object()) return "is not an object";
    // A missing optional key leaves `out` at the default set before the checks.
    const auto text = [&](const char* key, std::string& out, bool required) -> std::string {
        const auto it = item.find(key);
        if (it == item.end()) return required ? std::string("has no \"") + key + "\"" : std::string();
        if (!it->is_string()) return std::string("\"") + key + "\" is not a string";
        out = it->get<std::string>();
        return {};
    };
    // Width and height are required; the accepted range fits std::uint16_t exactly, and a
    // non-integer such as 16.5 is refused.
    const auto side = [&](const char* key, std::uint16_t& out) -> std::string {
        const auto it = item.find(key);
        if (it == item.end()) return std::string("has no \"") + key + "\"";
        if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 65535)
            return std::string("\"") + key + "\" is not a whole number from 1 to 65535";
        out = static_cast<std::uint16_t>(it->get<long long>());
        return {};
    };

    std::string name, format, fit = "resize", mode = "pad", folder;
    // Every check in the braced list runs before the loop, in list order, and the loop returns the
    // first non-empty reason: name, format, fit, mode, folder, width, height.
    for (auto why : {text("name", name, true), text("format", format, true), text("fit", fit, false),
                     text("mode", mode, false), text("folder", folder, false),
                     side("width", entry.width), side("height", entry.height)}) {
        if (!why.empty()) return why;
    }
    // The options are read before the format is parsed, so an unknown key is reported ahead of a
    // bad format.
    if (auto why = ReadEntryOptions(item, entry.options); !why.empty()) return why;
    const auto parsedFormat = ParseImageFormat(format);
    if (!parsedFormat) return parsedFormat.error;
    entry.imageFormat = *parsedFormat.value;
    // Anything other than the two listed words is refused with the accepted choices.
    if (fit == "resize") entry.resizeMode = true;
    else if (fit == "none") entry.resizeMode = false;
    else return "\"fit\" is '" + fit + "' (choose resize|none)";
    if (mode == "pad") entry.outSideMode = true;
    else if (mode == "crop") entry.outSideMode = false;
    else return "\"mode\" is '" + mode + "' (choose pad|crop)";

    // "favicon.ico" for an ico entry: the extension is added back when the file is written.
    const std::string extension = "." + std::string(ImageFormatName(entry.imageFormat));
    // The extension is cut only when the name is longer than it, and the tail is lowercased first,
    // so "Favicon.ICO" of an ico entry becomes "Favicon", while a name that is exactly ".ico"
    // stays unchanged.
    if (name.size() > extension.size()) {
        std::string tail = name.substr(name.size() - extension.size());
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == extension) name.resize(name.size() - extension.size());
    }
    // CheckName either refuses the name or may adjust it; an adjustment is kept with a warning
    // that quotes the name after any extension was cut.
    const NameCheck checkedName = CheckName(name, NameKind::Template);
    if (!checkedName.error.empty()) return checkedName.error;
    if (checkedName.adjusted)
        warnings.push_back("name '" + name + "' adjusted to '" + ToUtf8(checkedName.name) + "' (" + Adjustments(checkedName) + ")");
    entry.name = checkedName.name;

    // Checked after the format is known, because the size rule is given per format.
    if (auto why = CheckTemplateSize(entry.imageFormat, entry.width, entry.height); !why.empty()) return why;

    // Splits "folder" on '/': the loop runs while start <= size so the part after the last slash
    // is read, and "a//b/" gives the folders a, b.
    std::size_t start = 0;
    while (!folder.empty() && start <= folder.size()) {
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        const std::string part = folder.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue; // "a//b", a leading or trailing slash
        const NameCheck checkedFolder = CheckName(part, NameKind::Folder);
        if (!checkedFolder.error.empty()) return checkedFolder.error;
        if (checkedFolder.adjusted)
            warnings.push_back("folder '" + part + "' adjusted to '" + ToUtf8(checkedFolder.name) + "' (" +
                               Adjustments(checkedFolder) + ")");
        entry.folders.push_back(checkedFolder.name);
    }
    return {};
}

} // namespace

IconSet ParseIconSet(const std::string& text, const std::string& origin) {
    IconSet set;
    json document;
    try {
        // The parser's own message is kept in parentheses after the origin.
        document = json::parse(text);
    } catch (const json::exception& error) {
        set.error = origin + ": not valid JSON (" + error.what() + ")";
        return set;
    }
    if (!document.is_array()) {
        set.error = origin + ": an icon set is a JSON list of templates";
        return set;
    }
    if (document.empty()) {
        set.error = origin + ": the icon set lists no template";
        return set;
    }
    // Kept index for index with set.entries, so targets[j] is the file that entry j writes.
    std::vector<std::u16string> targets; // relative output path of each accepted entry
    for (std::size_t i = 0; i < document.size(); ++i) {
        IconSetEntry entry;
        // Warnings pushed by ReadEntry before a refusal stay in set.warnings.
        if (auto why = ReadEntry(document[i], entry, set.warnings); !why.empty()) {
            // Entries are numbered from 1; the name is added only when it is a string, since the
            // entry may be refused for a bad name.
            std::string label = "entry " + std::to_string(i + 1);
            if (document[i].is_object() && document[i].contains("name") && document[i]["name"].is_string())
                label += " ('" + document[i]["name"].get<std::string>() + "')";
            set.entries.clear();
            set.error = origin + ": " + label + " " + why;
            return set;
        }
        // Two entries naming one file would be written by two tasks at once.
        std::u16string target;
        // Folders top first, each followed by '/', then name.ext: folders {"web"}, name "icon",
        // format png → "web/icon.png".
        for (const auto& part : entry.folders) target += part + u'/';
        target += entry.name + u'.' + FromUtf8(ImageFormatName(entry.imageFormat));
        // Compared against every earlier accepted entry; the message names both entries by their
        // 1-based numbers.
        for (std::size_t j = 0; j < set.entries.size(); ++j) {
            if (targets[j] == target) {
                set.entries.clear();
                set.error = origin + ": entries " + std::to_string(j + 1) + " and " + std::to_string(i + 1) +
                            " both write '" + ToUtf8(target) + "'";
                return set;
            }
        }
        targets.push_back(std::move(target));
        set.entries.push_back(std::move(entry));
    }
    return set;
}

IconSet ReadIconSet(const std::string& path) {
    // Binary mode hands the bytes to the parser unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        IconSet set;
        // This message carries no origin prefix; ParseIconSet adds the path itself to its own
        // messages.
        set.error = "cannot read icon set '" + path + "'";
        return set;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return ParseIconSet(content.str(), path);
}

} // namespace xol::cli
