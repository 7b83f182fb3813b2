/*
 * Holds the folder, group and template editors' checks and saves, apart from their windows. Each
 * logic object reads an EditRequest in Open, keeps what the page types in its own fields, and in
 * Validate runs the name check, its own rules and the option modules. ErrorFlags report to the
 * host's errorChanged only when they flip. A save locks the buttons, writes through the host's
 * model and unlocks them. Validate relies on the edit mode and record that Open sets. Toasts,
 * model and callbacks are all optional: a missing callback is skipped and a missing model makes a
 * save fail.
 */
#include "ui/editors/editor_logic.h"

#include "core/clean_name.h"
#include "core/logger.h"
#include "core/random_id.h"
#include "library/editor_rules.h"
#include "library/image_format.h"
#include "library/library_queries.h"
#include "ui/widgets/error_report.h"
#include "ui/views/record_checks.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace xol::ui {
namespace {
// With no toast sink the fault goes unshown, but the caller still returns false.
void ErrorToast(ToastSink* toasts) {
    if (toasts) toasts->ShowToast(ToastLevel::Error, "anErrorOccurred", "", kToastDefaultMs);
}
void WarningToast(ToastSink* toasts, const char* key) {
    if (toasts) toasts->ShowToast(ToastLevel::Warning, "warning", key, kToastDefaultMs);
}
// One generator per thread, drawn on both for a new record's id and for each save's new version
// id.
std::string NewId() {
    thread_local xol::RandomGenerator random;
    return random.NewNodeId();
}
template <class F>
void Call(const F& f, auto&&... args) {
    if (f) f(std::forward<decltype(args)>(args)...);
}
// The name check of every editor, writing back the cleaned name and driving the error look.
bool NameInError(const EditorHost& host, ErrorFlag& flag, const std::u16string& typed, std::uint8_t limit,
                 std::u16string& out) {
    // The cleaned text goes back into the box even when it is in error; the name box (0) is told
    // only when its flag flips.
    const NameCheck check = CheckName(typed, limit, host.toasts.get());
    if (check.cleaned != typed) Call(host.nameAdjusted, check.cleaned);
    out = check.cleaned;
    if (flag.Set(check.error)) Call(host.errorChanged, 0, check.error);
    return check.error;
}
} // namespace

// The index follows ImageFormatsByLabel order; -1 and any out-of-range index give none, which the
// template editor treats as no format.
xol::ImageFormat FormatForIndex(int index) {
    const auto formats = xol::ImageFormatsByLabel();
    if (index < 0 || index >= static_cast<int>(formats.size())) return xol::ImageFormat::none;
    return formats[static_cast<std::size_t>(index)];
}

// The inverse of FormatForIndex; a format missing from the list gives -1.
int IndexForFormat(xol::ImageFormat format) {
    const auto formats = xol::ImageFormatsByLabel();
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == format) return static_cast<int>(i);
    return -1;
}

std::uint16_t LargestSide(xol::ImageFormat format) { return xol::FormatRow(format).editorMaxSide; }

const char* FormatListLabel(int index) {
    const xol::ImageFormat format = FormatForIndex(index);
    // An index with no format gives an empty label.
    return format == xol::ImageFormat::none ? "" : xol::FormatRow(format).label.data();
}

NameCheck CheckName(const std::u16string& typed, std::uint8_t limit, ToastSink* toasts) {
    NameCheck out;
    bool removedInvalid = false;
    // cleanName strips invalid characters and applies the limit; removing any of them raises the
    // "adjustedFileName" warning.
    out.cleaned = xol::cleanName(typed, true, limit, &removedInvalid);
    if (removedInvalid) WarningToast(toasts, "adjustedFileName");
    // Judged after cleaning, so a name made only of invalid characters cleans to empty and is in
    // error.
    out.error = out.cleaned.empty() || out.cleaned.size() > limit;
    return out;
}

