/*
 * Builds the host's own modal pages: an information page with logo, product name, version and a
 * site link, a delete confirmation driven by its DeleteConfirmation logic, a yes/no question that
 * posts the request's follow-up, and a progress page for long jobs. Each constructor lays out the
 * page's widgets once. Describe then hands the host the size, title, icon and buttons, with button
 * actions that call back into the page. Texts come through the page's translator by message key,
 * except where the request supplies them ready made.
 */
#include "ui/modal/own_pages.h"

#include "core/constants.h"
#include "core/translator.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_platform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace xol::ui {

namespace {
// A label that opens its address through the platform when the left button is released; other
// buttons get only the label's default handling.
class LinkLabel final : public QLabel {
public:
    LinkLabel(UiPlatform& platform, std::string address, const QString& text, QWidget* parent)
        : QLabel(text, parent), platform_(platform), address_(std::move(address)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) platform_.OpenAddress(address_);
        // The base handler still runs after the address opens, so the label's own release handling
        // is kept.
        QLabel::mouseReleaseEvent(event);
    }

private:
    UiPlatform& platform_;
    std::string address_;
};
} // namespace

InformationPage::InformationPage(UiPlatform& platform, std::shared_ptr<const xol::Translator> translator,
                                 const QPixmap& logoPicture, const std::string& siteHost, std::string siteAddress,
                                 QWidget* parent)
    : ModalPage(std::move(translator), parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(24);
    auto* logo = new QLabel(this);
    logo->setPixmap(logoPicture);
    // The label stays 112 by 112 whatever the pixmap's size.
    logo->setFixedSize(112, 112);
    row->addWidget(logo, 0, Qt::AlignTop);
    // Made without a parent; addLayout at the end of the constructor makes it a child of the row.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* name = new QLabel(ToQ(xol::kProductName), this);
    name->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: 700; letter-spacing: 1px;"));
    // The version, a middle dot, then the translated word size, "64bits" or "32bits" as kBuild64
    // says.
    auto* version = new QLabel(ToQ8(xol::kProgramVersion) + QStringLiteral("  \u00B7  ") +
                                   Tr(xol::kBuild64 ? "64bits" : "32bits"),
                               this);
    version->setObjectName(QStringLiteral("muted"));
    // Shows only the host name but opens the full address.
    link_ = new LinkLabel(platform, std::move(siteAddress), ToQ8(siteHost), this);
    link_->setObjectName(QStringLiteral("link"));
    link_->setCursor(Qt::PointingHandCursor);
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addSpacing(10);
    texts->addWidget(link_);
    texts->addStretch(1);
    row->addLayout(texts, 1);
}

ModalPageDescription InformationPage::Describe() {
    ModalPageDescription d;
    d.closable = true;
    d.width = 540;
    d.height = 298;
    d.title = Text("information");
    d.iconFamily = u"fas";
    d.iconGlyph = u"\uF129";
    // The empty colour key gives the gray background style, and the empty action means Validate,
    // or Enter, only closes.
    d.validate = ModalValidateButton{Text("validate"), "", {}};
    return d;
}

DeleteConfirmationPage::DeleteConfirmationPage(ConfirmDelete request, std::shared_ptr<ToastSink> toasts,
                                               std::shared_ptr<const xol::Translator> texts, QWidget* parent)
    : ModalPage(std::move(texts), parent),
      logic_(std::move(request.item), std::move(request.remove), std::move(toasts)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // With no kind key the label stays empty rather than looking up a translation.
    auto* kind = new QLabel(logic_.KindText().empty() ? QString() : Tr(logic_.KindText()), this);
    kind->setObjectName(QStringLiteral("muted"));
    auto* name = new QLabel(ToQ(logic_.Name()), this);
    name->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: 600;"));
    name->setWordWrap(true);
    column->addWidget(kind);
    column->addWidget(name);
    // a group or folder takes its folders and templates with it: said before Yes
    const std::u16string contents = logic_.ContentsText(*Texts());
    contents_ = new QLabel(ToQ(contents), this);
    contents_->setObjectName(QStringLiteral("deleteContents"));
    contents_->setWordWrap(true);
    contents_->setStyleSheet(QStringLiteral("color: #FFA23A; font-size: 9pt;"));
    // Hidden when the logic has nothing to say, so the label takes no room in the column.
    contents_->setVisible(!contents.empty());
    column->addWidget(contents_);
    column->addStretch(1);
}

ModalPageDescription DeleteConfirmationPage::Describe() {
    ModalPageDescription d;
    d.closable = true;
    d.width = 540;
    d.height = 228;
    d.title = Text("sureDeleteItem");
    d.iconFamily = u"fas";
    d.iconGlyph = u"\uF071";
    d.cancel = ModalCancelButton{Text("no"), "sGreen", true, {}};
    // The page closes only when the logic's Validate returns true; false leaves it up with the
    // buttons as they were.
    d.validate = ModalValidateButton{Text("yes"), "sRed", [this] { return logic_.Validate(); }};
    d.focusCancel = true; // Delete then Enter keeps the item
    return d;
}

