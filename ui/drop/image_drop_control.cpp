#include "ui/drop/image_drop_control.h"
#include "ui/drop/system_clipboard.h"
#include "ui/drop/paste_source.h"

#include "core/colour.h"
#include "core/logger.h"
#include "core/text.h"
#include "generation/picture_source.h"
#include "ui/look/icon_font.h"
#include "ui/platform/qt_text.h"
#include "ui/look/look.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <filesystem>

namespace xol::ui {
namespace {
// The colour goes to and from "#AARRGGBB" text because interpolate blends colours given as text.
QColor FromArgbText(const std::string& text) { return QColor::fromString(QString::fromStdString(text)); }
std::string ArgbText(const QColor& colour) { return colour.name(QColor::HexArgb).toStdString(); }

// Shared by a load whose file does not exist and by a drop that carries no local file.
ToastRecord FileNotFoundToast(const xol::Translator& texts) {
    ToastRecord toast;
    toast.level = 3;
    toast.title = texts.Text("error");
    toast.message = texts.Text("fileNotFound");
    toast.duration = 2400;
    return toast;
}
} // namespace

// An empty report clears the line. Any report is drawn again at once and announced with its
// translated line.
void ImageDropControl::SetReport(SourceReport report) {
    if (report.Refusal())
        xol::WriteLog(xol::LogLevel::Warning, u"drop zone: " + report.fileName + u": " + report.reason);
    report_ = std::move(report);
    info_ = ToQ(report_.Line(*host_.texts));
    update();
    Q_EMIT sourceInfoChanged(info_);
}

// Every visual checks its animation pointer, because the logic is built, and its machine started,
// before the constructor body creates the animations.
ImageDropControl::ImageDropControl(UiPlatform& platform, const Look& look, DropHost host, QWidget* parent)
    : QWidget(parent), platform_(platform), look_(look), host_(std::move(host)), logic_([this] {
          DropVisuals v;
          // the machine enters idle while the control is being built: the animations come later
          v.dropIcon = [this](bool on) {
              if (dropAnimation_) dropAnimation_->Pulls(on);
          };
          v.loader = [this](bool on) {
              if (!loaderAnimation_) return;
              Rotation(on);
              loaderAnimation_->Pulls(on);
          };
          v.image = [this](bool on) {
              if (imageAnimation_) imageAnimation_->Pulls(on);
          };
          v.showPreview = [this](const std::string& bytes) {
              QPixmap pixmap;
              // A decode failure leaves a null pixmap, and paintEvent then skips the image layer.
              pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
              preview_ = pixmap;
          };
          v.fileNotFound = [this] {
              if (host_.toast) host_.toast(FileNotFoundToast(*host_.texts));
          };
          return v;
      }()) {
    // Without this fallback, the dereferences of host_.texts here, in painting and in the toasts
    // would have no object.
    if (!host_.texts) host_.texts = std::make_shared<xol::KeysAsText>();
    setObjectName(QStringLiteral("imageDropControl"));
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(180, 150);
    QPointer<ImageDropControl> self(this);
    // each animation posts its value to the UI thread on every tick
    auto make = [this, self](void (ImageDropControl::*apply)(float), std::unique_ptr<ValueAnimation>& slot) {
        slot = std::make_unique<ValueAnimation>(platform_, 60, 320, [this, self, apply](float v, bool) {
            platform_.Post([self, apply, v] {
                if (self) (self->*apply)(v);
            });
        });
    };
    make(&ImageDropControl::UpdateOpacityImage, imageAnimation_);
    make(&ImageDropControl::UpdateOpacityLoader, loaderAnimation_);
    make(&ImageDropControl::UpdateOpacityDropDudi, dropAnimation_);
    make(&ImageDropControl::UpdateHoverDropZone, hoverAnimation_);
    // The spinner angle runs from 0 to 359 over 400 ms, linearly and without end, and each value
    // repaints the zone.
    rotation_ = new QVariantAnimation(this);
    rotation_->setStartValue(0.0);
    rotation_->setEndValue(359.0);
    rotation_->setDuration(400);
    rotation_->setLoopCount(-1);
    rotation_->setEasingCurve(QEasingCurve::Linear);
    connect(rotation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        angle_ = value.toDouble();
        update();
    });
    // leaving the shown state (cleared, or a new load) empties the line under the zone
    logic_.imageChanged.connect([self](const std::u16string& path) {
        // Only a report that is actually shown is cleared, so an empty zone does not emit its line
        // again.
        if (self && path.empty() && self->report_.kind != SourceReport::Kind::None) self->SetReport({});
    });
    // the machine started in idle before the animations existed: show the drop icon now
    dropOpacity_ = 1.0f;
    dropAnimation_->SetValue(1.0f);
    Retranslate();
}