bool GroupNameTaken(const std::vector<xol::XolGroup>& groups, const std::u16string& name, const std::string& exceptId) {
    // exceptId lets an edited group keep its own name; a new group passes an empty id.
    return std::any_of(groups.begin(), groups.end(),
                       [&](const xol::XolGroup& g) { return g.name == name && g.xolId != exceptId; });
}

// --- the folder editor ---------------------------------------------------------------------

bool FolderEditorLogic::Open(const EditRequest& request) {
    // A parent is either a group or a folder. folderId is kept only when no group is named, so a
    // request naming both is stored under the group.
    if (const auto* add = std::get_if<NewFolder>(&request)) {
        folder_ = XolFolder{};
        folder_.groupId = add->groupId;
        folder_.folderId = add->groupId.empty() ? add->folderId : "";
    } else if (const auto* edit = std::get_if<EditFolder>(&request)) {
        edit_ = true;
        folder_ = edit->folder;
    } else {
        ReportError(host_.toasts.get(), "6Kv5Slr6Dc69");
        return false;
    }
    // Only edit mode retitles the page; a new folder keeps the page's default title.
    if (edit_) Call(host_.retitle, std::string("editFolder"));
    return true;
}

bool FolderEditorLogic::Validate(const std::u16string& typedName) {
    std::u16string name;
    if (NameInError(host_, nameError_, typedName, xol::kGroupNameLimit, name)) return false;
    // With neither a group nor a folder as parent there is nowhere to save.
    if (folder_.groupId.empty() && folder_.folderId.empty()) {
        ReportError(host_.toasts.get(), "IiWy2GpKXTT5");
        return false;
    }
    xol::LibraryModel* model = host_.model;
    // Depth is checked only for a new folder placed inside another folder; an edited folder keeps
    // its place. A depth that cannot be read counts as too deep.
    if (!edit_ && model && !folder_.folderId.empty()) {
        // Folders nest at most kMaxFolderDepth deep: a folder that deep holds no other folder.
        const auto depth = xol::FolderDepth(model->Database(), folder_.folderId);
        if (!depth || !xol::CheckFolderDepth(*depth).empty()) {
            WarningToast(host_.toasts.get(), "folderTooDeep");
            return false;
        }
    }
    // The buttons stay locked from here to the end, and every path below reaches unlockButtons.
    Call(host_.lockButtons);
    XolFolder folder = folder_;
    folder.name = name;
    // A new folder gets its id once; every save gets a fresh version id.
    if (!edit_) folder.xolId = NewId();
    folder.xolVersion = NewId();
    // Without a model the save counts as failed. On failure folder_ keeps the last saved state, so
    // a retry starts from it.
    const bool saved = model && (edit_ ? model->UpdateXolFolder(folder) : model->AddXolFolder(folder));
    if (saved) folder_ = folder;
    else ErrorToast(host_.toasts.get());
    Call(host_.unlockButtons);
    return saved;
}

// --- the group editor ----------------------------------------------------------------------

std::optional<std::string> GroupEditorLogic::Open(const EditRequest& request) {
    // Any request other than a new or an edited group is refused.
    const auto* edit = std::get_if<EditGroup>(&request);
    if (!edit && !std::holds_alternative<NewGroup>(request)) {
        ErrorToast(host_.toasts.get());
        return std::nullopt;
    }
    group_ = edit ? edit->group : XolGroup{};
    // An EditGroup whose group has no identity is opened as a new group, from an empty record.
    edit_ = HasIdentity(group_);
    if (!edit_) group_ = XolGroup{};
    stored_ = xol::ReadGroupOptions(group_.options);
    // stored_ keeps the options as read, so WriteGroupOptions can write back what this page does
    // not touch.
    options_ = stored_.values;
    adaptiveBackground_ = options_.adaptiveBackground;
    const auto rows = xol::GroupOptionRows();
    // The working and opened copies start equal; Validate checks only the fields whose text has
    // changed since.
    for (std::size_t i = 0; i < rows.size(); ++i) appFields_[i] = appFieldsOpened_[i] = xol::GroupOptionText(options_, rows[i].key);
    templateNames_.clear();
    // A new group has no templates or icon to load and keeps the default title.
    if (!edit_) return std::nullopt;
    if (xol::LibraryModel* model = host_.model) {
        std::vector<std::string> folderIds;
        for (const auto& folder : xol::LoadGroupFolders(model->Database(), group_.xolId)) folderIds.push_back(folder.xolId);
        // The names of every template in the group and in its folders, which ShowsAppIdentity
        // consults.
        for (const auto& image : xol::LoadGroupImages(model->Database(), group_.xolId, folderIds)) templateNames_.push_back(image.name);
    }
    Call(host_.retitle, std::string("editGroup"));
    // An icon flag with empty data shows no icon.
    if (group_.hasDudi && !group_.icon.data.empty()) return group_.icon.data;
    return std::nullopt;
}

