/*
 * A fixed-size modal wait dialog built from the searching template. Its only way to end is Finish,
 * which raises finishing_ around done(), so reject and closeEvent, refused at any other time, let
 * that one ending through. ShowUsbBusy hands its text id to the message callback over this dialog,
 * if a callback was given.
 */
#include "toolbox/app/select/SearchingDialog.h"

#include "platform/ui/DialogBuilder.h"
#include "toolbox/app/select/SelectPrinterTemplates.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace tavo::toolbox {

SearchingDialog::SearchingDialog(const ui::TextSource& texts, SelectMessage message, QWidget* parent)
    : QDialog(parent), message_(std::move(message)) {
    setObjectName(QStringLiteral("SearchingDialog"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    controls_ = ui::DialogBuilder(texts).Build(SearchingTemplate(), this);
    // Locks the size the builder gave.
    setFixedSize(size());
}

void SearchingDialog::Finish(bool accepted) {
    finishing_ = true;
    done(accepted ? QDialog::Accepted : QDialog::Rejected);
    finishing_ = false;
}

void SearchingDialog::ShowUsbBusy() {
    if (message_)
        message_(this, SelectText::UsbPrinterInUse);
}

void SearchingDialog::reject() {
    if (finishing_)
        QDialog::reject();
}

void SearchingDialog::keyPressEvent(QKeyEvent* event) {
    event->accept(); // Enter and Escape do nothing here
}

void SearchingDialog::closeEvent(QCloseEvent* event) {
    if (finishing_)
        event->accept();
    else
        event->ignore();
}

} // namespace tavo::toolbox
