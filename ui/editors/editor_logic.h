// The editors' rules without a window: the format list of the template page with its largest
// sides, the shared name check (cleanName with the 25/50 limits), the error flags that drive
// the input-box animations, and the request reading, validation and save of each page (folder,
// group and template editors, export selection) through the main view's library model.
#pragma once

#include "library/library_model.h"
#include "library/records.h"
#include "library/group_options.h"
#include "library/template_options.h"
#include "ui/modal/page_request.h"
#include "ui/widgets/toast_sink.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xol::ui {

// Index of the format list → format (index -1: none); out of range gives none.
[[nodiscard]] xol::ImageFormat FormatForIndex(int index);
[[nodiscard]] int IndexForFormat(xol::ImageFormat format);
// Largest width and height of the format (16383 for none and unknown).
[[nodiscard]] std::uint16_t LargestSide(xol::ImageFormat format);
inline constexpr int kFormatCount = static_cast<int>(xol::kImageFormatCount);
// "AVIF", "BMP", … in list order.
[[nodiscard]] const char* FormatListLabel(int index);

struct NameCheck {
    std::u16string cleaned; // put back into the box when it differs from the typed text
    bool error = false;     // empty or longer than the limit
};
// cleanName with invalid-character removal on ("adjustedFileName" warning through `toasts`)
// and the limit.
[[nodiscard]] NameCheck CheckName(const std::u16string& typed, std::uint8_t limit, ToastSink* toasts);

// Whether a group other than `exceptId` is named `name` (the command line could not pick one, and
// both would generate into the same folder).
[[nodiscard]] bool GroupNameTaken(const std::vector<xol::XolGroup>& groups, const std::u16string& name,
                                  const std::string& exceptId);

// An input box's error state; Set returns true when it changed (the animation and, on an
// error, the shake run then).
class ErrorFlag {
public:
    bool Set(bool error) {
        const bool changed = error != error_;
        error_ = error;
        return changed;
    }
    [[nodiscard]] bool Error() const { return error_; }

private:
    bool error_ = false;
};

// What a new image template starts with: the size, format and fit of the last one saved, or
// 512 × 512 PNG, resized and padded. Kept in the settings ("lastTemplate") as "512x512 png pad".
struct TemplateDefaults {
    std::uint16_t width = 512, height = 512;
    xol::ImageFormat format = xol::ImageFormat::png;
    bool resize = true;
    bool pad = true; // outSideMode: pad (true) or crop
    bool operator==(const TemplateDefaults&) const = default;
    [[nodiscard]] std::string Encode() const;
    // A text that is not one gives the defaults.
    [[nodiscard]] static TemplateDefaults Decode(std::string_view text);
};

// What a page asks of its host while it saves.
struct EditorHost {
    std::function<void()> lockButtons, unlockButtons;
    std::function<void(const std::u16string& cleaned)> nameAdjusted; // write back into the name box
    std::function<void(int box, bool error)> errorChanged;           // box: 0 name, 1 width, 2 height,
                                                                      // 3 + i the option OptionKeys()[i]
    std::function<void(const std::string& titleKey)> retitle;         // edit mode's title
    xol::LibraryModel* model = nullptr;                               // where the page saves; none: the save fails
    std::shared_ptr<ToastSink> toasts;                                // the window's; none: no toast shown
    TemplateDefaults newTemplate;                                     // what a new template starts with
    std::function<void(const TemplateDefaults&)> templateSaved;       // a template was saved with these
};

class FolderEditorLogic {
public:
    explicit FolderEditorLogic(EditorHost host = {}) : host_(std::move(host)) {}
    // A new folder under its parent or the folder to edit; false (error toast) for another request.
    bool Open(const EditRequest& request);
    bool Validate(const std::u16string& typedName);
    [[nodiscard]] bool EditMode() const { return edit_; }
    [[nodiscard]] const xol::XolFolder& Folder() const { return folder_; }
    [[nodiscard]] bool NameError() const { return nameError_.Error(); }

private:
    EditorHost host_;
    xol::XolFolder folder_;
    bool edit_ = false;
    ErrorFlag nameError_;
};

class GroupEditorLogic {
public:
    explicit GroupEditorLogic(EditorHost host = {}) : host_(std::move(host)) {}
    // A new group or the group to edit; the icon bytes to show (edit mode with an icon), if any.
    std::optional<std::string> Open(const EditRequest& request);
    // `icon`: the drop control's PNG bytes when it holds an image. Refuses (and names the fault of)
    // an empty or too long name, a name another group has, and an adaptive background colour not
    // in the "#RRGGBB" form.
    bool Validate(const std::u16string& typedName, const std::u16string& description, const std::optional<std::string>& icon);
    [[nodiscard]] bool EditMode() const { return edit_; }
    [[nodiscard]] const xol::XolGroup& Group() const { return group_; }

    // The companion files a generation of the group writes beside its pictures. Saved with the
    // group; its other options (and keys written by another program) are kept as they are.
    [[nodiscard]] bool Writes(xol::Companion companion) const { return options_.Has(companion); }
    void SetWrites(xol::Companion companion, bool on);
    // The Android adaptive icon's background colour as typed ("#RRGGBB"; empty: white); judged at
    // Validate, its box is number 1 of errorChanged.
    [[nodiscard]] const std::string& AdaptiveBackground() const { return adaptiveBackground_; }
    void SetAdaptiveBackground(std::string text) { adaptiveBackground_ = std::move(text); }
    [[nodiscard]] bool NameError() const { return nameError_.Error(); }
    [[nodiscard]] bool BackgroundError() const { return backgroundError_.Error(); }

