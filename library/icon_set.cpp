/*
 * Reads and writes icon set files, JSON that is either a bare list of templates or an object with
 * "name", "description", the group option keys and a "templates" list. ReadIconSet opens a path,
 * refuses anything but a regular file within kSetFileLimit, and hands the text to ParseIconSet.
 * ParseIconSet checks size and nesting before parsing, reads the object's own keys through
 * ReadGroupKeys, and reads each template through ReadEntry and ReadEntryOptions, refusing two
 * entries that write one path. Each refusal returns an IconSet holding only the error, prefixed by
 * the origin, while adjusted names only add warnings. WriteIconSet goes the other way: one key per
 * line, one template per line, defaults left out.
 */
#include "library/icon_set.h"

#include "core/file_error.h"
#include "core/text.h"
#include "library/editor_rules.h"
#include "library/image_format.h"
#include "library/json_depth.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace xol {

namespace {

using nlohmann::json;

// The keys an entry reads itself; ReadEntryOptions skips these and hands every other key to the
// template options.
constexpr std::string_view kEntryKeys[] = {"name", "format", "width", "height", "fit", "mode", "folder"};

// The option keys of an entry through the options module (JSON values in their text form);
// any key that is neither an entry key nor an option key is refused.
std::string ReadEntryOptions(const json& item, TemplateOptions& options) {
    // Each value becomes the text a flag would carry. Strings stay as they are, booleans and
    // numbers are dumped (24 → "24"), and arrays are joined by commas with string elements
    // unquoted (["a", 2] → "a,2"). An empty array becomes "[]".
    for (const auto& [key, value] : item.items()) {
        if (std::find(std::begin(kEntryKeys), std::end(kEntryKeys), key) != std::end(kEntryKeys)) continue;
        if (!FindTemplateOption(key)) {
            std::string known;
            // The refusal names the entry keys first, then the keys OptionKeys gives, all
            // separated by ", ".
            for (const auto k : kEntryKeys) known += std::string(known.empty() ? "" : ", ") + std::string(k);
            for (const auto k : OptionKeys()) known += ", " + std::string(k);
            return "has an unknown key \"" + ShortText(key) + "\" (keys: " + known + ")";
        }
        std::string text;
        if (value.is_string()) {
            text = value.get<std::string>();
        } else if (value.is_boolean() || value.is_number()) {
            text = value.dump();
        } else if (value.is_array()) {
            for (const auto& element : value) text += (text.empty() ? "" : ",") + (element.is_string() ? element.get<std::string>() : element.dump());
            if (value.empty()) text = "[]";
        } else {
            text = value.dump();
        }
        // The first refused option ends the walk; earlier options stay set in `options`, but the
        // caller drops the whole set on any refusal.
        if (const auto error = SetOption(options, key, text)) return error->text;
    }
    return {};
}

// Why an entry is refused, or empty.
std::string ReadEntry(const json& item, IconSetEntry& entry, std::vector<std::string>& warnings) {
    if (!item.is_object()) return "is not an object";
    // A missing optional key leaves `out` at the default its caller preset; a present key must be
    // a string whatever it is for.
    const auto text = [&](const char* key, std::string& out, bool required) -> std::string {
        const auto it = item.find(key);
        if (it == item.end()) return required ? std::string("has no \"") + key + "\"" : std::string();
        if (!it->is_string()) return std::string("\"") + key + "\" is not a string";
        out = it->get<std::string>();
        return {};
    };
    // Only JSON integers from 1 to 65535 pass: 0, 70000, 1.5 and "16" are all refused.
    const auto side = [&](const char* key, std::uint16_t& out) -> std::string {
        const auto it = item.find(key);
        if (it == item.end()) return std::string("has no \"") + key + "\"";
        if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 65535)
            return std::string("\"") + key + "\" is not a whole number from 1 to 65535";
        out = static_cast<std::uint16_t>(it->get<long long>());
        return {};
    };

