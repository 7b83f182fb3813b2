/*
 * Turns a page request into its modal page: export selection and preset requests each get their
 * own page, and an edit request goes by its variant alternative to the group, folder or template
 * editor.
 */
#include "ui/editors/editor_pages.h"

#include "ui/editors/preset_page.h"

namespace xol::ui {

ModalPage* BuildEditorPage(const PageRequest& request, ModalHost& host, const EditorContext& context) {
    if (!context.view || !context.look) return nullptr;
    const Look& look = *context.look;
    xol::LibraryModel* model = &context.view->Model();
    if (std::holds_alternative<SelectExportGroups>(request))
        return new GroupSelectionPage(look, context.view->Groups(), context.setPendingExport, host.Toasts(), host.Texts());
    if (std::holds_alternative<PickPreset>(request)) return new PresetPickerPage(host, look, context.view);
    const auto* edit = std::get_if<EditRequest>(&request);
    if (!edit) return nullptr;
    // Alternatives 0 and 1 open the group editor, 2 and 3 the folder editor, and any later one the
    // template editor.
    switch (edit->index()) {
    case 0:
    case 1: {
        std::function<void()> fromPreset;
        // Left empty when the context cannot open pages, so the group editor then shows no preset
        // button.
        if (context.openPage) fromPreset = [open = context.openPage] { open(PickPreset{}); };
        return new GroupEditorPage(host, look, *edit, model, context.drop, std::move(fromPreset), context.selectGroup);
    }
    case 2:
    case 3: return new FolderEditorPage(host, look, *edit, model);
    default: return new TemplateEditorPage(host, look, *edit, model, context.newTemplate, context.templateSaved);
    }
}

} // namespace xol::ui
