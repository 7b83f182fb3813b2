// The editor pages shown in the modal host: the group, folder and template editors
// ("xolGroup", "xolFolder", "xolImage_"), the export selection ("xolGroupSelect") and the preset
// list, one file each. Each is built for its typed request, validates through its plain logic
// (editor_logic.h), saves through the main view's library model and shows errors with the red
// input-box look and the shake (input_error_look.h). BuildEditorPage picks the page of a request.
#pragma once

#include "ui/drop/image_drop_control.h"
#include "ui/editors/folder_editor_page.h"
#include "ui/editors/group_editor_page.h"
#include "ui/editors/group_selection_page.h"
#include "ui/editors/template_editor_page.h"
#include "ui/modal/modal_host.h"
#include "ui/views/main_view_logic.h"

#include <functional>
#include <string>
#include <vector>

namespace xol::ui {

class Look;

// What the editors are built with: the main view's state (its groups and library model), the
// window's look, the host of the group icon's drop zone and where the export selection goes.
struct EditorContext {
    MainViewLogic* view = nullptr;
    const Look* look = nullptr;
    DropHost drop;
    std::function<void(std::vector<std::string> groupIds)> setPendingExport;
    std::function<void(PageRequest)> openPage; // replaces the shown page (the group editor's "From a preset…")
    TemplateDefaults newTemplate;              // what a new template starts with
    std::function<void(const TemplateDefaults&)> templateSaved; // remembers the last template saved
    std::function<void(const std::string& xolId)> selectGroup;  // selects a group just created
};

// The page of an editor, export-selection or preset request; null for any other request or
// without a view and a look.
[[nodiscard]] ModalPage* BuildEditorPage(const PageRequest& request, ModalHost& host, const EditorContext& context);

} // namespace xol::ui
