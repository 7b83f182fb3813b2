// ToastHost: the toast host of the main window. Any thread may queue a toast (through its
// Sink(), which the window hands to what it builds); the UI thread shows them
// one at a time: rise and fade in, a thin timeout bar, then move up and fade out, placed clear
// of the window's primary action (toast_placement.h). A toast with an action shows its button
// (the file manager on a folder, through the platform; a warning with the folder's path when
// nothing opens it); everywhere else the toast lets clicks through to the window below.
#pragma once

#include "core/translator.h"
#include "ui/widgets/toast_sink.h"
#include "ui/platform/animation.h"
#include "ui/widgets/toast_queue.h"

#include <QFrame>

#include <atomic>
#include <functional>
#include <vector>
#include <memory>

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;

namespace xol::ui {

class ToastHost : public QFrame {
    Q_OBJECT
public:
    // `texts`: what the keys of the toasts are translated with (the window's).
    ToastHost(UiPlatform& platform, std::shared_ptr<const xol::Translator> texts, QWidget* parent);
    ~ToastHost() override;

    // Thread-safe.
    void Show(ToastRecord record);
    // Keys translated now, then queued: what the window hands to its views, pages and jobs.
    // It outlives the host safely (a toast sent after the host went shows nothing).
    [[nodiscard]] std::shared_ptr<ToastSink> Sink() const { return sink_; }
    // The record being shown (for tests and screenshots), if any.
    [[nodiscard]] bool Showing() const { return queue_.Showing(); }
    [[nodiscard]] std::size_t Waiting() const { return queue_.Waiting(); }
    [[nodiscard]] QString ShownTitle() const;
    [[nodiscard]] QString ShownMessage() const;
    // The button of a toast with an action (hidden otherwise).
    [[nodiscard]] QPushButton* ActionButton() const { return action_; }
    // Keeps the toast at its place inside the parent (bottom right, clear of the keep-clear areas).
    void Reposition();
    // What a toast must not cover, in the parent's coordinates (the main view's Generate, …).
    void SetKeepClear(std::function<std::vector<QRect>()> areas);

Q_SIGNALS:
    void shown(QString title, QString message);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Present(const ToastRecord& record); // UI thread
    void ApplyEntry(float v);
    void FadedOut();
    void Leave(); // starts the move up and fade out
    void PlaceAction(); // the button over its place in the toast
    void OpenActionFolder(const std::u16string& folder);

    UiPlatform& platform_;
    ToastQueue queue_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* message_;
    QPushButton* action_; // a child of the parent, laid over actionSlot_
    QWidget* actionSlot_;
    QGraphicsOpacityEffect* actionEffect_;
    std::function<std::vector<QRect>()> keepClear_;
    std::u16string actionFolder_;
    QColor colour_;
    float timeout_ = 0.0f;
    bool appearing_ = true;
    std::unique_ptr<ValueAnimation> entry_;
    std::unique_ptr<ValueAnimation> timeoutAnimation_;
    std::shared_ptr<ToastSink> sink_;
};

// The host's ToastSink: keys translated now, then queued.
class ToastSinkAdapter final : public ToastSink {
public:
    ToastSinkAdapter(ToastHost* host, std::shared_ptr<const xol::Translator> texts)
        : texts_(std::move(texts)), host_(host) {}
    void ShowToast(ToastLevel level, const std::string& titleKey, const std::string& textKey, int durationMs,
                   const std::u16string& extraText) override;
    // With an "openFolder" button on the folder.
    void ShowFolderToast(ToastLevel level, const std::string& titleKey, const std::string& textKey, int durationMs,
                         const std::u16string& extraText, const std::u16string& folder) override;
    void ShowRecord(ToastRecord record);
    void Detach() { host_.store(nullptr); }

private:
    std::shared_ptr<const xol::Translator> texts_;
    std::atomic<ToastHost*> host_;
};

// The success and error toasts of UI code (2400 ms), their titles from `texts`.
[[nodiscard]] ToastRecord SuccessToastRecord(const xol::Translator& texts, const std::u16string& message = {});
[[nodiscard]] ToastRecord ErrorToastRecord(const xol::Translator& texts, const std::u16string& message = {});

} // namespace xol::ui