    // The optional keys' defaults are set here, so an entry without "fit" or "mode" resizes and
    // pads.
    std::string name, format, fit = "resize", mode = "pad", folder;
    // Every lookup in the list runs before the loop, so width and height are written into the
    // entry even when an earlier key fails. The reason returned is the first in list order: name,
    // format, fit, mode, folder, width, height.
    for (auto why : {text("name", name, true), text("format", format, true), text("fit", fit, false),
                     text("mode", mode, false), text("folder", folder, false),
                     side("width", entry.width), side("height", entry.height)}) {
        if (!why.empty()) return why;
    }
    // Options are read before the format is checked, so an unknown option key is reported ahead of
    // an unknown format.
    if (auto why = ReadEntryOptions(item, entry.options); !why.empty()) return why;
    const auto parsedFormat = ImageFormatFromName(format);
    if (!parsedFormat) {
        std::string choices;
        // The choices are the format rows' names joined by '|'.
        for (const auto& row : ImageFormatRows()) choices += (choices.empty() ? "" : "|") + std::string(row.name);
        return "unknown format " + QuotedValue(format) + " (choose " + choices + ")";
    }
    entry.imageFormat = static_cast<std::uint8_t>(*parsedFormat);
    if (fit == "resize") entry.resizeMode = true;
    else if (fit == "none") entry.resizeMode = false;
    else return "\"fit\" is " + QuotedValue(fit) + " (choose resize|none)";
    if (mode == "pad") entry.outSideMode = true;
    else if (mode == "crop") entry.outSideMode = false;
    else return "\"mode\" is " + QuotedValue(mode) + " (choose pad|crop)";

    // "favicon.ico" for an ico entry: the extension is added back when the file is written.
    const std::string extension = "." + std::string(FormatRow(entry.imageFormat).name);
    // The extension is dropped case-insensitively, and only from a name longer than it: for an ico
    // entry, "Favicon.ICO" becomes "Favicon", while ".ico" alone stays as it is.
    if (name.size() > extension.size()) {
        std::string tail = name.substr(name.size() - extension.size());
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == extension) name.resize(name.size() - extension.size());
    }
    // CheckName either refuses the name or returns a usable one; an adjusted name is kept and
    // reported as a warning rather than refused.
    const NameCheck checkedName = CheckName(name, NameKind::Template);
    if (!checkedName.error.empty()) return checkedName.error;
    if (checkedName.adjusted)
        warnings.push_back("name " + QuotedValue(name) + " adjusted to " + QuotedValue(ToUtf8(checkedName.name)) + " (" +
                           Adjustments(checkedName) + ")");
    entry.name = checkedName.name;

    // The size is checked after the name, so a bad name is reported first.
    if (auto why = CheckTemplateSize(entry.imageFormat, entry.width, entry.height); !why.empty()) return why;

    std::size_t start = 0;
    // `start` steps past each '/'. The `<=` lets the last part be read: "a/b" gives "a" (start 2),
    // then "b" (end 3, start 4), and the loop stops.
    while (!folder.empty() && start <= folder.size()) {
        const std::size_t end = std::min(folder.find('/', start), folder.size());
        const std::string part = folder.substr(start, end - start);
        start = end + 1;
        // Empty parts are skipped rather than refused, so "a//b/" yields the folders a and b.
        if (part.empty()) continue; // "a//b", a leading or trailing slash
        const NameCheck checkedFolder = CheckName(part, NameKind::Folder);
        if (!checkedFolder.error.empty()) return checkedFolder.error;
        if (checkedFolder.adjusted)
            warnings.push_back("folder " + QuotedValue(part) + " adjusted to " + QuotedValue(ToUtf8(checkedFolder.name)) + " (" +
                               Adjustments(checkedFolder) + ")");
        entry.folders.push_back(checkedFolder.name);
        // Depth is tested after the push, so exactly kMaxFolderDepth parts pass and one more is
        // refused.
        if (entry.folders.size() > kMaxFolderDepth)
            return "\"folder\" " + QuotedValue(folder) + " nests deeper than " + std::to_string(kMaxFolderDepth) + " folders";
    }
    return {};
}

