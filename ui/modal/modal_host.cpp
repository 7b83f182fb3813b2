#include "ui/modal/modal_host.h"

#include "ui/look/icon_font.h"
#include "ui/platform/qt_text.h"
#include "ui/look/theme.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QApplication>

#include <algorithm>


namespace xol::ui {

namespace {
void StyleButton(QPushButton* button, std::string_view colourKey) {
    button->setProperty("xolStyle", ToQ8(ButtonStyleKey(colourKey)));
    button->style()->unpolish(button);
    button->style()->polish(button);
}
} // namespace

void FadingButton::SetOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

void FadingButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(opacity_);
    QStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

ModalPage::ModalPage(std::shared_ptr<const xol::Translator> texts, QWidget* parent)
    : QWidget(parent), texts_(texts ? std::move(texts) : std::make_shared<xol::KeysAsText>()) {}

QString ModalPage::Tr(std::string_view key) const { return ui::Tr(*texts_, key); }

ModalHost::ModalHost(UiPlatform& platform, std::shared_ptr<ToastSink> toasts, std::shared_ptr<const xol::Translator> texts,
                     QWidget* parent)
    : QWidget(parent), platform_(platform), toasts_(std::move(toasts)), texts_(std::move(texts)),
      controller_([this] { Close(); }) {
    setObjectName(QStringLiteral("overlayModal"));
    setFocusPolicy(Qt::NoFocus);

    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("modalFrame"));
    popupEffect_ = new QGraphicsOpacityEffect(frame_);
    popupEffect_->setOpacity(0.0);
    frame_->setGraphicsEffect(popupEffect_);

    auto* outer = new QVBoxLayout(frame_);
    outer->setContentsMargins(28, 22, 28, 22);
    outer->setSpacing(14);
    header_ = new QWidget(frame_);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    icon_ = new QLabel(header_);
    icon_->setFont(IconFont(20));
    icon_->setObjectName(QStringLiteral("modalIcon"));
    icon_->setStyleSheet(IconStyleSheet(20, QStringLiteral("#3D9BFF")));
    title_ = new QLabel(header_);
    title_->setObjectName(QStringLiteral("modalTitle"));
    headerRow->addWidget(icon_);
    headerRow->addWidget(title_, 1);
    outer->addWidget(header_);
    // the page scrolls inside the frame when the window is smaller than the page's size
    pageScroll_ = new QScrollArea(frame_);
    pageScroll_->setObjectName(QStringLiteral("modalPageScroll"));
    pageScroll_->setFrameShape(QFrame::NoFrame);
    pageScroll_->setWidgetResizable(true);
    pageScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageScroll_->setAutoFillBackground(false);
    pageScroll_->viewport()->setAutoFillBackground(false);
    pageScroll_->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(pageScroll_, 1);
    buttonRow_ = new QWidget(frame_);
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    cancel_ = new FadingButton(buttonRow_);
    validate_ = new FadingButton(buttonRow_);
    cancel_->setCursor(Qt::PointingHandCursor);
    validate_->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(validate_);
    outer->addWidget(buttonRow_);
    connect(cancel_, &QPushButton::clicked, this, [this] { controller_.ClickCancel(); });
    connect(validate_, &QPushButton::clicked, this, [this] { controller_.ClickValidate(); });

    QPointer<ModalHost> self(this);
    popup_ = std::make_unique<ValueAnimation>(platform_, 60, 320, [this, self](float v, bool finished) {
        platform_.Post([self, v, finished] {
            if (!self) return;
            self->Popup(v);
            // the fade-out's last tick, and no Show since: empty and hide the host so it no
            // longer covers the window
            if (finished && !self->open_.load() && self->popup_->Target() == 0.0f) self->Reset();
        });
    });
    buttons_ = std::make_unique<ValueAnimation>(platform_, 60, 320, [this, self](float v, bool) {
        platform_.Post([self, v] {
            if (self) self->Buttons(v);
        });
    });
    Reset();
}

