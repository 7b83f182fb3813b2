/*
 * Builds the pieces each editor page repeats: a styled field label, a page description with
 * translated Cancel and Validate buttons, and an EditorHost whose callbacks pass the logic's
 * requests to the modal host, the name box and the error looks of its boxes.
 */
#include "ui/editors/editor_page_parts.h"

#include "core/translator.h"
#include "ui/editors/input_error_look.h"
#include "ui/platform/qt_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace xol::ui {

QLabel* FieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("fieldLabel"));
    return label;
}

ModalPageDescription EditorDescription(const xol::Translator& texts, std::uint16_t w, std::uint16_t h, char16_t glyph,
                                       const char* titleKey, std::function<bool()> validate) {
    ModalPageDescription d;
    d.closable = true;
    d.width = w;
    d.height = h;
    d.title = texts.Text(titleKey);
    d.iconFamily = u"fas";
    d.iconGlyph = std::u16string(1, glyph);
    d.cancel = ModalCancelButton{texts.Text("cancel"), "sRed", true, {}};
    d.validate = ModalValidateButton{texts.Text("validate"), "sGreen", std::move(validate)};
    return d;
}

EditorHost HostFor(ModalHost& host, xol::LibraryModel* model, QLineEdit* name, std::vector<InputErrorLook*> looks) {
    EditorHost h;
    h.model = model;
    h.toasts = host.Toasts();
    // A QPointer, so the lock and unlock callbacks do nothing once the modal host has been
    // destroyed rather than calling a dead object.
    QPointer<ModalHost> modal(&host);
    h.lockButtons = [modal] {
        if (modal) modal->LockButtons();
    };
    h.unlockButtons = [modal] {
        if (modal) modal->UnlockButtons();
    };
    h.nameAdjusted = [name](const std::u16string& cleaned) { name->setText(ToQ(cleaned)); };
    // A box index out of range or with a null look is ignored; with two looks, box 2 and box -1
    // both do nothing.
    h.errorChanged = [looks](int box, bool error) {
        if (box >= 0 && static_cast<std::size_t>(box) < looks.size() && looks[static_cast<std::size_t>(box)])
            looks[static_cast<std::size_t>(box)]->SetError(error);
    };
    return h;
}

} // namespace xol::ui