// These are the keys named first in an unknown-key refusal; "comment" is both a set key and a
// group option.
constexpr std::string_view kSetKeys[] = {"name", "description", "comment", "templates"};

// The object form's own keys and the group options; why the object is refused, or empty.
std::string ReadGroupKeys(const json& document, IconSet& set) {
    const auto templates = document.find("templates");
    // The "templates" list is required before any other key is looked at.
    if (templates == document.end() || !templates->is_array()) return "an icon set is a JSON list of templates, or an object with a \"templates\" list";
    for (const auto& [key, value] : document.items()) {
        if (key == "templates") continue;
        // "name" and "description" are only type-checked in the loop; they are applied after it,
        // once every group key has been accepted.
        if (key == "name" || key == "description") {
            if (!value.is_string()) return "\"" + key + "\" is not a string";
            continue;
        }
        const auto groupKeys = GroupOptionKeys();
        if (std::find(groupKeys.begin(), groupKeys.end(), key) == groupKeys.end()) {
            std::string known;
            for (const auto k : kSetKeys) known += std::string(known.empty() ? "" : ", ") + std::string(k);
            for (const auto k : groupKeys)
                if (k != "comment") known += ", " + std::string(k);
            return "has an unknown key \"" + ShortText(key) + "\" (keys: " + known + ")";
        }
        std::string text;
        if (value.is_string()) {
            text = value.get<std::string>();
        } else if (value.is_array()) {
            // A comment may be a list of lines; the companions a list of names.
            const std::string separator = key == "comment" ? "\n" : ",";
            bool first = true;
            for (const auto& element : value) {
                if (!element.is_string()) return "\"" + key + "\" lists something that is not a string";
                text += (first ? "" : separator) + element.get<std::string>();
                first = false;
            }
        } else if (value.is_boolean() || value.is_number_integer()) {
            text = value.dump(); // "complete": false, "smallThreshold": 24
        } else {
            // Floating-point numbers, null and objects reach this refusal.
            return "\"" + key + "\" is not a string or a list of strings";
        }
        // SetGroupOption parses the text into set.group, and its first refusal ends the read.
        if (const auto error = SetGroupOption(set.group, key, text)) return error->text;
    }
    if (const auto it = document.find("name"); it != document.end()) {
        // The loop has already confirmed this is a string.
        const std::string name = it->get<std::string>();
        const NameCheck checked = CheckName(name, NameKind::Group);
        if (!checked.error.empty()) return checked.error;
        if (checked.adjusted)
            set.warnings.push_back("name " + QuotedValue(name) + " adjusted to " + QuotedValue(ToUtf8(checked.name)) + " (" +
                                   Adjustments(checked) + ")");
        set.name = checked.name;
    }
    // The description takes no name check and is stored as given.
    if (const auto it = document.find("description"); it != document.end()) set.description = FromUtf8(it->get<std::string>());
    return {};
}

// The group options as JSON values (companions as a list), defaults left out.
void WriteGroupKeys(json& object, const GroupOptions& options) {
    // A plain json object keeps its keys sorted, not in row order, so WriteIconSet reads them back
    // in GroupOptionKeys order.
    ForEachChangedGroupOption(options, [&object](std::string_view key, const json& value) { object[std::string(key)] = value; });
}

// One template as the set file writes it: the entry keys, then the options that differ from
// their defaults, each in its fixed order.
nlohmann::ordered_json EntryObject(const IconSetEntry& entry) {
    // ordered_json keeps insertion order, so the entry keys come out before the options.
    nlohmann::ordered_json object;
    object["name"] = ToUtf8(entry.name);
    object["format"] = std::string(FormatRow(entry.imageFormat).name);
    // Width and height are always written; "fit" and "mode" only when they differ from resize and
    // pad.
    object["width"] = entry.width;
    object["height"] = entry.height;
    if (!entry.resizeMode) object["fit"] = "none";
    if (!entry.outSideMode) object["mode"] = "crop";
    if (!entry.folders.empty()) {
        std::u16string folder;
        // The folders are joined with '/', the form ReadEntry splits again.
        for (const auto& part : entry.folders) folder += (folder.empty() ? u"" : u"/") + part;
        object["folder"] = ToUtf8(folder);
    }
    // Only options that differ from their defaults are added, after the entry keys.
    ForEachChangedOption(entry.options, [&object](std::string_view key, const json& value) { object[std::string(key)] = value; });
    return object;
}

