#pragma once

#include "toolbox/settings/SettingsModel.h"

#include <QObject>
#include <QSet>
#include <QString>

namespace tavo::toolbox {

class PageBase;

// Binds a page's setting rows to its controls by id: fills them with their choices, shows stored values,
// reads back the keyword each control holds, and reports the user's edits (only those: what the page sets
// itself under a PageBase::ControlUpdate never counts). The control's kind decides how: a combo box holds a
// choice or a number, a check box "ON"/"OFF", an edit its text, an address field eight hexadecimal digits.
// Date and time pickers belong to the page's own rules.
class SettingsBinding : public QObject {
    Q_OBJECT
public:
    SettingsBinding(PageBase& page, SettingTable rows);

    // Fills every bound combo with the row's choices (or numbers) for this printer and shows the defaults.
    void Fill(const PrinterFacts& facts);
    // Shows each row's stored value (or its default); composite rows are the page's. The edits so far are
    // forgotten.
    void Show(const SettingValues& values, const PrinterFacts& facts);
    // Shows a keyword in a row's control: the default when the keyword is not one of the row's values.
    void ShowKeyword(const SettingRow& row, const QString& keyword, const PrinterFacts& facts);
    // The keyword the row's control holds now; empty without a control or a selection.
    QString CurrentKeyword(const SettingRow& row) const;

    // Every bound row's keyword now, and the rows the user edited.
    SettingInputs Inputs() const;
    void Touch(const QString& name) { touched_.insert(name); }
    void ForgetEdits() { touched_.clear(); }
    bool Edited() const { return !touched_.isEmpty(); }

    const SettingRow* RowOfControl(int controlId) const;

signals:
    // The user changed the control of this row.
    void edited(const QString& name);

private:
    void Connect(const SettingRow& row);

    PageBase& page_;
    SettingTable rows_;
    QSet<QString> touched_;
};

} // namespace tavo::toolbox