ConfirmActionPage::ConfirmActionPage(UiPlatform& platform, ConfirmAction request,
                                     std::shared_ptr<const xol::Translator> texts, QWidget* parent)
    : ModalPage(std::move(texts), parent), platform_(platform), request_(std::move(request)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    message_ = new QLabel(ToQ(request_.message), this);
    message_->setObjectName(QStringLiteral("confirmMessage"));
    message_->setWordWrap(true);
    // The message can be selected and copied with the mouse.
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(message_);
    column->addStretch(1);
}

ModalPageDescription ConfirmActionPage::Describe() {
    ModalPageDescription d;
    d.closable = true;
    d.width = 560;
    d.height = 260;
    // Title and Yes text come from the request as given, not through the translator.
    d.title = request_.title;
    d.iconFamily = u"fas";
    d.iconGlyph = u"\uF071";
    d.cancel = ModalCancelButton{Text("no"), "sGreen", true, {}};
    d.validate = ModalValidateButton{request_.yes, "sOrange", [this] {
                                         // after the page has closed: what comes next may dim the window again
                                         if (request_.proceed) platform_.Post(request_.proceed);
                                         return true;
                                     }};
    // As on the delete page, the focus starts on No and Validate is not made the default button.
    d.focusCancel = true;
    return d;
}

ProgressPage::ProgressPage(UiPlatform& platform, const Look& look, std::shared_ptr<const xol::Translator> texts,
                           std::function<void()> cancel, QWidget* parent)
    : ModalPage(std::move(texts), parent), cancel_(std::move(cancel)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(14);
    // The stretches above and below centre caption, bar, count and file name vertically.
    column->addStretch(1);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("modalTitle"));
    caption_->setAlignment(Qt::AlignCenter);
    // Stays hidden until SetCaption gives it a non-empty text.
    caption_->hide();
    column->addWidget(caption_);
    bar_ = new ProgressBar(platform, look, this);
    column->addWidget(bar_);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("progressCount"));
    count_->setAlignment(Qt::AlignCenter);
    column->addWidget(count_);
    file_ = new QLabel(this);
    file_->setObjectName(QStringLiteral("muted"));
    file_->setAlignment(Qt::AlignCenter);
    file_->setMinimumWidth(1);
    // An ignored horizontal size policy keeps a long file name from widening the page; SetFile
    // elides it to fit instead.
    file_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(file_);
    column->addStretch(1);
    bar_->SetColour(0);
    bar_->SetMode(1);
    // SetCount passes done / total here, so 3 of 12 gives 0.25; the bar starts at 0.0.
    bar_->PerCent(0.0);
}

void ProgressPage::SetCaption(const QString& text) {
    caption_->setText(text);
    caption_->setVisible(!text.isEmpty());
}

void ProgressPage::SetCount(std::uint64_t done, std::uint64_t total) {
    // With no total there is nothing to divide by, so the bar and count keep their last values.
    if (total == 0) return;
    bar_->PerCent(static_cast<double>(done) / static_cast<double>(total));
    QString text = Tr("progressCount");
    // Every "{0}" in the translated text becomes done and every "{1}" total, so 3 and 12 give
    // their numbers in the message's own wording.
    text.replace(QStringLiteral("{0}"), QString::number(done)).replace(QStringLiteral("{1}"), QString::number(total));
    count_->setText(text);
}

void ProgressPage::SetFile(const QString& path) {
    // The part after the last '/', so "a/b/c.txt" shows "c.txt"; the full path stays in the
    // tooltip.
    const QString name = path.section(QLatin1Char('/'), -1);
    file_->setToolTip(path);
    // Elided in the middle to the label's width but never under 40 pixels, so a label not yet laid
    // out, with width 0, still shows 40 pixels of name.
    file_->setText(file_->fontMetrics().elidedText(name, Qt::ElideMiddle, std::max(40, file_->width())));
}

ModalPageDescription ProgressPage::Describe() {
    ModalPageDescription d;
    // Without a cancel callback the page has no buttons and Escape and Enter do nothing, so only
    // the job's end can close it.
    d.closable = static_cast<bool>(cancel_);
    if (cancel_) {
        // Cancel and Escape ask the job to stop; outputs already running finish first
        d.cancel = ModalCancelButton{Text("cancel"), "sOrange", true, cancel_};
        // Escape calls the same callback as the button and then lets the controller close; the
        // callback is copied into the hook.
        d.closeHook = [cancel = cancel_] {
            cancel();
            return true;
        };
    }
    d.width = 640;
    d.height = 262;
    return d;
}

} // namespace xol::ui