bool GroupEditorLogic::Validate(const std::u16string& typedName, const std::u16string& description,
                                const std::optional<std::string>& icon) {
    std::u16string name;
    if (NameInError(host_, nameError_, typedName, xol::kGroupNameLimit, name)) return false;
    // two groups of one name: the command line could not tell them apart, and both would
    // generate into the same folder
    xol::LibraryModel* model = host_.model;
    // An edited group excludes itself by id; without a model this check is left out.
    if (model && GroupNameTaken(xol::LoadGroups(model->Database()), name, edit_ ? group_.xolId : std::string())) {
        if (nameError_.Set(true)) Call(host_.errorChanged, 0, true);
        WarningToast(host_.toasts.get(), "groupNameTaken");
        return false;
    }
    xol::GroupOptions options = options_;
    // The background is set on a copy of options_, so a refused value leaves the page's options as
    // they were; its flag drives box 1.
    const auto refused = xol::SetGroupOption(options, "adaptiveBackground", adaptiveBackground_);
    if (backgroundError_.Set(refused.has_value())) Call(host_.errorChanged, 1, refused.has_value());
    std::string refusal = refused ? refused->messageKey : std::string();
    // The changed fields of the app's identity through the options module; the first refusal
    // names the accepted forms.
    const auto rows = xol::GroupOptionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows without a label, and fields unchanged since Open, are skipped and their boxes
        // cleared, so an untouched field keeps its stored value.
        if (rows[i].labelKey.empty() || appFields_[i] == appFieldsOpened_[i]) {
            if (appErrors_[i].Set(false)) Call(host_.errorChanged, static_cast<int>(i + 2), false);
            continue;
        }
        const auto error = xol::SetGroupOption(options, rows[i].key, appFields_[i]);
        if (appErrors_[i].Set(error.has_value())) Call(host_.errorChanged, static_cast<int>(i + 2), error.has_value());
        // Every changed field is checked so each box shows its own state, but only the first
        // refusal's key is toasted.
        if (error && refusal.empty()) refusal = error->messageKey;
    }
    if (!refusal.empty()) {
        WarningToast(host_.toasts.get(), refusal.c_str());
        return false;
    }
    Call(host_.lockButtons);
    XolGroup group = group_;
    group.name = name;
    group.description = description;
    group.options = xol::WriteGroupOptions(stored_, options);
    // A non-empty icon is stored as PNG with hasDudi set; an absent or empty one removes any icon
    // the group had.
    if (icon && !icon->empty()) {
        group.icon.data = *icon;
        group.icon.imageFormat = xol::ImageFormat::png;
        group.hasDudi = true;
    } else {
        group.icon.data.clear();
        group.icon.imageFormat = xol::ImageFormat::none;
        group.hasDudi = false;
    }
    if (!edit_) group.xolId = NewId();
    group.xolVersion = NewId();
    const bool saved = model && (edit_ ? model->UpdateXolGroup(group) : model->AddXolGroup(group));
    // options_ is replaced only after a save; after a failure the page keeps its options as they
    // were.
    if (saved) {
        group_ = group;
        options_ = options;
    }
    else ErrorToast(host_.toasts.get());
    Call(host_.unlockButtons);
    return saved;
}

