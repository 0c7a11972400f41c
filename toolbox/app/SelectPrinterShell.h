#pragma once

#include "toolbox/app/AppConstants.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;

namespace tavo::toolbox {

class ToolBoxApp;

// "host,type" as TAVO_SELECT_TARGET gives it; nullopt when malformed.
std::optional<PrinterChoice> ParsePrinterChoice(const QString& text);

// Placeholder for the printer selection window: a target and a connection type typed by hand, or taken from
// TAVO_SELECT_TARGET without a person. Keeps the class name and title by which a second start finds it.
class SelectPrinterShell : public QDialog {
    Q_OBJECT
public:
    explicit SelectPrinterShell(ToolBoxApp& app, QWidget* parent = nullptr);

    // The chosen printer once the window ended with OK.
    const std::optional<PrinterChoice>& Choice() const { return choice_; }

    void accept() override;

private:
    QLineEdit* target_;
    QComboBox* type_;
    std::optional<PrinterChoice> choice_;
};

} // namespace tavo::toolbox
