// ImageDropControl: the zone that takes the source picture (drop from a file manager, click to
// pick, paste a picture or a path, right-click to clear or, when empty, for its menu), renders
// its preview through the engine on a worker thread and shows a spinning loader meanwhile. The
// rules live in ImageDropLogic and paste_source.h; this is the widget.
#pragma once

#include "core/job_runner.h"
#include "core/translator.h"
#include "ui/platform/animation.h"
#include "ui/drop/drop_logic.h"
#include "ui/drop/source_report.h"
#include "ui/widgets/toast_queue.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QPainter;
class QTemporaryDir;
class QVariantAnimation;

namespace xol::ui {

class Look;

// What the zone asks of its owner: dimming the window around the file picker, showing a toast,
// the translator of its texts (the window's; none: the keys themselves) and the job runner its
// previews render on (the context's, completions on the UI thread; none: no preview is made).
struct DropHost {
    std::function<void(bool dim)> dim;
    std::function<void(ToastRecord)> toast;
    std::shared_ptr<const xol::Translator> texts;
    xol::JobRunner* jobs = nullptr;
};

class ImageDropControl : public QWidget {
    Q_OBJECT
public:
    ImageDropControl(UiPlatform& platform, const Look& look, DropHost host, QWidget* parent = nullptr);
    ~ImageDropControl() override;

    // Load file: the engine renders the file at the zone's size off the UI thread.
    void LoadFile(const std::u16string& path);
    // The file picker over the dimmed window (a click, Enter or Space on the zone, Ctrl+O).
    void Choose();
    // Removes the source (the clear button, Delete on the zone, a right click).
    void Clear();
    // The clipboard's file, or its picture saved to a temporary PNG, becomes the source (Ctrl+V,
    // the menu); with neither, a toast says so.
    void Paste();
    // Shows encoded bytes (a stored group icon) without the engine.
    void SetImage(const std::string& bytes);
    void SetTargetWidth(std::uint16_t width) { logic_.SetTargetWidth(width); }
    void SetTargetHeight(std::uint16_t height) { logic_.SetTargetHeight(height); }
    // The text under the drop icon (a message key).
    void SetHintKey(std::string key);
    void Retranslate();

    [[nodiscard]] ImageDropLogic& Logic() { return logic_; }
    [[nodiscard]] bool HasImage() const { return logic_.HasImage(); }
    [[nodiscard]] const QPixmap& Preview() const { return preview_; }
    // What the zone says about its source (SourceReport::Kind::None when it holds none).
    [[nodiscard]] const SourceReport& Report() const { return report_; }
    // "name · width × height · kind" of the shown source (with the reason of a refusal); empty
    // when none is shown.
    [[nodiscard]] const QString& SourceInfo() const { return info_; }

    QSize sizeHint() const override { return {260, 220}; }

Q_SIGNALS:
    // The report changed (a new source, a refusal, or none); `info` is its one-line text.
    void sourceInfoChanged(const QString& info);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SetReport(SourceReport report);
    void UpdateOpacityImage(float v) { imageOpacity_ = v, update(); }
    void UpdateOpacityLoader(float v) { loaderOpacity_ = v, update(); }
    void UpdateOpacityDropDudi(float v) { dropOpacity_ = v, update(); }
    void UpdateHoverDropZone(float v) { hover_ = v, update(); }
    void Rotation(bool on);
    void OpenMenu(const QPoint& at); // the empty zone's menu: choose, paste
    // A colour readable on the look's background.
    [[nodiscard]] QColor Readable(const QColor& colour) const;
    // A refusal inside the zone: its title, then the reason, wrapped in `area`.
    void DrawRefusal(QPainter& p, const QRectF& area, const QString& title, const QString& reason) const;
    [[nodiscard]] QString Tr(std::string_view key) const;

    UiPlatform& platform_;
    const Look& look_;
    DropHost host_;
    // before the logic: its machine enters idle (and calls the visuals) while it is built
    std::unique_ptr<ValueAnimation> imageAnimation_, loaderAnimation_, dropAnimation_, hoverAnimation_;
    QVariantAnimation* rotation_ = nullptr;
    QPixmap preview_;
    SourceReport report_;
    QString info_; // the line under the zone
    std::unique_ptr<QTemporaryDir> pasted_; // pasted pictures, removed with the control
    int pastedCount_ = 0;
    ImageDropLogic logic_;
    std::string hintKey_ = "dropSourceHere";
    QString hint_;
    float imageOpacity_ = 0, loaderOpacity_ = 0, dropOpacity_ = 0, hover_ = 0;
    double angle_ = 0;
};

} // namespace xol::ui
