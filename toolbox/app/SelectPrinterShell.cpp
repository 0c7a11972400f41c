#include "toolbox/app/SelectPrinterShell.h"

#include "toolbox/app/ToolBoxApp.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>

namespace tavo::toolbox {

std::optional<PrinterChoice> ParsePrinterChoice(const QString& text) {
    // The split is at the last comma, so "a,b,N" gives target "a,b"; a comma at index 0 (an empty
    // target) or no comma at all is rejected.
    const qsizetype comma = text.lastIndexOf(u',');
    if (comma <= 0) {
        return std::nullopt;
    }
    bool valid = false;
    const int type = text.mid(comma + 1).trimmed().toInt(&valid);
    // Only TargetTypeUsb and TargetTypeNetwork pass, and a non-number such as "x" fails toInt.
    if (!valid || (type != TargetTypeUsb && type != TargetTypeNetwork)) {
        return std::nullopt;
    }
    return PrinterChoice{text.left(comma).trimmed(), type};
}

SelectPrinterShell::SelectPrinterShell(ToolBoxApp& app, QWidget* parent)
    : QDialog(parent), target_(new QLineEdit(this)), type_(new QComboBox(this)) {
    setObjectName(SelectPrinterWindowClass);
    setWindowTitle(app.SelectPrinterTitle());
    type_->addItem(QStringLiteral("USB"), TargetTypeUsb);
    type_->addItem(QStringLiteral("Network"), TargetTypeNetwork);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectPrinterShell::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SelectPrinterShell::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Port or host:"), target_);
    layout->addRow(QStringLiteral("Connection:"), type_);
    layout->addRow(buttons);

    if (const auto preset = ParsePrinterChoice(qEnvironmentVariable("TAVO_SELECT_TARGET"))) {
        target_->setText(preset->target);
        type_->setCurrentIndex(type_->findData(preset->type));
        // A zero timer defers accept until the dialog's own event loop runs, so exec() returns at
        // once with the preset choice.
        QTimer::singleShot(0, this, &SelectPrinterShell::accept);
    }
}

void SelectPrinterShell::accept() {
    const QString target = target_->text().trimmed();
    // An empty target keeps the dialog open and leaves choice_ unset.
    if (target.isEmpty()) {
        return;
    }
    choice_ = PrinterChoice{target, type_->currentData().toInt()};
    QDialog::accept();
}

} // namespace tavo::toolbox
