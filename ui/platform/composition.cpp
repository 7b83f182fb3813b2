/*
 * Runs the shake and the loader on QVariantAnimation over a 0 to 1 progress. StartShake turns the
 * progress into a widget's x position through ShakeOffset. LoaderSpinner turns it into an angle
 * through LoaderAngle and repaints a ring rotated by that angle.
 */
#include "ui/platform/composition.h"

#include "ui/platform/shake_curve.h"
#include "ui/look/theme.h"

#include <QPainter>
#include <QPointer>

namespace xol::ui {

void StartShake(QWidget* element) {
    if (!element) return;
    // a shake already running started from the element's place: the new one starts from there
    // too (not from wherever the running one has moved it), and the running one stops
    QPoint origin = element->pos();
    // The running shake is found by its object name. Clearing the name and its connections to the
    // element keeps it from being found again or from moving the element once stopped.
    if (auto* running = element->findChild<QVariantAnimation*>(QStringLiteral("xolShake"), Qt::FindDirectChildrenOnly)) {
        origin = running->property("origin").toPoint();
        running->setObjectName(QString());
        QObject::disconnect(running, nullptr, element, nullptr);
        running->stop(); // deletes itself
    }
    auto* shake = new QVariantAnimation(element);
    shake->setObjectName(QStringLiteral("xolShake"));
    shake->setProperty("origin", origin);
    shake->setDuration(kShakeMs);
    shake->setStartValue(0.0);
    shake->setEndValue(1.0);
    QPointer<QWidget> target(element);
    QObject::connect(shake, &QVariantAnimation::valueChanged, element, [target, origin](const QVariant& v) {
        // The offset is rounded to whole pixels around the saved origin. At progress 1 the curve
        // is back at 0, and finished places the element exactly on origin.
        if (target) target->move(origin.x() + static_cast<int>(std::lround(ShakeOffset(v.toDouble()))), origin.y());
    });
    QObject::connect(shake, &QVariantAnimation::finished, element, [target, origin] {
        if (target) target->move(origin);
    });
    shake->start(QAbstractAnimation::DeleteWhenStopped);
}

LoaderSpinner::LoaderSpinner(QWidget* parent) : QWidget(parent) {
    turn_.setDuration(kLoaderTurnMs);
    turn_.setStartValue(0.0);
    turn_.setEndValue(1.0);
    // A loop count of -1 repeats without end, one turn every 400 ms.
    turn_.setLoopCount(-1);
    turn_.setEasingCurve(QEasingCurve::Linear);
    connect(&turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        angle_ = LoaderAngle(v.toDouble());
        update();
    });
}

void LoaderSpinner::Start() {
    if (turn_.state() == QAbstractAnimation::Running) {
        turn_.stop();
        return;
    }
    turn_.start();
}

bool LoaderSpinner::Turning() const { return turn_.state() == QAbstractAnimation::Running; }

void LoaderSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves 3 pixels on each side for the 3 pixel pen, so the 40 by 40 size hint gives a ring of
    // 34.
    const double side = std::min(width(), height()) - 6.0;
    p.translate(width() / 2.0, height() / 2.0); // centre point at half the size
    p.rotate(angle_);
    const QRectF ring(-side / 2, -side / 2, side, side);
    QPen track(QColor(255, 255, 255, 30), 3);
    p.setPen(track);
    p.drawEllipse(ring);
    QPen arc(ThemeColour("xolAccent"), 3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    // Angles are in sixteenths of a degree: a 100 degree arc starts at the top, and the negative
    // span runs clockwise.
    p.drawArc(ring, 90 * 16, -100 * 16);
}

} // namespace xol::ui