ModalHost::~ModalHost() {
    popup_.reset();
    buttons_.reset();
}

namespace {
constexpr int kFrameMargin = 12; // between the frame and the window's edges, at least
// The frame fades in and out through an opacity effect, which draws the page with it. A view
// whose viewport fills its own background counts as opaque, so nothing under it is drawn, and
// through the effect it is not drawn either: its place would keep whatever the window showed
// there before (a stale main view in the list). The frame paints the page's background instead.
void LetTheFramePaintBehindViews(QWidget& page) {
    for (auto* area : page.findChildren<QAbstractScrollArea*>()) {
        area->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll->widget())
            scroll->widget()->setAutoFillBackground(false); // which setWidget turned on
    }
}

// A value field takes the focus by a click or Tab, never from the wheel passing over it: the
// window system would give it the focus first, and the wheel would then change its value.
void NoFocusFromTheWheel(QWidget& page) {
    for (QWidget* field : page.findChildren<QWidget*>())
        if ((qobject_cast<QComboBox*>(field) || qobject_cast<QAbstractSpinBox*>(field)) && field->focusPolicy() == Qt::WheelFocus)
            field->setFocusPolicy(Qt::StrongFocus);
}
} // namespace

bool ModalHost::Show(ModalPage* page, std::string name) {
    if (!page) {
        Close();
        return false;
    }
    if (page_) page_->deleteLater(); // taken out of the scroll area below
    if (QWidget* focused = QApplication::focusWidget(); focused && !isAncestorOf(focused)) focusBefore_ = focused;
    page_ = page;
    name_ = std::move(name);
    LetTheFramePaintBehindViews(*page_);
    NoFocusFromTheWheel(*page_);
    if (QWidget* old = pageScroll_->takeWidget(); old && old != page_) old->hide();
    pageScroll_->setWidget(page_);
    page_->setAutoFillBackground(false); // the frame paints behind the page (see above)
    page_->show();
    ApplyDescription(page_->Describe());
    Q_EMIT opened();
    open_.store(true);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    show();
    raise();
    Centre();
    popup_->Pulls(true);
    FocusFirstField();
    return true;
}

std::vector<QWidget*> ModalHost::FocusRing() const {
    std::vector<QWidget*> ring;
    const auto takes = [this](QWidget* w) {
        return w->isVisibleTo(frame_) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    };
    if (page_) {
        // the page's own focus chain, which follows the order its fields were made in
        QWidget* w = page_;
        for (int guard = 0; guard < 10000; ++guard) {
            w = w->nextInFocusChain();
            if (!w || w == page_) break;
            if (page_->isAncestorOf(w) && takes(w) &&
                std::find(ring.begin(), ring.end(), w) == ring.end())
                ring.push_back(w);
        }
    }
    for (QWidget* button : {static_cast<QWidget*>(cancel_), static_cast<QWidget*>(validate_)})
        if (takes(button)) ring.push_back(button);
    return ring;
}

