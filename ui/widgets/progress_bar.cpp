/*
 * Paints progress as a rounded track with a fill proportional to the clamped value, plus a
 * right-aligned percent label. SetMode starts a 20 ms UI timer for the animate and marquee modes.
 * Each tick advances the shared SheenClock and repaints, and paintEvent turns the phase into the
 * position of two white highlights. SetPerCentAsync posts the change so that PerCent runs on the
 * UI thread.
 */
#include "ui/widgets/progress_bar.h"

#include "ui/platform/qt_text.h"
#include "ui/look/look.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace xol::ui {

namespace {
constexpr int kTrackHeight = 10;
}

ProgressBar::ProgressBar(UiPlatform& platform, const Look& look, QWidget* parent)
    : QWidget(parent), platform_(platform), look_(look), label_(ToQ(PerCentLabel(0.0))) {
    setMinimumHeight(40);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::PerCent(double x) {
    value_ = ClampPerCent(x);
    label_ = ToQ(PerCentLabel(value_));
    update();
}

void ProgressBar::SetPerCentAsync(double x) {
    QPointer<ProgressBar> self(this);
    platform_.Post([self, x] {
        // The QPointer drops the update if the bar was destroyed before the posted task ran.
        if (self) self->PerCent(x);
    });
}

void ProgressBar::SetMode(int mode) {
    // Any value other than 1 or 2 means idle, which drops the timer handle. An existing timer is
    // kept when switching between the two running modes.
    mode_ = mode == 1 ? ProgressMode::Animate : mode == 2 ? ProgressMode::Marquee : ProgressMode::Idle;
    if (mode_ == ProgressMode::Idle) {
        sheen_.reset();
        phase_ = 1.0;
    } else if (!sheen_) {
        sheen_ = platform_.StartUiTimer(std::chrono::milliseconds(20), [this] { Sheen(); });
    }
    update();
}

void ProgressBar::SetColour(int colour) {
    colour_ = colour;
    update();
}

void ProgressBar::Sheen() {
    phase_ = SheenClock::Phase(SheenClock::Advance());
    update();
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    // Room is kept for the widest label, so the track's width does not change as the value moves.
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("100.00 %")) + 16;
    const QRectF track(1, (height() - kTrackHeight) / 2.0, std::max(10, width() - labelWidth) - 2, kTrackHeight);
    const double W = track.width();
    const double radius = kTrackHeight / 2.0;

    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    p.fillPath(trackPath, look_.Colours().badge);

    const QColor fill = ThemeColour(ProgressColourResource(colour_));
    p.save();
    p.setClipPath(trackPath);
    if (mode_ == ProgressMode::Marquee) {
        // the whole track breathes in the bar's colour while the amount is unknown
        QColor dim = fill;
        dim.setAlphaF(0.25);
        p.fillRect(track, dim);
    }
    const QRectF filled(track.left(), track.top(), W * value_, track.height());
    // This clip intersects the track path, so the highlights drawn after it stay inside the filled
    // part.
    p.setClipRect(filled, Qt::IntersectClip);
    p.fillPath(trackPath, fill);
    if (mode_ != ProgressMode::Idle) {
        for (const double share : {0.2, 0.4}) {
            const double w = share * W;
            const double x = track.left() + HighlightX(w, W, phase_);
            QLinearGradient g(x, 0, x + w, 0);
            g.setColorAt(0.0, QColor(255, 255, 255, 0));
            // The narrower highlight (0.2·W) is the brighter one, at alpha 90 against 50.
            g.setColorAt(0.5, QColor(255, 255, 255, share < 0.3 ? 90 : 50));
            g.setColorAt(1.0, QColor(255, 255, 255, 0));
            p.fillRect(QRectF(x, track.top(), w, track.height()), g);
        }
    }
    p.restore();

    p.setPen(look_.Colours().text);
    p.drawText(QRectF(width() - labelWidth, 0, labelWidth, height()), Qt::AlignRight | Qt::AlignVCenter, label_);
}

} // namespace xol::ui
