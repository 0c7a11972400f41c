/*
 * Builds the toner alert: a painted banner, a mark icon, sections for ordering online, by phone
 * and recycling, a do-not-remind box and Close. Each control is registered in controls_ under an
 * id, which later calls look up. The links only emit signals. The owning window feeds in the toner
 * levels, the phone list and whether ordering is available. Close, Escape and the close box all
 * reach closeAlert. It hides the dialog without destroying it and reports the do-not-remind
 * choice.
 */
#include "statuswindow/links/dialogs/TonerAlertDialog.h"

#include "platform/ui/OwnerDrawWidget.h"
#include "statuswindow/interpret/ConsumableDisplays.h"
#include "statuswindow/res/art/StatusWindowArtwork.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::statuswindow {
namespace {

constexpr int BannerHeight = 57;
constexpr int BannerMinimumWidth = 220; // the logo

// The pixmap is rendered at the parent's device pixel ratio and the label is fixed to the
// requested logical size.
QLabel* picture(int artId, QSize size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(StatusWindowArtwork().Render(artId, size, parent->devicePixelRatioF()));
    label->setAccessibleName(StatusWindowArtwork().Description(artId));
    label->setFixedSize(size);
    return label;
}

// The text is HTML-escaped so markup characters in a translation show literally. The "#" target is
// never followed, since activation only emits signals.
QString linkHtml(const QString& text) {
    return QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped());
}

} // namespace

TonerAlertDialog::TonerAlertDialog(const QString& printerName, ui::TextSource texts, QWidget* parent)
    : QDialog(parent), texts_(std::move(texts)) {
    setWindowTitle(printerName); // a screen reader reads the title as the dialog's name
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 12);
    // The whole strip, as the main window paints it; it takes no focus.
    auto* banner = new ui::OwnerDrawWidget(this);
    banner->setObjectName(QStringLiteral("AlertBanner"));
    // A disabled widget takes no focus and no input.
    banner->setEnabled(false);
    banner->SetCaption(StatusWindowArtwork().Description(ArtId::BannerLeft));
    banner->SetPainter(PaintBanner);
    banner->setFixedHeight(BannerHeight);
    banner->setMinimumWidth(BannerMinimumWidth);
    banner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    outer->addWidget(banner);

    auto* body = new QGridLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->setHorizontalSpacing(12);
    outer->addLayout(body);

    // The icon is set by SetTonerLevels, not here.
    mark_ = new QLabel(this);
    mark_->setFixedSize(32, 32);
    controls_.Add(353, mark_);
    body->addWidget(mark_, 0, 0, Qt::AlignTop | Qt::AlignHCenter);
    auto* intro = heading(134, 5130);
    intro->setWordWrap(true);
    body->addWidget(intro, 0, 1);

    body->addWidget(picture(ArtId::OrderOnline, {48, 48}, this), 1, 0, Qt::AlignTop);
    auto* online = new QVBoxLayout;
    online->addWidget(heading(137, 5107));
    online->addWidget(link(141, 1600, false));
    body->addLayout(online, 1, 1);

    body->addWidget(picture(ArtId::OrderByPhone, {48, 48}, this), 2, 0, Qt::AlignTop);
    auto* phone = new QVBoxLayout;
    phone->addWidget(heading(138, 5108));
    auto* call = new QLabel(texts_(5109), this);
    call->setWordWrap(true);
    call->setAccessibleName(call->text());
    controls_.Add(133, call);
    phone->addWidget(call);
    phones_ = new QComboBox(this);
    phones_->setAccessibleName(ui::WithoutMnemonic(texts_(5108)));
    controls_.Add(132, phones_);
    phone->addWidget(phones_);
    body->addLayout(phone, 2, 1);

    body->addWidget(picture(ArtId::Recycling, {48, 48}, this), 3, 0, Qt::AlignTop);
    auto* recycling = new QVBoxLayout;
    recycling->addWidget(heading(142, 5131));
    auto* visit = new QLabel(texts_(5132), this);
    visit->setAccessibleName(visit->text());
    controls_.Add(143, visit);
    recycling->addWidget(visit);
    recycling->addWidget(link(145, 1601, true));
    body->addLayout(recycling, 3, 1);

    doNotRemind_ = new QCheckBox(texts_(5133), this);
    doNotRemind_->setAccessibleName(ui::WithoutMnemonic(texts_(5133)));
    controls_.Add(352, doNotRemind_);
    body->addWidget(doNotRemind_, 4, 0, 1, 2);

    auto* close = new QPushButton(texts_(5118), this);
    // Enter activates Close unless keyPressEvent finds a link focused.
    close->setDefault(true);
    close->setAccessibleName(ui::WithoutMnemonic(texts_(5118)));
    controls_.Add(8, close);
    connect(close, &QPushButton::clicked, this, &TonerAlertDialog::closeAlert);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 0);
    buttons->addStretch();
    buttons->addWidget(close);
    outer->addLayout(buttons);

    // Sets the mark and an empty, disabled phone list before the window supplies real values.
    SetTonerLevels({});
    SetPhoneList(std::nullopt);
}