// The animations go first, in the body, before any other member is destroyed. Their callbacks
// capture this.
ImageDropControl::~ImageDropControl() {
    imageAnimation_.reset();
    loaderAnimation_.reset();
    dropAnimation_.reset();
    hoverAnimation_.reset();
}

void ImageDropControl::SetHintKey(std::string key) {
    hintKey_ = std::move(key);
    Retranslate();
}

// The report line is rebuilt in the new language and emitted only when there is a report.
void ImageDropControl::Retranslate() {
    hint_ = Tr(hintKey_);
    if (report_.kind != SourceReport::Kind::None) {
        info_ = ToQ(report_.Line(*host_.texts));
        Q_EMIT sourceInfoChanged(info_);
    }
    update();
}

QString ImageDropControl::Tr(std::string_view key) const { return ui::Tr(*host_.texts, key); }

void ImageDropControl::Rotation(bool on) {
    // each entry and exit of loading toggles it once
    if (rotation_->state() == QAbstractAnimation::Running || !on) rotation_->stop();
    else rotation_->start();
}

// The widget's own size becomes the preview size, with a negative size clamped to 0. Example: a
// 320×240 zone asks for a 320×240 preview.
void ImageDropControl::LoadFile(const std::u16string& path) {
    if (report_.kind != SourceReport::Kind::None) SetReport({}); // a refusal shown in the empty zone goes too
    const xol::PreviewRequest request = logic_.BeginLoad(path, static_cast<std::uint16_t>(std::max(0, width())),
                                                         static_cast<std::uint16_t>(std::max(0, height())));
    if (!host_.jobs) { // a zone without a runner makes no preview: it ends in idle as after an empty result
        xol::PreviewResult none;
        // The empty result carries the current token, so Result takes it and raises ResultEmpty
        // instead of dropping it as stale.
        none.token = request.token;
        (void)logic_.Result(none);
        return;
    }
    QPointer<ImageDropControl> self(this);
    // worker: the file check, the render and, for a file-type icon, whether the file should have
    // been a picture; UI thread: the result, if the control still stands
    struct Outcome {
        bool exists = false;
        xol::PreviewResult result;
        bool looksLikePicture = false;
    };
    // The worker fills the outcome, and the UI closure reads it afterwards; the shared pointer
    // keeps it alive across both.
    auto outcome = std::make_shared<Outcome>();
    host_.jobs->Run(
        [request, outcome](const xol::CancelFlag&) {
            const std::string file = xol::ToUtf8(request.sourcePath);
            std::error_code ec;
            // This is the error_code form, so an unreadable path counts as missing instead of
            // throwing.
            const bool exists = std::filesystem::exists(std::filesystem::path(file), ec);
            outcome->exists = exists && !ec;
            if (!outcome->exists) return;
            try {
                outcome->result = xol::RenderPreview(request);
                if (outcome->result.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon))
                    outcome->looksLikePicture = xol::LooksLikePicture(file);
            } catch (...) {
                outcome->result = {}; // a failing engine call ends in idle like an empty result
                // The token is kept so the UI side treats the failure as the current load's empty
                // result, and the zone does not stay in loading.
                outcome->result.token = request.token;
            }
        },
        [self, outcome, token = request.token, path = request.sourcePath] {
            if (!self) return;
            if (!outcome->exists) {
                self->logic_.FileMissing(token);
                return;
            }
            const auto& result = outcome->result;
            // The token check is made here so that a stale result leaves the report of the newer
            // load untouched.
            const auto current = self->logic_.Token();
            const bool isCurrent = current && *current == result.token;
            const bool shown = self->logic_.Result(result);
            if (isCurrent) self->SetReport(ReportSource(path, result, shown, outcome->looksLikePicture));
        });
}

