/*
 * Looks a key up in the translator and converts the UTF-16 text.
 */
#include "ui/platform/qt_text.h"

#include "core/translator.h"

namespace xol::ui {

QString Tr(const xol::Translator& texts, std::string_view key) { return ToQ(texts.Text(key)); }

} // namespace xol::ui
