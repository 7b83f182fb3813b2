/*
 * Shows queued toasts one at a time as a frame floating over its parent window. Show may be called
 * from any thread: it enqueues the record and, when Enqueue returns one to show, posts Present to
 * the UI thread. Present fills the labels and sizes the toast, and the entry animation fades and
 * slides it in. Once it is fully in, the timeout animation fills the bottom bar until Leave starts
 * the way out, and FadedOut presents the next waiting record. The sink translates keys and holds
 * an atomic pointer back to the host, which the destructor clears.
 */
#include "ui/widgets/toast_host.h"

#include "ui/look/icon_font.h"
#include "ui/platform/qt_text.h"
#include "ui/look/theme.h"
#include "ui/widgets/toast_placement.h"

#include <QEvent>

#include <algorithm>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace xol::ui {

namespace {
constexpr int kToastWidth = 360;
constexpr int kMargin = 24;
constexpr int kNoFileManagerMs = 8000; // the folder's path is there to be read
} // namespace

ToastHost::ToastHost(UiPlatform& platform, std::shared_ptr<const xol::Translator> translator, QWidget* parent)
    : QFrame(parent), platform_(platform) {
    setObjectName(QStringLiteral("toast"));
    setFixedWidth(kToastWidth);
    // the toast lets every click through to the window; only its button (a widget of the window
    // laid over the toast, see below) takes one
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 18, 16);
    row->setSpacing(14);
    icon_ = new QLabel(this);
    icon_->setFont(IconFont(22));
    icon_->setFixedWidth(26);
    icon_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(icon_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("toastTitle"));
    title_->setWordWrap(true);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("toastMessage"));
    message_->setWordWrap(true);
    // The button is parented to the window rather than the toast, because the toast's mouse
    // transparency would also cover its children. Its own opacity effect, set below, fades it
    // along with the toast.
    action_ = new QPushButton(parent);
    action_->setObjectName(QStringLiteral("toastAction"));
    action_->setProperty("xolStyle", QStringLiteral("xolButtonStyleBlueSms"));
    action_->setCursor(Qt::PointingHandCursor);
    action_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    actionEffect_ = new QGraphicsOpacityEffect(action_);
    action_->setGraphicsEffect(actionEffect_);
    action_->hide();
    // A click opens the folder, if the toast carries one, and then dismisses the toast.
    connect(action_, &QPushButton::clicked, this, [this] {
        if (!actionFolder_.empty()) OpenActionFolder(actionFolder_);
        Leave();
    });
    // the button's place in the toast; the button itself is laid over it
    actionSlot_ = new QWidget(this);
    actionSlot_->hide();
    texts->addWidget(title_);
    texts->addWidget(message_);
    texts->addSpacing(2);
    texts->addWidget(actionSlot_, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.0);
    setGraphicsEffect(effect);
    hide();

    QPointer<ToastHost> self(this);
    // Both callbacks post their work to the UI thread, and the QPointer skips that work if the
    // host has been destroyed by then.
    entry_ = std::make_unique<ValueAnimation>(platform_, 60, 320, [this, self](float v, bool) {
        platform_.Post([self, v] {
            if (self) self->ApplyEntry(v);
        });
    });
    timeoutAnimation_ = std::make_unique<ValueAnimation>(platform_, 60, 320, [this, self](float v, bool) {
        platform_.Post([self, v] {
            if (!self) return;
            self->timeout_ = v;
            self->update();
            if (v >= 1.0f) self->Leave(); // the time is up
        });
    });
    // Resize events of the parent reach eventFilter, which keeps a visible toast in place.
    parent->installEventFilter(this);
    sink_ = std::make_shared<ToastSinkAdapter>(this, std::move(translator));
}

// The sink may outlive the host, so it is detached first. The animations are reset before any
// other member is destroyed.
ToastHost::~ToastHost() {
    static_cast<ToastSinkAdapter*>(sink_.get())->Detach();
    entry_.reset();
    timeoutAnimation_.reset();
}

void ToastHost::Show(ToastRecord record) {
    if (auto first = queue_.Enqueue(std::move(record))) {
        QPointer<ToastHost> self(this);
        platform_.Post([self, r = *first] {
            if (self) self->Present(r);
        });
    }
}

// Zero-width spaces are stripped from the label text, so the shown signal and tests get plain
// text.
QString ToastHost::ShownTitle() const { return QString(title_->text()).remove(QChar(kZeroWidthSpace)); }
QString ToastHost::ShownMessage() const { return QString(message_->text()).remove(QChar(kZeroWidthSpace)); }