void ImageDropControl::SetImage(const std::string& bytes) {
    QPointer<ImageDropControl> self(this);
    // later, on the UI thread, as a dropped picture's bytes arrive
    platform_.Post([self, bytes] {
        if (self) self->logic_.SetImage(bytes);
    });
}

void ImageDropControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The 1.5 inset keeps the 2-pixel border inside the widget.
    const QRectF zone = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(zone, 14, 14);
    const ThemeColours& look = look_.Colours();
    p.fillPath(path, look.dropZone);
    // the border between its rest and hover colours, with an accent dash while dragging over
    QColor border = FromArgbText(xol::interpolate(ArgbText(look.dropBorder), ArgbText(look.dropHover), hover_, true));
    // A refusal overrides the hover blend: red for a refused source, orange for any other refusal
    // kind.
    if (report_.Refusal()) border = Readable(ThemeColour(report_.kind == SourceReport::Kind::Refused ? "xolColorRed" : "xolColorOrange"));
    p.setPen(QPen(border, 2));
    p.drawPath(path);
    if (hasFocus()) {
        // the keyboard focus: an accent ring inside the border
        QPainterPath ring;
        ring.addRoundedRect(zone.adjusted(3, 3, -3, -3), 12, 12);
        p.setPen(QPen(ThemeColour("xolAccent"), 1.5));
        p.drawPath(ring);
    }
    QColor dash = ThemeColour("xolAccent");
    // Example: the dash alpha is 0.25 at rest and 0.80 with hover_ at 1.
    dash.setAlphaF(0.25 + 0.55 * hover_);
    QPen dashed(dash, 1.6, Qt::DashLine);
    dashed.setDashPattern({5, 4});
    p.setPen(dashed);
    p.drawRoundedRect(zone.adjusted(7, 7, -7, -7), 10, 10);

    const bool refused = report_.kind == SourceReport::Kind::Refused;
    if (dropOpacity_ > 0.0f) {
        p.setOpacity(dropOpacity_);
        p.setFont(IconFont(40));
        // a refusal takes the hint's place until the next source or Clear: why the file was not read
        p.setPen(refused ? Readable(ThemeColour("xolColorRed")) : look.dropGlyph);
        const QRectF iconRect(zone.left(), zone.center().y() - 52, zone.width(), 56);
        // A refused source shows a different glyph, drawn in red.
        p.drawText(iconRect, Qt::AlignCenter, QString(QChar(NearestGlyph(refused ? u'\uF05E' : u'\uF093'))));
        QFont text = font();
        text.setPointSizeF(9.5);
        p.setFont(text);
        p.setPen(look.muted);
        const QRectF below(zone.left() + 18, zone.center().y() + 8, zone.width() - 36, zone.bottom() - zone.center().y() - 20);
        if (refused) DrawRefusal(p, below, Tr("sourceRefused"), ToQ(report_.ReasonText(*host_.texts)));
        else p.drawText(below, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, hint_);
    }
    const bool standIn = report_.kind == SourceReport::Kind::StandIn;
    if (imageOpacity_ > 0.0f && !preview_.isNull()) {
        // the icon that stands in for an unreadable picture is shown faded, under its warning
        p.setOpacity(imageOpacity_ * (standIn ? 0.35f : 1.0f));
        const QSizeF room = zone.adjusted(14, 14, -14, -14).size();
        // Example: a 400×200 preview in a 300×300 room is drawn at 300×150, centred.
        QSizeF shown = QSizeF(preview_.size()).scaled(room, Qt::KeepAspectRatio);
        const QRectF target(zone.center().x() - shown.width() / 2, zone.center().y() - shown.height() / 2, shown.width(),
                            shown.height());
        p.drawPixmap(target, preview_, QRectF(preview_.rect()));
        // The warning glyph and texts are drawn at the full image opacity, over the faded icon.
        if (standIn) {
            p.setOpacity(imageOpacity_);
            const QRectF band = zone.adjusted(18, 18, -18, -18);
            p.setFont(IconFont(28));
            p.setPen(Readable(ThemeColour("xolColorOrange")));
            p.drawText(QRectF(band.left(), band.top(), band.width(), 36), Qt::AlignCenter,
                       QString(QChar(NearestGlyph(u'\uF071'))));
            QFont text = font();
            text.setPointSizeF(9.5);
            p.setFont(text);
            DrawRefusal(p, band.adjusted(0, 44, 0, 0), Tr("sourceStandIn"), ToQ(report_.ReasonText(*host_.texts)));
        }
    }
    if (loaderOpacity_ > 0.0f) {
        p.setOpacity(loaderOpacity_);
        p.save();
        p.translate(zone.center());
        p.rotate(angle_);
        QPen ring(ThemeColour("xolAccent"), 4, Qt::SolidLine, Qt::RoundCap);
        p.setPen(ring);
        // Qt measures arc angles in sixteenths of a degree, so this draws a 270-degree arc on a
        // 40-pixel circle turned by angle_.
        p.drawArc(QRectF(-20, -20, 40, 40), 0, 270 * 16);
        p.restore();
    }
}