// A value on one line with a space after every colon and comma: {"a": 1, "b": [2, 3]}.
template <class Json>
std::string Inline(const Json& value) {
    if (value.is_object()) {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, element] : value.items()) {
            // Keys are quoted by dumping them as JSON strings, so quotes and control characters in
            // them are escaped.
            text += (first ? "" : ", ") + json(key).dump() + ": " + Inline(element);
            first = false;
        }
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        bool first = true;
        for (const auto& element : value) {
            text += (first ? "" : ", ") + Inline(element);
            first = false;
        }
        return text + "]";
    }
    // Scalars use the parser's own compact dump.
    return value.dump();
}

} // namespace

IconSet ParseIconSet(const std::string& text, const std::string& origin) {
    IconSet set;
    // The same bound as ReadIconSet, applied to text passed in directly. The MiB figure in the
    // message is rounded down.
    if (text.size() > kSetFileLimit) {
        set.error = origin + ": larger than " + std::to_string(kSetFileLimit / (1024 * 1024)) + " MiB (" +
                    std::to_string(text.size()) + " bytes); a set file lists templates in a few KiB";
        return set;
    }
    // Checked before parsing: a hostile nesting would cost stack in the parser and in every walk.
    if (JsonNestedTooDeep(text)) {
        set.error = origin + ": lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return set;
    }
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& error) {
        // The parser's text quotes what it read last, which may be the whole file.
        set.error = origin + ": not valid JSON (" + ShortText(error.what()) + ")";
        return set;
    }
    const json* templates = &document;
    if (document.is_object()) {
        // The set is reset so that group options and warnings read before the refusal do not
        // survive alongside the error.
        if (auto why = ReadGroupKeys(document, set); !why.empty()) {
            set = IconSet{};
            set.error = origin + ": " + why;
            return set;
        }
        // ReadGroupKeys has already confirmed this key exists and holds an array.
        templates = &document["templates"];
    } else if (!document.is_array()) {
        set.error = origin + ": an icon set is a JSON list of templates, or an object with a \"templates\" list";
        return set;
    }
    // A file that parses but lists no template is refused, whether as an empty list or an empty
    // "templates".
    if (templates->empty()) {
        set = IconSet{};
        set.error = origin + ": the icon set lists no template";
        return set;
    }
    // targets[j] is the output path of set.entries[j]; the two grow together.
    std::vector<std::u16string> targets; // relative output path of each accepted entry
    for (std::size_t i = 0; i < templates->size(); ++i) {
        const json& item = (*templates)[i];
        IconSetEntry entry;
        if (auto why = ReadEntry(item, entry, set.warnings); !why.empty()) {
            std::string label = "entry " + std::to_string(i + 1);
            // The label uses the 1-based position plus the entry's name when it is readable, so
            // the message points at a findable entry.
            if (item.is_object() && item.contains("name") && item["name"].is_string())
                label += " (" + QuotedValue(item["name"].get<std::string>()) + ")";
            set = IconSet{};
            set.error = origin + ": " + label + " " + why;
            return set;
        }
        // Two entries naming one file would be written by two tasks at once.
        std::u16string target;
        // An entry named "icon" in folder "a/b" targets "a/b/icon." followed by its format's name.
        for (const auto& part : entry.folders) target += part + u'/';
        target += entry.name + u'.' + FromUtf8(FormatRow(entry.imageFormat).name);
        // Each new target is compared exactly, and so case-sensitively, against every earlier one.
        for (std::size_t j = 0; j < set.entries.size(); ++j) {
            if (targets[j] == target) {
                const std::string error = origin + ": entries " + std::to_string(j + 1) + " and " +
                                          std::to_string(i + 1) + " both write '" + ToUtf8(target) + "'";
                set = IconSet{};
                set.error = error;
                return set;
            }
        }
        targets.push_back(std::move(target));
        set.entries.push_back(std::move(entry));
    }
    return set;
}

