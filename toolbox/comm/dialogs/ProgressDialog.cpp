/*
 * Shows a job's progress in a modal window that only the job's end can close. Escape, Return,
 * Enter, the close button and reject are blocked until Finish sets ending_. The worker drives
 * Start, Advance and End through the queued WorkerSide, and IsReady turns true once the window is
 * shown. End fills the bar and, after a short delay, Finish accepts on success or shows a message
 * and rejects.
 */
#include "toolbox/comm/dialogs/ProgressDialog.h"

#include "platform/Timing.h"
#include "toolbox/comm/worker/CommFlags.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>

namespace tavo::toolbox {

using namespace std::chrono_literals;

ProgressDialog::ProgressDialog(TextLookup texts, MessageSink messages, QWidget* parent)
    : QDialog(parent), texts_(std::move(texts)), messages_(std::move(messages)), workerSide_(this, *this),
      text_(new QLabel(this)), bar_(new QProgressBar(this)) {
    setWindowTitle(texts_(TextId::ToolBox));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    controls_.Add(TextControl, text_);
    controls_.Add(BarControl, bar_);
    bar_->setTextVisible(false);
    // A 0–0 range shows a busy indicator until Start gives a real total.
    bar_->setRange(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    SetText(TextId::Communicating);
    setMinimumWidth(320);
}

QString ProgressDialog::Text() const {
    return text_->text();
}

void ProgressDialog::SetText(int textId) {
    text_->setText(texts_(textId));
}

void ProgressDialog::Start(int total, int textId) {
    total_ = total;
    position_ = 0;
    SetText(textId != 0 ? textId : TextId::Communicating);
    bar_->setRange(0, total_);
    bar_->setValue(0);
}

void ProgressDialog::Advance(int steps, int textId) {
    position_ += steps;
    if (textId != 0)
        SetText(textId);
    // Clamped, so a total of 10 with position 12 shows 10.
    bar_->setValue(qBound(0, position_, total_));
}

void ProgressDialog::End(int result, int textId) {
    if (textId != 0)
        SetText(textId);
    // At least 1, so a total of 0 still shows a full bar rather than the busy indicator.
    bar_->setRange(0, qMax(total_, 1));
    bar_->setValue(qMax(total_, 1));
    QTimer::singleShot(Timing::scaled(500ms), this, [this, result] { Finish(result); });
}

void ProgressDialog::Finish(int result) {
    // From here on, reject and closeEvent pass through.
    ending_ = true;
    switch (result) {
    case CommResult::Success:
        accept();
        return;
    case CommResult::Failure:
    case CommResult::NoReply:
    case CommResult::NotReady:
        messages_(this, TextId::CommunicationFailed);
        break;
    case CommResult::UsbBusy:
        messages_(this, TextId::UsbPrinterInUse);
        break;
    case CommResult::NoPassword:
        break;
    // Codes not listed go to the owner page's handler, if one is set; the dialog is rejected
    // either way.
    default:
        if (ownerFailure_)
            ownerFailure_(result);
        break;
    }
    done(QDialog::Rejected);
}

void ProgressDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Set after the base show, so a worker polling IsReady from another thread sees true only once
    // the window is up.
    shown_.store(true);
}

void ProgressDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    // Only the worker's end closes the window.
    if (!ending_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void ProgressDialog::reject() {
    if (ending_)
        QDialog::reject();
}

} // namespace tavo::toolbox