QColor ImageDropControl::Readable(const QColor& colour) const { return look_.Readable(colour); }

void ImageDropControl::DrawRefusal(QPainter& p, const QRectF& area, const QString& title, const QString& reason) const {
    // the title in the text colour, the reason under it, both wrapped inside the zone
    QFont bold = p.font();
    bold.setWeight(QFont::DemiBold);
    const QFontMetricsF titleMetrics(bold);
    // The title is measured first so that the reason starts 4 pixels below its wrapped height.
    const QRectF titleRect = titleMetrics.boundingRect(area, Qt::AlignHCenter | Qt::TextWordWrap, title);
    p.save();
    p.setFont(bold);
    p.setPen(look_.Colours().text);
    p.drawText(QRectF(area.left(), area.top(), area.width(), titleRect.height()), Qt::AlignHCenter | Qt::TextWordWrap, title);
    p.restore();
    p.setPen(look_.Colours().muted);
    const QRectF rest(area.left(), area.top() + titleRect.height() + 4, area.width(), area.height() - titleRect.height() - 4);
    // The reason is cut to four times the area's width, about four wrapped lines, before it is
    // drawn.
    const QString shown = QFontMetricsF(p.font()).elidedText(reason, Qt::ElideRight, rest.width() * 4);
    p.drawText(rest, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, shown);
}

void ImageDropControl::mousePressEvent(QMouseEvent* event) {
    // Any exception from the picker or the load is logged here, so it does not leave the event
    // handler.
    try {
        if (event->button() == Qt::RightButton) {
            // a shown picture is cleared at once; the empty zone offers its menu
            if (logic_.State() == DropState::show) logic_.RightClick();
            else if (logic_.State() == DropState::idle) OpenMenu(event->globalPosition().toPoint());
            return;
        }
        if (event->button() != Qt::LeftButton) return;
        Choose();
    } catch (...) {
        xol::WriteLog(xol::LogLevel::Error, std::string_view("drop zone: picker failed"));
    }
}

void ImageDropControl::Choose() {
    if (host_.dim) host_.dim(true);
    QPointer<ImageDropControl> self(this);
    // dim is captured by value, so the overlay is lifted even when the control is gone. A
    // cancelled pick loads nothing.
    platform_.PickOpenFile(u"", [self, dim = host_.dim](PickedPath file) {
        if (dim) dim(false);
        if (self && file) self->LoadFile(*file);
    });
}