// Each value line ends in ",\n"; this is valid JSON only because "templates" always comes last.
std::string WriteIconSet(const IconSet& set) {
    std::string text = "{\n";
    const auto line = [&](std::string_view key, const json& value) {
        text += "  " + json(key).dump() + ": " + Inline(value) + ",\n";
    };
    if (!set.name.empty()) line("name", ToUtf8(set.name));
    if (!set.description.empty()) line("description", ToUtf8(set.description));
    if (!set.group.comment.empty()) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        // The comment is split at '\n', so a trailing newline gives an empty last line: "a\n" is
        // written as ["a", ""], which reads back as "a\n".
        while (start <= set.group.comment.size()) {
            const std::size_t end = std::min(set.group.comment.find('\n', start), set.group.comment.size());
            lines.push_back(set.group.comment.substr(start, end - start));
            start = end + 1;
        }
        // A one-line comment is written as a plain string, and only a longer one as a list.
        if (lines.size() == 1) {
            line("comment", lines.front());
        } else {
            text += "  \"comment\": [\n";
            for (std::size_t i = 0; i < lines.size(); ++i)
                text += "    " + json(lines[i]).dump() + (i + 1 < lines.size() ? ",\n" : "\n");
            text += "  ],\n";
        }
    }
    json groupOptions = json::object();
    WriteGroupKeys(groupOptions, set.group);
    for (const auto key : GroupOptionKeys())
        if (key != "comment" && groupOptions.contains(key)) line(key, groupOptions[std::string(key)]);
    text += "  \"templates\": [\n";
    // Each template takes one inline line, with a comma after every entry except the last.
    for (std::size_t i = 0; i < set.entries.size(); ++i)
        text += "    " + Inline(EntryObject(set.entries[i])) + (i + 1 < set.entries.size() ? ",\n" : "\n");
    text += "  ]\n}\n";
    return text;
}

IconSet ReadIconSet(const std::string& path) {
    IconSet set;
    // Opened without waiting (a pipe would block until someone writes), then checked: only a
    // regular file of a set file's size is read, never a device such as /dev/zero.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        set.error = FileErrorText("cannot read icon set", path, errno);
        return set;
    }
    struct stat status {};
    std::string text;
    // A failed fstat and a non-regular file (pipe, device, directory) get the same refusal.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        set.error = "cannot read icon set '" + path + "': it is not a regular file";
    } else if (static_cast<std::uint64_t>(status.st_size) > kSetFileLimit) {
        set.error = "icon set '" + path + "' is larger than " + std::to_string(kSetFileLimit / (1024 * 1024)) + " MiB (" +
                    std::to_string(status.st_size) + " bytes); a set file lists templates in a few KiB";
    } else {
        // At most one byte more than the bound: a file that grows meanwhile is still refused.
        text.resize(kSetFileLimit + 1);
        std::size_t got = 0;
        // Reads repeat until the buffer is full or end of file, and an interrupted read is
        // retried.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                set.error = FileErrorText("cannot read icon set", path, errno);
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        // The text is trimmed to the bytes read; a file that grew past the limit keeps
        // kSetFileLimit + 1 bytes, so ParseIconSet's size check refuses it.
        text.resize(got);
    }
    ::close(fd);
    // The descriptor is already closed here; a read error discards whatever text had been read.
    if (!set.error.empty()) return set;
    // The path serves as the origin that prefixes every parse error.
    return ParseIconSet(text, path);
}

} // namespace xol
