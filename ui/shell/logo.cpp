/*
 * Produces the logo picture. ProgramLogo decodes the caller's PNG bytes and scales them to the
 * requested side. If the bytes are empty or cannot be decoded, DrawnLogo paints a gradient tile
 * with a row of shrinking squares and a bar under them.
 */
#include "ui/shell/logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace xol::ui {

QPixmap PixmapFromBytes(const std::vector<std::uint8_t>& bytes) {
    QPixmap pixmap;
    // An empty vector skips decoding. Both that and a failed loadFromData leave a null pixmap,
    // which ProgramLogo tests for.
    if (!bytes.empty()) pixmap.loadFromData(bytes.data(), static_cast<uint>(bytes.size()));
    return pixmap;
}

QPixmap DrawnLogo(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    QLinearGradient g(0, 0, s, s);
    g.setColorAt(0.0, QColor(0x3D, 0x9B, 0xFF));
    g.setColorAt(1.0, QColor(0x7A, 0x4D, 0xFF));
    QPainterPath tile;
    // Leaves a 4% transparent margin on every side, with corners rounded at 22% of the side.
    tile.addRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.22, s * 0.22);
    p.fillPath(tile, g);
    // one picture becoming a set: squares of shrinking size
    p.setPen(Qt::NoPen);
    // Square sides as fractions of the side, left to right.
    const double sizes[] = {0.28, 0.19, 0.12, 0.07};
    double x = s * 0.13;
    const double base = s * 0.70;
    // Example for side 100: widths 28, 19, 12 and 7 start at x 13, 44.5, 67 and 82.5. Each square
    // sits on the line y = 70, and alpha drops from 255 by 45 per square to 120.
    for (int i = 0; i < 4; ++i) {
        const double w = s * sizes[i];
        p.setBrush(QColor(255, 255, 255, 255 - i * 45));
        p.drawRoundedRect(QRectF(x, base - w, w, w), w * 0.22, w * 0.22);
        x += w + s * 0.035;
    }
    p.setBrush(QColor(255, 255, 255, 210));
    // The bar starts at 76% of the height, just below the squares' common base at 70%.
    p.drawRoundedRect(QRectF(s * 0.13, s * 0.76, s * 0.74, s * 0.05), s * 0.025, s * 0.025);
    return pixmap;
}

QPixmap ProgramLogo(int side, const std::vector<std::uint8_t>& png) {
    QPixmap rendered = PixmapFromBytes(png);
    if (!rendered.isNull())
        return rendered.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return DrawnLogo(side);
}

} // namespace xol::ui
