// Look: which of the two looks the program shows, the one piece of state of the look. The
// desktop start owns it (ui/app/desktop.h) and hands it to the main window, which switches it
// from the Style menu and hands it on to the views, pages and widgets that paint with it.
#pragma once

#include "ui/look/theme.h"

class QApplication;

namespace xol::ui {

class Look {
public:
    explicit Look(ThemeKind kind = ThemeKind::Dark) : kind_(kind) {}
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;

    [[nodiscard]] ThemeKind Kind() const { return kind_; }
    [[nodiscard]] bool IsLight() const { return kind_ == ThemeKind::Light; }
    [[nodiscard]] const ThemeColours& Colours() const { return ColoursOf(kind_); }
    // A format's badge colour as text on this look (see Readable in theme.h).
    [[nodiscard]] QColor Readable(const QColor& colour) const { return xol::ui::Readable(kind_, colour); }
    // Becomes `kind` and applies it to the whole application (ApplyTheme).
    void Apply(QApplication& app, ThemeKind kind) {
        kind_ = kind;
        ApplyTheme(app, kind);
    }

private:
    ThemeKind kind_;
};

} // namespace xol::ui
