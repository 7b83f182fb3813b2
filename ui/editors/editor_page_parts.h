// What the editor pages share: the field label, the page description with its Cancel and
// Validate buttons, and the EditorHost that binds a page's logic to the modal host, its name box
// and the error looks of its boxes. For the pages of ui/editors only.
#pragma once

#include "ui/editors/editor_logic.h"
#include "ui/modal/modal_host.h"

#include "core/translator.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;

namespace xol::ui {

class InputErrorLook;

// A field's label (its translated text), in the "fieldLabel" style.
[[nodiscard]] QLabel* FieldLabel(const QString& text, QWidget* parent);
// An editor's page: closable, its size, title and glyph, Cancel and a Validate that runs `validate`.
[[nodiscard]] ModalPageDescription EditorDescription(const xol::Translator& texts, std::uint16_t w, std::uint16_t h,
                                                     char16_t glyph, const char* titleKey, std::function<bool()> validate);
// The logic's host: the library model, the host's buttons, the cleaned name shown back in
// `name` and the error of box i shown by looks[i] (a null entry shows nothing).
[[nodiscard]] EditorHost HostFor(ModalHost& host, xol::LibraryModel* model, QLineEdit* name,
                                 std::vector<InputErrorLook*> looks);

} // namespace xol::ui
