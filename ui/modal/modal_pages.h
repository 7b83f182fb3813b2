// The modal host's own pages: "information" (logo, name, version, word size, web site),
// "confirmDelete" (the filled edit slot, deleted on "yes") and "progressBar_" (the progress
// control of long jobs, no buttons). Each is built by name through overlayModal.
#pragma once

#include "ui/modal/delete_confirmation.h"
#include "ui/modal/overlay_modal.h"
#include "ui/widgets/progressbar.h"

class QLabel;

namespace XOL_DUDI {

class information : public ModalPage {
    Q_OBJECT
public:
    information(overlayModal& host, QWidget* parent = nullptr);
    ModalPageDescription Describe() override;
    [[nodiscard]] QLabel* Link() const { return link_; }

private:
    QLabel* link_;
};

class confirmDelete : public ModalPage {
    Q_OBJECT
public:
    confirmDelete(overlayModal& host, QWidget* parent = nullptr);
    ModalPageDescription Describe() override;
    [[nodiscard]] DeleteConfirmation& Logic() { return logic_; }

private:
    DeleteConfirmation logic_;
};

class progressBar_ : public ModalPage {
    Q_OBJECT
public:
    progressBar_(overlayModal& host, QWidget* parent = nullptr);
    ModalPageDescription Describe() override;
    [[nodiscard]] Progressbar* Bar() const { return bar_; }
    // The caption above the bar (the job's name), optional.
    void SetCaption(const QString& text);

private:
    Progressbar* bar_;
    QLabel* caption_;
};

} // namespace XOL_DUDI
