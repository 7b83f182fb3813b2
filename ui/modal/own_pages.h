// The modal host's own pages: "information" (logo, name, version, word size, web site),
// "confirmDelete" (the filled edit slot, deleted on "yes") and "progressBar_" (the progress
// control of long jobs, no buttons). Each is built by name through ModalHost.
#pragma once

#include "ui/modal/delete_confirmation.h"
#include "ui/modal/modal_host.h"
#include "ui/widgets/progress_bar.h"

class QLabel;

namespace xol::ui {

class InformationPage : public ModalPage {
    Q_OBJECT
public:
    InformationPage(ModalHost& host, QWidget* parent = nullptr);
    ModalPageDescription Describe() override;
    [[nodiscard]] QLabel* Link() const { return link_; }

private:
    QLabel* link_;
};

class DeleteConfirmationPage : public ModalPage {
    Q_OBJECT
public:
    DeleteConfirmationPage(ModalHost& host, QWidget* parent = nullptr);
    ModalPageDescription Describe() override;
    [[nodiscard]] DeleteConfirmation& Logic() { return logic_; }

private:
    DeleteConfirmation logic_;
};

class ProgressPage : public ModalPage {
    Q_OBJECT
public:
    ProgressPage(ModalHost& host, QWidget* parent = nullptr);
    ModalPageDescription Describe() override;
    [[nodiscard]] ProgressBar* Bar() const { return bar_; }
    // The caption above the bar (the job's name), optional.
    void SetCaption(const QString& text);

private:
    ProgressBar* bar_;
    QLabel* caption_;
};

} // namespace xol::ui