void ImageDropControl::Clear() {
    if (report_.kind == SourceReport::Kind::Refused) SetReport({}); // the refusal note of the empty zone
    logic_.RightClick();
}

void ImageDropControl::OpenMenu(const QPoint& at) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("dropMenu"));
    QAction* choose = menu->addAction(Tr("chooseSource"));
    choose->setObjectName(QStringLiteral("mnChooseSource"));
    QAction* paste = menu->addAction(Tr("pasteSource"));
    paste->setObjectName(QStringLiteral("mnPasteSource"));
    paste->setShortcut(QKeySequence::Paste);
    const auto* clipboard = QGuiApplication::clipboard()->mimeData();
    // Paste is enabled only when the clipboard holds a picture, URLs or text.
    paste->setEnabled(clipboard && (clipboard->hasImage() || clipboard->hasUrls() || clipboard->hasText()));
    connect(choose, &QAction::triggered, this, [this] { Choose(); });
    connect(paste, &QAction::triggered, this, [this] { Paste(); });
    menu->popup(at);
}

void ImageDropControl::Paste() {
    const ClipboardContent content = ReadSystemClipboard();
    const PasteChoice choice =
        ChoosePaste(content, [](const std::u16string& path) { return QFileInfo(ToQ(path)).isFile(); });
    if (choice.kind == PasteChoice::Kind::File) {
        LoadFile(choice.path);
        return;
    }
    if (choice.kind == PasteChoice::Kind::Image) {
        // LoadFile reads from a path, so the pasted picture is first saved as a PNG file.
        const QImage image = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
        if (!pasted_) pasted_ = std::make_unique<QTemporaryDir>();
        // The temporary folder is made on the first paste and kept for the control's lifetime.
        // Names count up per control, so the first paste gives "pasted-1.png".
        const QString file = pasted_->isValid() ? pasted_->filePath(QStringLiteral("pasted-%1.png").arg(++pastedCount_)) : QString();
        if (!image.isNull() && !file.isEmpty() && image.save(file, "PNG")) {
            LoadFile(FromQ(file));
            return;
        }
        xol::WriteLog(xol::LogLevel::Error, std::string_view("drop zone: the pasted picture could not be saved"));
    }
    // Reached when the clipboard offered nothing usable or the picture could not be saved. A host
    // without toasts stays silent.
    if (!host_.toast) return;
    ToastRecord toast;
    toast.level = 2;
    toast.title = host_.texts->Text("warning");
    toast.message = host_.texts->Text("nothingToPaste");
    toast.duration = 3200;
    host_.toast(std::move(toast));
}

bool ImageDropControl::event(QEvent* event) {
    // Ctrl+V on the zone is the zone's own paste, not the window's shortcut
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        // Accepting the override delivers Ctrl+V to keyPressEvent here instead of to the window's
        // shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ImageDropControl::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: Choose(); return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: Clear(); return;
    default: QWidget::keyPressEvent(event);
    }
}

void ImageDropControl::dragEnterEvent(QDragEnterEvent* event) {
    // Drags without URLs are not accepted, so no drop can follow and the hover animation stays
    // off.
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    hoverAnimation_->Pulls(true);
}

void ImageDropControl::dragLeaveEvent(QDragLeaveEvent*) { hoverAnimation_->Pulls(false); }

void ImageDropControl::dropEvent(QDropEvent* event) {
    hoverAnimation_->Pulls(false);
    QString first;
    // Only the first local file is taken; other URLs and further files are ignored.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            first = url.toLocalFile();
            break;
        }
    if (first.isEmpty()) {
        if (host_.toast) host_.toast(FileNotFoundToast(*host_.texts));
        return;
    }
    event->acceptProposedAction();
    LoadFile(FromQ(first));
}

} // namespace xol::ui
