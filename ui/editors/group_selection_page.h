// The export selection ("xolGroupSelect"): the library's groups as a list to tick; Validate
// hands the chosen ones to the window, which exports them once the overlay has faded out.
// Built by BuildEditorPage (editor_pages.h).
#pragma once

#include "library/records.h"
#include "ui/modal/modal_host.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace xol::ui {

class Look;

class GroupSelectionPage : public ModalPage {
    Q_OBJECT
public:
    GroupSelectionPage(const Look& look, const std::vector<XolGroup>& groups,
                       std::function<void(std::vector<std::string>)> setPendingExport, std::shared_ptr<ToastSink> toasts,
                       std::shared_ptr<const xol::Translator> texts);
    ModalPageDescription Describe() override;
    [[nodiscard]] QListWidget* List() const { return list_; }
    // Shown after a Validate with nothing chosen: what to do.
    [[nodiscard]] QLabel* Hint() const { return hint_; }
    bool Validate();

private:
    QListWidget* list_;
    QLabel* hint_;
    bool syncing_ = false;
    std::function<void(std::vector<std::string>)> setPendingExport_;
    std::shared_ptr<ToastSink> toasts_;
};

} // namespace xol::ui