    // The app's identity (the group options with a field of their own: name, colours, addresses,
    // identifier), shown only while the group's files carry it: a manifest or browserconfig.xml,
    // or a file named after the app's identifier. One text per field as the options module shows
    // it; a changed field is checked at validate (error box i + 2 for row i of GroupOptionRows),
    // an unchanged one leaves the stored value as it was.
    [[nodiscard]] bool ShowsAppIdentity() const;
    [[nodiscard]] std::string AppField(std::string_view key) const;
    void SetAppField(std::string_view key, std::string text);
    [[nodiscard]] bool AppFieldError(std::string_view key) const;

private:
    EditorHost host_;
    xol::XolGroup group_;
    bool edit_ = false;
    ErrorFlag nameError_, backgroundError_;
    xol::StoredGroupOptions stored_;
    xol::GroupOptions options_;
    std::string adaptiveBackground_;
    std::vector<std::u16string> templateNames_; // the edited group's, for names made of the identifier
    std::array<std::string, xol::kGroupOptionCount> appFields_, appFieldsOpened_; // GroupOptionRows() order
    std::array<ErrorFlag, xol::kGroupOptionCount> appErrors_;
};

class TemplateEditorLogic {
public:
    explicit TemplateEditorLogic(EditorHost host = {}) : host_(std::move(host)) {}
    // A new template under its parent or the template to edit; false (error toast) for another request.
    bool Open(const EditRequest& request);

    // Width_ / Height_: NaN stands for an empty box.
    void SetWidth(double w) { width_ = w; }
    void SetHeight(double h) { height_ = h; }
    // A side typed into its box (1 width, 2 height): above the format's largest side it is in
    // error at once (the box turns red and the page names the range); a box in error turns back
    // as soon as its value is valid. An empty box is judged by Validate only.
    void SideEdited(int box, double value);
    // The sides' range to show under the boxes while one of them is in error, else nothing.
    [[nodiscard]] std::optional<std::uint16_t> SideRangeShown() const;
    [[nodiscard]] double Width() const { return width_; }
    [[nodiscard]] double Height() const { return height_; }
    // The format list: adjusts the sides to the format's largest side (with the
    // "respectThePoint" warning) and sets the boxes' maximum. Above 8 changes nothing.
    void SetSelectedIndex(int index);
    [[nodiscard]] int SelectedIndex() const { return IndexForFormat(image_.imageFormat); }
    [[nodiscard]] std::uint16_t Maximum() const { return maximum_; }
    bool IsResizeMode = true;
    int SelectedSideIndex = 1;

    // The "Options" section: one text per option key as its field shows it (through the options
    // module's text forms); checked at validate like the sides, a refusal names the accepted forms.
    [[nodiscard]] std::string OptionField(std::string_view key) const;
    void SetOptionField(std::string_view key, std::string text);
    [[nodiscard]] bool OptionError(std::string_view key) const;
    // Options written by another program: kept as they are unless a field is changed.
    [[nodiscard]] bool ForeignOptions() const { return stored_.foreign; }
    // True when some option differs from its default (the page opens the section then).
    [[nodiscard]] bool HasOptions() const { return !stored_.values.IsDefault(); }

    // Refuses (and names the fault of) an empty or too long name, no format, a side out of range,
    // an option in a form not accepted, and a name and format that another template in the same
    // place already has (both would write the same file: "templateNameTaken").
    bool Validate(const std::u16string& typedName);
    [[nodiscard]] bool EditMode() const { return edit_; }
    [[nodiscard]] const xol::XolImage& Image() const { return image_; }
    [[nodiscard]] xol::ImageFormat FormatBefore() const { return formatBefore_; }
    [[nodiscard]] bool WidthError() const { return widthError_.Error(); }
    [[nodiscard]] bool HeightError() const { return heightError_.Error(); }
    [[nodiscard]] bool NameError() const { return nameError_.Error(); }

private:
    [[nodiscard]] bool SideError(double side) const;

    EditorHost host_;
    xol::XolImage image_;
    double width_ = 512, height_ = 512;
    std::uint16_t maximum_ = 16383;
    xol::ImageFormat formatBefore_ = xol::ImageFormat::none;
    bool edit_ = false;
    ErrorFlag nameError_, widthError_, heightError_;
    xol::StoredOptions stored_;
    std::array<std::string, xol::kTemplateOptionCount> optionFields_; // OptionKeys() order
    std::array<ErrorFlag, xol::kTemplateOptionCount> optionErrors_;
};

// Appends the chosen groups to the pending export selection; false (error toast and the
// "noItemsHaveBeenSelect" warning through `toasts`) when nothing was chosen.
bool ValidateGroupSelection(const std::vector<std::string>& chosenIds,
                            const std::function<void(std::vector<std::string>)>& setPendingSelection, ToastSink* toasts);

} // namespace xol::ui
