// FlowLayout: lays its items out left to right and starts a new row when the width runs out
// (the format counters at narrow window sizes). Height follows width (heightForWidth).
#pragma once

#include <QLayout>

#include <memory>
#include <vector>

namespace xol::ui {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 4);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return static_cast<int>(items_.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    [[nodiscard]] QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places (or only measures) the items in `rect`; returns the height used.
    int Arrange(const QRect& rect, bool place) const;

    std::vector<QLayoutItem*> items_; // owned, deleted with the layout
    int gap_;
};

} // namespace xol::ui
