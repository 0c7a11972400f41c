#pragma once

// The toner alert: offers ordering online, by telephone and the recycling page, with the "do not remind me"
// choice. It decides nothing itself: the window hands it the levels and the telephone list, and acts on its
// signals (the memory, the ordering program).

#include "platform/ui/ControlMap.h"
#include "statuswindow/interpret/StatusItems.h"
#include "statuswindow/links/PhoneList.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace tavo::statuswindow {

class TonerAlertDialog : public QDialog {
    Q_OBJECT

public:
    TonerAlertDialog(const QString& printerName, ui::TextSource texts, QWidget* parent = nullptr);

    // The mark: the red cross when some toner is empty, else the warning triangle.
    void SetTonerLevels(const ColourBytes& levels);
    // Fills the telephone list and selects its default; no list disables it.
    void SetPhoneList(const std::optional<PhoneList>& list);
    // Without a registered ordering program both links are disabled.
    void SetOrderingAvailable(bool available);

    const ui::ControlMap& Controls() const { return controls_; }
    bool ShowsEmptyMark() const { return emptyMark_; }

signals:
    void orderOnlineRequested();
    void recyclingRequested();
    // The user closed the alert; doNotRemind when the check box was checked (it is unchecked again).
    void closedByUser(bool doNotRemind);

protected:
    void reject() override;
    // Enter follows the link that has the focus; elsewhere it is the default button's (Close).
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void closeAlert();
    QLabel* heading(int id, int textId);
    QLabel* link(int id, int textId, bool address);

    ui::TextSource texts_;
    ui::ControlMap controls_;
    QLabel* mark_ = nullptr;
    QComboBox* phones_ = nullptr;
    QCheckBox* doNotRemind_ = nullptr;
    bool emptyMark_ = false;
};

} // namespace tavo::statuswindow
