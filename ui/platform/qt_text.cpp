#include "ui/platform/qt_text.h"

#include "core/translator.h"

namespace XOL_DUDI {

QString Tr(std::string_view key) { return ToQ(xol::TranslateKey(key)); }

} // namespace XOL_DUDI
