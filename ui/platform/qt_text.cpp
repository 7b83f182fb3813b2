#include "ui/platform/qt_text.h"

#include "core/translator.h"

namespace xol::ui {

QString Tr(std::string_view key) { return ToQ(xol::TranslateKey(key)); }

} // namespace xol::ui