void GroupEditorLogic::SetWrites(xol::Companion companion, bool on) {
    std::vector<xol::Companion> chosen;
    for (std::size_t i = 0; i < xol::kCompanionCount; ++i) {
        const auto each = static_cast<xol::Companion>(i);
        // Rebuilds the list in enum order: the given companion takes `on`, and every other keeps
        // its current state. With the first and third chosen, turning on the second gives first,
        // second, third; a companion listed twice ends up once.
        if (each == companion ? on : options_.Has(each)) chosen.push_back(each);
    }
    options_.companions = std::move(chosen);
}

namespace {
std::size_t GroupOptionIndex(std::string_view key) {
    const auto keys = xol::GroupOptionKeys();
    // An unknown key yields one past the last key's index; the callers act only on an index below
    // their array's size.
    return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
}
} // namespace

// Judged from the options as they stand now and the template names loaded at Open.
bool GroupEditorLogic::ShowsAppIdentity() const { return xol::UsesAppIdentity(options_, templateNames_); }

std::string GroupEditorLogic::AppField(std::string_view key) const {
    const std::size_t i = GroupOptionIndex(key);
    return i < appFields_.size() ? appFields_[i] : std::string();
}

void GroupEditorLogic::SetAppField(std::string_view key, std::string text) {
    const std::size_t i = GroupOptionIndex(key);
    if (i < appFields_.size()) appFields_[i] = std::move(text);
}

bool GroupEditorLogic::AppFieldError(std::string_view key) const {
    const std::size_t i = GroupOptionIndex(key);
    return i < appErrors_.size() && appErrors_[i].Error();
}

// --- the template editor -------------------------------------------------------------------

std::string TemplateDefaults::Encode() const {
    // 512, 512, png with resize and pad gives "512x512 png pad"; without resize the fit is "off",
    // whatever pad holds.
    return std::to_string(width) + "x" + std::to_string(height) + " " + std::string(xol::FormatRow(format).name) + " " +
           (!resize ? "off" : pad ? "pad" : "crop");
}

TemplateDefaults TemplateDefaults::Decode(std::string_view text) {
    TemplateDefaults d;
    unsigned w = 0, h = 0;
    char format[16] = {}, fit[8] = {};
    // All four fields must parse; the format and fit names are capped at 15 and 7 characters by
    // the buffers.
    if (std::sscanf(std::string(text).c_str(), "%ux%u %15s %7s", &w, &h, format, fit) != 4) return d;
    const auto kind = xol::ImageFormatFromName(format);
    // An unknown or none format, or a side of 0 or above the format's largest, gives the defaults
    // as a whole.
    if (!kind || *kind == xol::ImageFormat::none || w < 1 || h < 1 || w > LargestSide(*kind) || h > LargestSide(*kind)) return d;
    const std::string_view how(fit);
    if (how != "pad" && how != "crop" && how != "off") return d;
    // "crop" means resize on and pad off, "pad" both on, and "off" resize off with pad on. So
    // "640x480 png crop" decodes to 640, 480, png, resize, no pad.
    return {static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), *kind, how != "off", how != "crop"};
}

