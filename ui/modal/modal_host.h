// ModalHost: the one modal host over the main window. The window builds a page for a typed
// request (ui/modal/page_request.h) and hands it here; the page describes itself and sits in a
// centred frame with title, icon glyph and up to two buttons. The rules of the keys and
// buttons live in ModalController; the window adds the dimmed layer around it.
#pragma once

#include "core/translator.h"
#include "ui/platform/animation.h"
#include "ui/platform/ui_platform.h"
#include "ui/modal/modal_controller.h"
#include "ui/widgets/toast_sink.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QFrame;
class QLabel;
class QGraphicsOpacityEffect;
class QScrollArea;

namespace xol::ui {

class ModalHost;

// A push button that paints itself at an opacity (the lock look), without a graphics effect:
// effects do not nest inside the frame's fading.
class FadingButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    void SetOpacity(double opacity);
    [[nodiscard]] double Opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double opacity_ = 1.0;
};

// A page shown inside the host. It shows its texts with the translator it is built with (the
// window's; none: the keys themselves).
class ModalPage : public QWidget {
    Q_OBJECT
public:
    explicit ModalPage(std::shared_ptr<const xol::Translator> texts, QWidget* parent = nullptr);
    [[nodiscard]] virtual ModalPageDescription Describe() = 0;

protected:
    // The text of a message key, for the page's labels and its description.
    [[nodiscard]] QString Tr(std::string_view key) const;
    [[nodiscard]] std::u16string Text(std::string_view key) const { return texts_->Text(key); }
    [[nodiscard]] const std::shared_ptr<const xol::Translator>& Texts() const { return texts_; }

private:
    std::shared_ptr<const xol::Translator> texts_;
};

class ModalHost : public QWidget {
    Q_OBJECT
public:
    // `toasts` and `texts`: the window's, where the pages it shows report and what they show
    // their texts with.
    ModalHost(UiPlatform& platform, std::shared_ptr<ToastSink> toasts, std::shared_ptr<const xol::Translator> texts,
              QWidget* parent);
    ~ModalHost() override;

    // Shows a built page under its element name ("xolGroup", …) and takes it over; null shows
    // nothing and closes the host (false).
    bool Show(ModalPage* page, std::string name);
    void Close();
    // A page is shown (from Show until Close).
    [[nodiscard]] bool IsOpen() const { return open_.load(); }
    [[nodiscard]] UiPlatform& Platform() const { return platform_; }
    [[nodiscard]] const std::shared_ptr<ToastSink>& Toasts() const { return toasts_; }
    [[nodiscard]] const std::shared_ptr<const xol::Translator>& Texts() const { return texts_; }
    void ApplyDescription(ModalPageDescription page);
    // The shown page grows or shrinks (a section it opens): the frame takes the new size, centred,
    // within the window as always.
    void ResizePage(QSize size);
    void LockButtons();
    void UnlockButtons();

    // The page's focusable fields and the two buttons, in Tab order (what Tab cycles through).
    [[nodiscard]] std::vector<QWidget*> FocusRing() const;
    // Moves the focus to the next (or previous) entry of the ring, wrapping round.
    void MoveFocus(bool forward);
    // Gives the focus to the page's first field (or the first button).
    void FocusFirstField();

    void PressEscape() { controller_.PressEscape(); }
    void PressEnter() { controller_.PressEnter(); }
    [[nodiscard]] ModalController& Controller() { return controller_; }
    [[nodiscard]] ModalPage* CurrentPage() const { return page_; }
    [[nodiscard]] const std::string& CurrentName() const { return name_; }
    [[nodiscard]] QPushButton* CancelButton() const { return cancel_; }
    [[nodiscard]] QPushButton* ValidateButton() const { return validate_; }
    [[nodiscard]] QFrame* Frame() const { return frame_; }
    // The title's glyph (the icon font).
    [[nodiscard]] QLabel* TitleIcon() const { return icon_; }

Q_SIGNALS:
    void opened();       // a page is up: the window shows its dimmed layer
    void closing();      // the page is leaving: the window fades its layer out
    void reset();        // the host has been emptied

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Popup(float v);
    void Buttons(float v);
    void Reset();
    void Centre();
    // Gives the focus back to where it was before the page opened.
    void RestoreFocus();

    UiPlatform& platform_;
    std::shared_ptr<ToastSink> toasts_;
    std::shared_ptr<const xol::Translator> texts_;
    ModalController controller_;
    std::atomic<bool> open_{false};
    QFrame* frame_;
    QLabel* icon_;
    QLabel* title_;
    QWidget* header_;
    QScrollArea* pageScroll_;
    QSize describedSize_; // the page's own size; the frame is no larger than the window allows
    QWidget* buttonRow_;
    FadingButton* cancel_;
    FadingButton* validate_;
    QGraphicsOpacityEffect* popupEffect_;
    ModalPage* page_ = nullptr;
    std::string name_;
    QPointer<QWidget> focusBefore_; // where the focus goes back to when the host empties
    std::unique_ptr<ValueAnimation> popup_;
    std::unique_ptr<ValueAnimation> buttons_;
};

} // namespace xol::ui