void ToastHost::Present(const ToastRecord& record) {
    const ToastLook look = LookOfLevel(record.level);
    colour_ = ThemeColour(look.colourKey);
    // An icon appears only for the family "fas" with a non-empty glyph, and only the glyph's first
    // character is drawn.
    const bool fas = record.iconFamily && *record.iconFamily == u"fas" && record.iconGlyph && !record.iconGlyph->empty();
    icon_->setVisible(fas);
    if (fas) {
        icon_->setText(QString(QChar(NearestGlyph((*record.iconGlyph)[0]))));
        icon_->setStyleSheet(IconStyleSheet(22, colour_.name()));
    }
    title_->setVisible(record.title.has_value() && !record.title->empty());
    // long words (a path, a file name) may break anywhere sensible: the toast wraps, never cuts
    title_->setText(record.title ? ToQ(WithBreakOpportunities(*record.title)) : QString());
    message_->setVisible(record.message.has_value() && !record.message->empty());
    message_->setText(record.message ? ToQ(WithBreakOpportunities(*record.message)) : QString());
    action_->setText(record.action ? ToQ(record.action->label) : QString());
    // Polishing first applies the button's style, so the sizeHint copied to the slot is the styled
    // size.
    action_->ensurePolished();
    actionSlot_->setFixedSize(action_->sizeHint());
    actionSlot_->setVisible(record.action.has_value());
    action_->setVisible(record.action.has_value());
    actionFolder_ = record.action ? record.action->folder : std::u16string();
    // Each toast starts with an empty bar and a timeout step taken from its own duration.
    timeout_ = 0.0f;
    timeoutAnimation_->Stop();
    timeoutAnimation_->SetValue(0.0f);
    timeoutAnimation_->SetStep(TimeoutStep(record.duration));
    appearing_ = true;
    // as tall as the wrapped texts need at the toast's fixed width
    ensurePolished();
    layout()->activate();
    // The labels wrap, so the height comes from the layout's height for the fixed width whenever
    // the layout supports that.
    const int tall = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height();
    resize(width(), std::max(tall, minimumSizeHint().height()));
    // The toast is shown at entry value 0, fully transparent and 64 px low, before the animation
    // pulls it in.
    entry_->SetValue(0.0f);
    ApplyEntry(0.0f);
    show();
    raise();
    PlaceAction();
    entry_->Pulls(true);
    Q_EMIT shown(ShownTitle(), ShownMessage());
}

void ToastHost::Leave() {
    // Only the first Leave takes effect, whether it comes from a click or from the timeout
    // reaching 1.
    if (!appearing_) return;
    timeoutAnimation_->Stop();
    timeoutAnimation_->SetValue(0.0f);
    appearing_ = false;
    entry_->Pulls(false);
}

void ToastHost::ApplyEntry(float v) {
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect())) effect->setOpacity(v);
    actionEffect_->setOpacity(v);
    Reposition();
    // The slide is 64·(1−v) px from the place Reposition just gave. At v=0.25 that is 48 px below
    // while appearing and 48 px above while leaving.
    const int offset = static_cast<int>(64.0f * (1.0f - v));
    move(x(), y() + (appearing_ ? offset : -offset));
    PlaceAction();
    // The timeout starts only once the toast is fully in. A toast that has fully faded out makes
    // way for the next one.
    if (appearing_ && v >= 1.0f) timeoutAnimation_->Pulls(true);
    if (!appearing_ && v <= 0.0f) FadedOut();
}

void ToastHost::FadedOut() {
    hide();
    action_->hide();
    // If FinishCurrent returns a record, it is presented directly, because this already runs on
    // the UI thread.
    if (auto next = queue_.FinishCurrent()) Present(*next);
}

void ToastHost::Reposition() {
    if (!parentWidget()) return;
    const QWidget* p = parentWidget();
    std::vector<xol::ui::Box> keepClear;
    if (keepClear_)
        for (const QRect& r : keepClear_()) keepClear.push_back({r.x(), r.y(), r.width(), r.height()});
    // The parent's keep-clear rectangles become Box values for PlaceToast, which returns the
    // toast's position in the parent.
    const xol::ui::Box at = PlaceToast(p->width(), p->height(), width(), height(), kMargin, keepClear);
    move(at.x, at.y);
    PlaceAction();
}