void ModalHost::MoveFocus(bool forward) {
    const std::vector<QWidget*> ring = FocusRing();
    if (ring.empty()) return;
    const auto at = std::find(ring.begin(), ring.end(), QApplication::focusWidget());
    std::size_t next = 0;
    if (at == ring.end()) next = forward ? 0 : ring.size() - 1;
    else {
        const auto index = static_cast<std::size_t>(at - ring.begin());
        next = forward ? (index + 1) % ring.size() : (index + ring.size() - 1) % ring.size();
    }
    ring[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void ModalHost::FocusFirstField() {
    // the page's first field; a page without fields gives it to Validate, so Enter still validates
    const std::vector<QWidget*> ring = FocusRing();
    QWidget* first = ring.empty() ? nullptr : ring.front();
    if (first == cancel_ && validate_->isVisibleTo(frame_) && validate_->isEnabled()) first = validate_;
    // a question whose safe answer is "no" starts there
    if (controller_.Page().focusCancel && cancel_->isVisibleTo(frame_) && cancel_->isEnabled()) first = cancel_;
    if (first) first->setFocus(Qt::TabFocusReason);
    else setFocus(Qt::OtherFocusReason);
}

void ModalHost::Close() {
    popup_->Pulls(false);
    open_.store(false);
    // the window takes clicks and keys again as soon as the page starts to fade
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    RestoreFocus();
    Q_EMIT closing();
}

void ModalHost::RestoreFocus() {
    if (focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
    else if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    focusBefore_.clear();
}

void ModalHost::ApplyDescription(ModalPageDescription page) {
    if (page.width) describedSize_.setWidth(*page.width);
    if (page.height) describedSize_.setHeight(*page.height);
    title_->setVisible(page.title.has_value());
    title_->setText(page.title ? ToQ(*page.title) : QString());
    const bool icon = ShowsIcon(page) && *page.iconFamily == u"fas";
    icon_->setVisible(icon);
    if (icon) {
        const char16_t glyph = NearestGlyph((*page.iconGlyph)[0]);
        icon_->setText(QString(QChar(glyph)));
        // warnings in orange, everything else in the accent blue
        icon_->setStyleSheet(IconStyleSheet(20, ThemeColour(glyph == u'\uF071' ? "xolColorOrange" : "xolAccent").name()));
    }
    header_->setVisible(page.title.has_value() || icon);
    cancel_->setVisible(page.cancel.has_value());
    if (page.cancel) {
        cancel_->setText(ToQ(page.cancel->text));
        cancel_->setEnabled(page.cancel->enabled);
        StyleButton(cancel_, page.cancel->colourKey);
    }
    validate_->setVisible(page.validate.has_value());
    if (page.validate) {
        validate_->setText(ToQ(page.validate->text));
        StyleButton(validate_, page.validate->colourKey);
        validate_->setDefault(!page.focusCancel);
    }
    buttonRow_->setVisible(page.cancel.has_value() || page.validate.has_value());
    controller_.Apply(std::move(page));
    buttons_->Stop();
    buttons_->SetValue(0.0f);
    Buttons(0.0f);
    Centre();
}

void ModalHost::LockButtons() {
    controller_.Lock();
    buttons_->Pulls(true);
}

void ModalHost::UnlockButtons() {
    controller_.Unlock();
    buttons_->Pulls(false);
}

void ModalHost::Popup(float v) { popupEffect_->setOpacity(v); }

void ModalHost::Buttons(float v) {
    cancel_->SetOpacity(ButtonOpacity(v));
    validate_->SetOpacity(ButtonOpacity(v));
}

void ModalHost::Reset() {
    hide();
    if (page_) {
        (void)pageScroll_->takeWidget();
        page_->deleteLater();
        page_ = nullptr;
    }
    name_.clear();
    title_->hide();
    icon_->hide();
    header_->hide();
    cancel_->hide();
    validate_->hide();
    buttonRow_->hide();
    controller_.Reset();
    popupEffect_->setOpacity(0.0);
    Q_EMIT reset();
}

void ModalHost::ResizePage(QSize size) {
    describedSize_ = size;
    Centre();
}

void ModalHost::Centre() {
    // the page's size, within the window less a margin all round: a small window (a small
    // screen at a large scale) never cuts the frame or its buttons off
    const QSize room = (size() - QSize(2 * kFrameMargin, 2 * kFrameMargin)).expandedTo(QSize(120, 120));
    if (describedSize_.width() > 0) frame_->setFixedWidth(std::min(describedSize_.width(), room.width()));
    if (describedSize_.height() > 0) frame_->setFixedHeight(std::min(describedSize_.height(), room.height()));
    frame_->adjustSize();
    frame_->move((width() - frame_->width()) / 2, (height() - frame_->height()) / 2);
}

void ModalHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Centre();
}

void ModalHost::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace xol::ui