bool TemplateEditorLogic::Open(const EditRequest& request) {
    XolImage image;
    if (const auto* add = std::get_if<NewTemplate>(&request)) {
        // a new template starts as the last one saved (512 × 512 PNG the first time)
        const TemplateDefaults& d = host_.newTemplate;
        image.groupId = add->groupId;
        // As for folders, the folder is kept only when no group is named.
        image.folderId = add->groupId.empty() ? add->folderId : "";
        image.size = {d.width, d.height};
        image.imageFormat = d.format;
        image.resizeMode = d.resize;
        image.outSideMode = d.pad;
    } else if (const auto* edit = std::get_if<EditTemplate>(&request)) {
        edit_ = true;
        image = edit->image;
        // The edited template's format is remembered so a save can move the format count from old
        // to new; a new template keeps none.
        formatBefore_ = image.imageFormat;
    } else {
        ErrorToast(host_.toasts.get());
        return false;
    }
    image_ = image;
    // The sides are held as doubles so that a box can stand empty as NaN.
    width_ = image_.width();
    height_ = image_.height();
    IsResizeMode = image_.resizeMode;
    SelectedSideIndex = image_.outSideMode ? 1 : 0;
    // The boxes' maximum follows the format the template opens with.
    maximum_ = LargestSide(image_.imageFormat);
    stored_ = xol::ReadOptions(image_.options);
    const auto keys = xol::OptionKeys();
    // Each option field starts as the stored value's text, in OptionKeys order.
    for (std::size_t i = 0; i < keys.size(); ++i) optionFields_[i] = xol::OptionText(stored_.values, keys[i]);
    if (edit_) Call(host_.retitle, std::string("editImageTemplate"));
    return true;
}

namespace {
std::size_t OptionIndex(std::string_view key) {
    const auto keys = xol::OptionKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return i;
    return keys.size();
}
} // namespace

std::string TemplateEditorLogic::OptionField(std::string_view key) const {
    const std::size_t i = OptionIndex(key);
    return i < optionFields_.size() ? optionFields_[i] : std::string();
}

void TemplateEditorLogic::SetOptionField(std::string_view key, std::string text) {
    const std::size_t i = OptionIndex(key);
    if (i < optionFields_.size()) optionFields_[i] = std::move(text);
}

bool TemplateEditorLogic::OptionError(std::string_view key) const {
    const std::size_t i = OptionIndex(key);
    return i < optionErrors_.size() && optionErrors_[i].Error();
}

void TemplateEditorLogic::SetSelectedIndex(int index) {
    // Indexes past the list are ignored. -1 sets no format, and then the sides are left as they
    // are.
    if (index > kFormatCount - 1) return;
    image_.imageFormat = FormatForIndex(index);
    const std::uint16_t largest = LargestSide(image_.imageFormat);
    // Sides above the new format's largest are clamped with a warning: a width of 2048 with a
    // largest side of 1024 becomes 1024.
    if (index >= 0 && (width_ > largest || height_ > largest)) {
        WarningToast(host_.toasts.get(), "respectThePoint");
        if (width_ > largest) width_ = largest;
        if (height_ > largest) height_ = largest;
    }
    // The boxes' maximum follows the format, none included.
    maximum_ = largest;
}

bool TemplateEditorLogic::SideError(double side) const {
    // NaN stands for an empty box; any side outside 1 to the format's largest is in error.
    return std::isnan(side) || side < 1 || side > LargestSide(image_.imageFormat);
}

void TemplateEditorLogic::SideEdited(int box, double value) {
    if (box != 1 && box != 2) return;
    (box == 1 ? width_ : height_) = value;
    ErrorFlag& flag = box == 1 ? widthError_ : heightError_;
    // Only a value above the largest side shows an error at once; a value below 1 or an empty box
    // waits for Validate.
    const bool tooLarge = !std::isnan(value) && value > LargestSide(image_.imageFormat);
    if (tooLarge) {
        if (flag.Set(true)) Call(host_.errorChanged, box, true);
    } else if (flag.Error() && !SideError(value)) {
        if (flag.Set(false)) Call(host_.errorChanged, box, false);
    }
}

std::optional<std::uint16_t> TemplateEditorLogic::SideRangeShown() const {
    // The range is shown while either side box is in error.
    if (!widthError_.Error() && !heightError_.Error()) return std::nullopt;
    return LargestSide(image_.imageFormat);
}