void ToastHost::PlaceAction() {
    if (!action_->isVisible() && !actionSlot_->isVisible()) return;
    // Mapping the slot's origin into the parent's coordinates puts the button exactly over its
    // place in the toast.
    action_->setGeometry(QRect(actionSlot_->mapTo(parentWidget(), QPoint(0, 0)), actionSlot_->size()));
    action_->raise();
}

void ToastHost::SetKeepClear(std::function<std::vector<QRect>()> areas) {
    keepClear_ = std::move(areas);
    if (isVisible()) Reposition();
}

void ToastHost::OpenActionFolder(const std::u16string& folder) {
    QPointer<ToastHost> self(this);
    // without a file manager nothing opens: say so, with where the files are
    platform_.OpenFolder(folder, [self, folder](bool opened) {
        if (!self || opened) return;
        self->sink_->ShowToast(ToastLevel::Warning, "warning", "noFileManager", kNoFileManagerMs, u"\n" + folder);
    });
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the parent are acted on; every event then goes on to the base filter.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) Reposition();
    return QFrame::eventFilter(watched, event);
}

void ToastHost::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // the level's colour as an accent on the left edge, and the timeout bar at the bottom
    p.setPen(Qt::NoPen);
    p.setBrush(colour_);
    // The accent is a 3 px strip inset 12 px at top and bottom. The bar grows with timeout_: 0.5
    // on the 360 px toast gives 179 px.
    p.drawRoundedRect(QRectF(1, 12, 3, height() - 24), 1.5, 1.5);
    QColor bar = colour_;
    bar.setAlphaF(0.8);
    p.setBrush(bar);
    p.drawRoundedRect(QRectF(1, height() - 4, timeout_ * (width() - 2), 3), 1.5, 1.5);
}

namespace {

// A toast of translated keys (the extra text follows the message), its duration within range.
ToastRecord TranslatedRecord(const xol::Translator& texts, ToastLevel level, const std::string& titleKey,
                             const std::string& textKey, int durationMs, const std::u16string& extraText) {
    ToastRecord record;
    record.level = static_cast<std::uint8_t>(level);
    if (!titleKey.empty()) record.title = texts.Text(titleKey);
    std::u16string text = textKey.empty() ? std::u16string{} : texts.Text(textKey);
    text += extraText;
    if (!text.empty()) record.message = std::move(text);
    // The duration must fit 16 bits: 70000 ms becomes 65535, and a negative value becomes 0.
    record.duration = static_cast<std::uint16_t>(std::clamp(durationMs, 0, 65535));
    return record;
}

} // namespace

void ToastSinkAdapter::ShowToast(ToastLevel level, const std::string& titleKey, const std::string& textKey,
                                 int durationMs, const std::u16string& extraText) {
    // After Detach the host pointer is null, and the toast is dropped.
    if (ToastHost* host = host_.load()) host->Show(TranslatedRecord(*texts_, level, titleKey, textKey, durationMs, extraText));
}

void ToastSinkAdapter::ShowFolderToast(ToastLevel level, const std::string& titleKey, const std::string& textKey,
                                       int durationMs, const std::u16string& extraText, const std::u16string& folder) {
    ToastHost* host = host_.load();
    if (!host) return;
    ToastRecord record = TranslatedRecord(*texts_, level, titleKey, textKey, durationMs, extraText);
    // An empty folder gives a plain toast without a button.
    if (!folder.empty()) record.action = ToastAction{texts_->Text("openFolder"), folder};
    host->Show(std::move(record));
}

void ToastSinkAdapter::ShowRecord(ToastRecord record) {
    if (ToastHost* host = host_.load()) host->Show(std::move(record));
}

// Level 4 with the translated "success" title; the message is set only when it is not empty.
ToastRecord SuccessToastRecord(const xol::Translator& texts, const std::u16string& message) {
    ToastRecord r;
    r.level = 4;
    r.title = texts.Text("success");
    if (!message.empty()) r.message = message;
    return r;
}

// Level 3 with the translated "anErrorOccurred" title; an empty message is left unset.
ToastRecord ErrorToastRecord(const xol::Translator& texts, const std::u16string& message) {
    ToastRecord r;
    r.level = 3;
    r.title = texts.Text("anErrorOccurred");
    if (!message.empty()) r.message = message;
    return r;
}

} // namespace xol::ui
