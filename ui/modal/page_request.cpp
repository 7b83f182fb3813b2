/*
 * Maps each page request to its page's element name with std::visit. Each alternative has its own
 * overload, and an editor request is split once more by the alternative it holds.
 */
#include "ui/modal/page_request.h"

namespace xol::ui {

std::string PageName(const PageRequest& request) {
    struct Names {
        std::string operator()(const ShowInformation&) const { return "information"; }
        std::string operator()(const ShowProgress&) const { return "progressBar_"; }
        std::string operator()(const ConfirmDelete&) const { return "confirmDelete"; }
        std::string operator()(const SelectExportGroups&) const { return "xolGroupSelect"; }
        std::string operator()(const PickPreset&) const { return "xolPresets"; }
        std::string operator()(const ConfirmAction&) const { return "confirmAction"; }
        std::string operator()(const EditRequest& edit) const {
            // Indices follow EditRequest's order: 0 and 1 are the group editors, 2 and 3 the
            // folder editors, and 4 and 5, the templates, fall to default.
            switch (edit.index()) {
            case 0:
            case 1: return "xolGroup";
            case 2:
            case 3: return "xolFolder";
            default: return "xolImage_";
            }
        }
    };
    return std::visit(Names{}, request);
}

} // namespace xol::ui