// The heading's font is the dialog's own font made bold and 1.25 times larger. Plain text keeps a
// translation from being read as markup.
QLabel* TonerAlertDialog::heading(int id, int textId) {
    auto* label = new QLabel(texts_(textId), this);
    label->setTextFormat(Qt::PlainText);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    label->setFont(bold);
    label->setAccessibleName(texts_(textId));
    controls_.Add(id, label);
    return label;
}

// The recycling link is the one not word-wrapped. Strong focus lets Tab reach the links so
// keyPressEvent can act on Enter.
QLabel* TonerAlertDialog::link(int id, int textId, bool address) {
    const QString text = texts_(textId);
    auto* label = new QLabel(linkHtml(text), this);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setAccessibleName(text);
    label->setWordWrap(!address);
    controls_.Add(id, label);
    connect(label, &QLabel::linkActivated, this,
            [this, address] { address ? emit recyclingRequested() : emit orderOnlineRequested(); });
    return label;
}

// Any colour at the empty code switches the mark from the warning icon to the error icon.
void TonerAlertDialog::SetTonerLevels(const ColourBytes& levels) {
    emptyMark_ = std::find(levels.begin(), levels.end(), TonerLevelEmpty) != levels.end();
    const int art = emptyMark_ ? ArtId::Error32 : ArtId::Warning32;
    mark_->setPixmap(StatusWindowArtwork().Render(art, {32, 32}, devicePixelRatioF()));
    mark_->setAccessibleName(StatusWindowArtwork().Description(art));
}

void TonerAlertDialog::SetPhoneList(const std::optional<PhoneList>& list) {
    // The list is cleared first so that repeated calls replace the items rather than append to
    // them.
    phones_->clear();
    if (list)
        for (const PhoneEntry& entry : list->entries)
            phones_->addItem(PhoneEntryText(entry, texts_));
    phones_->setEnabled(list.has_value());
    if (list)
        phones_->setCurrentIndex(static_cast<int>(list->defaultIndex));
}

// Ids 141 and 145 are the links and 132 is the phone list. The links' accessible names hold their
// plain text, because their displayed text is HTML.
void TonerAlertDialog::SetOrderingAvailable(bool available) {
    ui::EnableControls(controls_, {141, 145, 132}, available);
    // A disabled label still draws its link blue and underlined: without ordering the links become plain,
    // greyed text.
    for (const int id : {141, 145})
        if (auto* label = controls_.Get<QLabel>(id))
            label->setText(available ? linkHtml(label->accessibleName())
                                     : label->accessibleName().toHtmlEscaped());
}

void TonerAlertDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focused = focusWidget();
    // A disabled link ignores Enter, which then goes to the default handling and reaches Close.
    if (enter && focused && focused->isEnabled()) {
        if (focused == controls_.Find(141)) {
            emit orderOnlineRequested();
            return;
        }
        if (focused == controls_.Find(145)) {
            emit recyclingRequested();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// The close box forgets where the focus was: the next showing starts on Close, the default. Close and Escape
// keep it, as the window remembers its focused control.
void TonerAlertDialog::closeEvent(QCloseEvent* event) {
    // Id 8 is the Close button.
    if (QWidget* close = controls_.Find(8))
        close->setFocus(Qt::OtherFocusReason);
    QDialog::closeEvent(event);
}

// Escape hides the dialog through closeAlert instead of finishing it as a rejected dialog.
// QDialog's close handling calls reject too, so the close box ends up here as well.
void TonerAlertDialog::reject() {
    closeAlert();
}

void TonerAlertDialog::closeAlert() {
    // The box is read before it is reset, so the next showing starts unchecked while the signal
    // still carries this choice.
    const bool silence = doNotRemind_->isChecked();
    doNotRemind_->setChecked(false);
    hide();
    emit closedByUser(silence);
}

} // namespace tavo::statuswindow
