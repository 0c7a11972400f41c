/*
 * Builds a warning dialog for a missing help reason: an icon, the reason's message as plain text,
 * and an OK button. It is modal only to its parent window and deletes itself when closed.
 * HelpWarnings holds the open one through a QPointer, which becomes null once the dialog is
 * deleted, so the next Show creates a fresh dialog.
 */
#include "statuswindow/links/dialogs/HelpWarningDialog.h"

#include "statuswindow/res/art/StatusWindowArtwork.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavo::statuswindow {

HelpWarningDialog::HelpWarningDialog(HelpWarning reason, ui::TextSource texts, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(texts(1700));
    // Modal to its own status window only: the host's other printers' windows go on working.
    setWindowModality(Qt::WindowModal);
    // Deletion on close is what clears HelpWarnings' QPointer.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* icon = new QLabel(this);
    icon->setPixmap(StatusWindowArtwork().Render(ArtId::Warning32, {32, 32}, devicePixelRatioF()));
    icon->setAccessibleName(StatusWindowArtwork().Description(ArtId::Warning32));
    controls_.Add(522, icon);
    // The message is shown with carriage returns turned into line breaks.
    const QString message = texts(HelpWarningTextId(reason)).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* text = new QLabel(message, this);
    text->setTextFormat(Qt::PlainText);
    text->setAccessibleName(message);
    controls_.Add(521, text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setAccessibleName(ok->text());
    controls_.Add(1, ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

HelpWarningDialog* HelpWarnings::Show(HelpWarning reason, QWidget* parent) {
    // When a warning is already open, this call's reason and parent are ignored, and the open one
    // is only raised.
    if (!open_) {
        open_ = new HelpWarningDialog(reason, texts_, parent);
        open_->show();
    }
    open_->raise();
    open_->activateWindow();
    return open_;
}

void HelpWarnings::Close() {
    // Closing deletes the dialog, because it is marked to delete on close.
    if (open_)
        open_->close();
}

} // namespace tavo::statuswindow
