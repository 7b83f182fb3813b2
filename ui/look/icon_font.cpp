#include "ui/look/icon_font.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <utility>

// The font resource lives in the static ui library, so it is registered by hand.
static void InitFontResource() { Q_INIT_RESOURCE(fonts); }

namespace xol::ui {

QString IconFontFamily() {
    static const QString family = [] {
        InitFontResource();
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/xol/fonts/fas.ttf"));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

QFont IconFont(int pixelSize) {
    QFont font(IconFontFamily());
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QString IconStyleSheet(int pixelSize, const QString& colour) {
    return QStringLiteral("font-family: '%1'; font-size: %2px; color: %3;").arg(IconFontFamily()).arg(pixelSize).arg(colour);
}

char16_t NearestGlyph(char16_t codePoint) {
    // Code points of the newer solid set that the packaged font spells differently.
    static constexpr std::array<std::pair<char16_t, char16_t>, 7> nearest{{
        {u'\uF2F5', u'\uF08B'}, // sign-out-alt → sign-out (the export selection's title)
        {u'\uF2ED', u'\uF1F8'}, // trash-alt → trash
        {u'\uF35D', u'\uF08E'}, // external-link-alt → external-link
        {u'\uF2F1', u'\uF021'}, // sync-alt → refresh
        {u'\uF3C5', u'\uF041'}, // map-marker-alt → map-marker
        {u'\uF304', u'\uF040'}, // pen → pencil
        {u'\uF1C5', u'\uF1C5'}, // file-image
    }};
    for (const auto& [from, to] : nearest)
        if (from == codePoint) return to;
    return codePoint;
}

} // namespace xol::ui
