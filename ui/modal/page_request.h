// What a modal page is opened with: a typed request that names the page and carries the record
// it works on. The window builds its own pages (information, progress, delete confirmation);
// the binding of the main view builds the editors and the export selection. Plain C++.
#pragma once

#include "library/records.h"
#include "ui/modal/delete_confirmation.h"

#include <functional>
#include <string>
#include <variant>

namespace xol::ui {

struct ShowInformation {};
// The progress page; with `cancel`, a Cancel button (and Escape) asks the job to stop.
struct ShowProgress {
    std::function<void()> cancel;
};
// The delete confirmation: the item and how it is deleted.
struct ConfirmDelete {
    DeleteItem item;
    DeleteFunction remove;
};
// A question before going on: its title and message (already translated), the text of the
// answer that goes on, and what that answer does once the page has closed. "No" is the default.
struct ConfirmAction {
    std::u16string title, message, yes;
    std::function<void()> proceed;
};
struct SelectExportGroups {};
// "From a preset…": the built-in presets, one of which becomes a new group.
struct PickPreset {};

// The editors: a new record under its parent (a group or a folder identifier) or the record to edit.
struct NewGroup {};
struct EditGroup {
    XolGroup group;
};
struct NewFolder {
    std::string groupId, folderId; // one of them is set
};
struct EditFolder {
    XolFolder folder;
};
struct NewTemplate {
    std::string groupId, folderId; // one of them is set
};
struct EditTemplate {
    XolImage image;
};
using EditRequest = std::variant<NewGroup, EditGroup, NewFolder, EditFolder, NewTemplate, EditTemplate>;

using PageRequest =
    std::variant<ShowInformation, ShowProgress, ConfirmDelete, SelectExportGroups, EditRequest, PickPreset, ConfirmAction>;

// The page's element name: "information", "progressBar_", "confirmDelete", "xolGroupSelect",
// "xolGroup", "xolFolder", "xolImage_", "xolPresets" or "confirmAction".
[[nodiscard]] std::string PageName(const PageRequest& request);

} // namespace xol::ui
