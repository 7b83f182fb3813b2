// ProgressBar: the progress control of long jobs. A rounded track, a coloured fill of width
// W·PerCent, the "5.25 %" label and, while animating, two highlights sweeping the fill on a
// 20 ms UI timer. Setters are for the UI thread; SetPerCentAsync may be called from any thread.
#pragma once

#include "ui/widgets/progress_value.h"
#include "ui/platform/ui_platform.h"

#include <QWidget>

#include <memory>

namespace xol::ui {

class Look;

class ProgressBar : public QWidget {
    Q_OBJECT
public:
    ProgressBar(UiPlatform& platform, const Look& look, QWidget* parent = nullptr);
    ~ProgressBar() override;

    void PerCent(double x);
    void SetPerCentAsync(double x); // posted to the UI thread
    void SetMode(int mode);         // 0 idle, 1 animate, 2 marquee
    void SetColour(int colour);     // 0 green, 1 blue, 2 yellow, other red

    [[nodiscard]] double Value() const { return value_; }
    [[nodiscard]] QString Label() const { return label_; }
    [[nodiscard]] ProgressMode Mode() const { return mode_; }
    [[nodiscard]] QString ColourState() const { return QString::fromLatin1(ProgressColourState(colour_)); }
    [[nodiscard]] bool SheenRunning() const { return sheen_ != nullptr; }

    QSize sizeHint() const override { return {520, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Sheen();

    UiPlatform& platform_;
    const Look& look_;
    double value_ = 0.0;
    QString label_;
    ProgressMode mode_ = ProgressMode::Idle;
    int colour_ = 0;
    double phase_ = 1.0;
    std::unique_ptr<TimerHandle> sheen_;
};

} // namespace xol::ui