bool TemplateEditorLogic::Validate(const std::u16string& typedName) {
    std::u16string name;
    // The name and both sides are all checked without returning early, so one click updates every
    // box.
    const bool nameError = NameInError(host_, nameError_, typedName, xol::kImageNameLimit, name);
    const bool widthError = SideError(width_);
    const bool heightError = SideError(height_);
    if (widthError_.Set(widthError)) Call(host_.errorChanged, 1, widthError);
    if (heightError_.Set(heightError)) Call(host_.errorChanged, 2, heightError);
    // Every option field through the options module; the first refusal names the accepted forms.
    xol::TemplateOptions options = stored_.values;
    const auto keys = xol::OptionKeys();
    // refusalKey owns the text that refusal points into; refusal also marks that a first refusal
    // was already seen.
    const char* refusal = nullptr;
    std::string refusalKey;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Each field is applied to a copy of the stored values; option i reports as box 3 + i.
        const auto error = xol::SetOption(options, keys[i], optionFields_[i]);
        if (optionErrors_[i].Set(error.has_value())) Call(host_.errorChanged, static_cast<int>(3 + i), error.has_value());
        if (error && !refusal) {
            refusalKey = error->messageKey;
            refusal = refusalKey.c_str();
        }
    }
    if (refusal) WarningToast(host_.toasts.get(), refusal);
    // All boxes were updated above; any fault found ends the save here.
    if (nameError || image_.imageFormat == xol::ImageFormat::none || widthError || heightError || refusal) return false;

    XolImage image = image_;
    image.name = name;
    // two templates of one name and format in one place would overwrite each other's file
    xol::LibraryModel* model = host_.model;
    // A name query that fails counts as not taken.
    if (model && xol::ImageNameTaken(model->Database(), image).value_or(false)) {
        if (nameError_.Set(true)) Call(host_.errorChanged, 0, true);
        WarningToast(host_.toasts.get(), "templateNameTaken");
        return false;
    }

    Call(host_.lockButtons);
    if (!edit_) image.xolId = NewId();
    image.xolVersion = NewId();
    // The page's fit choices go only into the saved copy; SelectedSideIndex 1 means pad.
    image.resizeMode = IsResizeMode;
    image.outSideMode = SelectedSideIndex == 1;
    // Validate has already checked the range, so the cast only drops the fraction: 100.7 becomes
    // 100.
    image.size = {static_cast<std::uint16_t>(width_), static_cast<std::uint16_t>(height_)};
    image.options = xol::WriteOptions(stored_, options);
    // The library refuses an invalid template (sides below 4, …); checked here first so the
    // user sees one error toast, not two.
    bool saved = false;
    if (model && xol::IsValid(image)) saved = edit_ ? model->UpdateXolImage(image) : model->AddXolImage(image);
    if (saved) {
        // Moves one count from the old format to the saved one; for a new template the old format
        // is none.
        model->UpdateImageFormatCountUi(formatBefore_, image.imageFormat);
        image_ = image;
        // Re-read from the written options, so the next save starts from what was saved.
        stored_ = xol::ReadOptions(image_.options);
        // Lets the host use this size, format and fit as the next new template's starting values.
        Call(host_.templateSaved, TemplateDefaults{image.width(), image.height(), image.imageFormat, image.resizeMode,
                                                   image.outSideMode});
    } else {
        ErrorToast(host_.toasts.get());
    }
    Call(host_.unlockButtons);
    return saved;
}

// --- the export selection --------------------------------------------------------------------

bool ValidateGroupSelection(const std::vector<std::string>& chosenIds,
                            const std::function<void(std::vector<std::string>)>& setPendingSelection, ToastSink* toasts) {
    // A non-empty choice is handed to setPendingSelection when it is set; the result is true
    // either way.
    if (!chosenIds.empty()) {
        if (setPendingSelection) setPendingSelection(chosenIds);
        return true;
    }
    // An empty choice raises both the error toast and the selection warning.
    ErrorToast(toasts);
    WarningToast(toasts, "noItemsHaveBeenSelect");
    return false;
}

} // namespace xol::ui
