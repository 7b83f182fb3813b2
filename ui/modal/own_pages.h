// The window's own modal pages: "information" (logo, name, version, word size, web site),
// "confirmDelete" (the requested item, deleted on "yes") and "progressBar_" (the progress
// control of long jobs, no buttons). The window builds them for their requests.
#pragma once

#include "core/translator.h"
#include "ui/modal/delete_confirmation.h"
#include "ui/modal/modal_host.h"
#include "ui/modal/page_request.h"
#include "ui/widgets/progress_bar.h"

class QLabel;

namespace xol::ui {

class InformationPage : public ModalPage {
    Q_OBJECT
public:
    // `siteHost` is shown as the link; a click opens `siteAddress`.
    InformationPage(UiPlatform& platform, std::shared_ptr<const xol::Translator> texts, const QPixmap& logo,
                    const std::string& siteHost, std::string siteAddress, QWidget* parent = nullptr);
    ModalPageDescription Describe() override;
    [[nodiscard]] QLabel* Link() const { return link_; }

private:
    QLabel* link_;
};

class DeleteConfirmationPage : public ModalPage {
    Q_OBJECT
public:
    DeleteConfirmationPage(ConfirmDelete request, std::shared_ptr<ToastSink> toasts,
                           std::shared_ptr<const xol::Translator> texts, QWidget* parent = nullptr);
    ModalPageDescription Describe() override;
    [[nodiscard]] DeleteConfirmation& Logic() { return logic_; }
    // What goes with a group or folder (hidden for a template).
    [[nodiscard]] QLabel* ContentsLabel() const { return contents_; }

private:
    DeleteConfirmation logic_;
    QLabel* contents_ = nullptr;
};

// "confirmAction": a question with its message; "yes" closes the page and then goes on, "no"
// (the default answer) only closes it.
class ConfirmActionPage : public ModalPage {
    Q_OBJECT
public:
    ConfirmActionPage(UiPlatform& platform, ConfirmAction request, std::shared_ptr<const xol::Translator> texts,
                      QWidget* parent = nullptr);
    ModalPageDescription Describe() override;
    [[nodiscard]] QLabel* Message() const { return message_; }

private:
    UiPlatform& platform_;
    ConfirmAction request_;
    QLabel* message_;
};

class ProgressPage : public ModalPage {
    Q_OBJECT
public:
    // With `cancel`, the page offers Cancel (button and Escape); the job closes the page.
    ProgressPage(UiPlatform& platform, const Look& look, std::shared_ptr<const xol::Translator> texts,
                 std::function<void()> cancel = {}, QWidget* parent = nullptr);
    ModalPageDescription Describe() override;
    [[nodiscard]] ProgressBar* Bar() const { return bar_; }
    // The caption above the bar (the job's name), optional.
    void SetCaption(const QString& text);
    // "n of N" under the bar, and the bar itself.
    void SetCount(std::uint64_t done, std::uint64_t total);
    // The file being written (its name shown, the full path as tooltip).
    void SetFile(const QString& path);
    [[nodiscard]] QLabel* CaptionLabel() const { return caption_; }
    [[nodiscard]] QLabel* CountLabel() const { return count_; }
    [[nodiscard]] QLabel* FileLabel() const { return file_; }

private:
    ProgressBar* bar_;
    QLabel* caption_;
    QLabel* count_;
    QLabel* file_;
    std::function<void()> cancel_;
};

} // namespace xol::ui
