#pragma once

#include "platform/ui/ControlMap.h"
#include "toolbox/app/select/SearchData.h"
#include "toolbox/app/select/SearchThread.h"
#include "toolbox/app/select/SearchingDialog.h"
#include "toolbox/ui/shell/AppConstants.h"

#include <QDialog>
#include <functional>
#include <optional>

class QTreeWidget;

namespace tavo::toolbox {

// What the selection window takes from its program.
struct SelectPrinterSetup {
    ui::TextSource texts;                              // the chosen language
    QString title;                                     // the window title a second start looks for
    QString helpFilePath;                              // the application's help file
    SelectMessage message;                             // message boxes
    std::function<void(const QString& path)> openHelp; // shows the help file (default: the desktop's handler)
    bool searchingTemplatePresent = true;              // the searching dialog (133) exists in this program
};

// The printer selection window: a network printer found by the search or typed by address or name, or a USB
// printer found on the local USB printing devices. Ends with OK and a chosen printer, or with Cancel. Its
// searches run on a thread of their own behind the modal searching dialog; the thread fills plain data and
// the window fills its lists from it.
class SelectPrinterDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectPrinterDialog(SelectPrinterSetup setup, QWidget* parent = nullptr);
    ~SelectPrinterDialog() override;

    // The chosen printer once the window ended with OK.
    const std::optional<PrinterChoice>& Choice() const { return choice_; }

    const ui::ControlMap& Controls() const { return controls_; }
    SearchingDialog* Searching() const { return searching_; }
    // Searches whose outcome reached the window.
    int CompletedSearches() const { return completedSearches_; }
    bool IsSearching() const { return searchRunning_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void SizeListColumns();
    void DrawBanner(QPainter& painter, const QRect& rect) const;
    void StartInitialSearch();

    bool IsChecked(int id) const;
    void ApplyConnectionKind();
    void ApplyNetworkChoice();
    void EnableOk(bool enable);
    bool HasSelection(int listId) const;

    void OnRefresh();
    void OnSearch();
    void OnHelp();
    void OnTypedAddress();
    // Starts the thread and runs the searching dialog; answers how that dialog ended, nullopt when the window
    // went away meanwhile.
    std::optional<int> RunSearch(int kind);
    void ApplyOutcome(int run, const SearchOutcome& outcome);
    void FillNetworkList();
    void FillUsbList();

    SelectPrinterSetup setup_;
    ui::ControlMap controls_;
    SearchingDialog* searching_ = nullptr;
    NetworkPrinterList networkList_;
    UsbPrinterList usbList_;
    std::optional<PrinterChoice> choice_;
    std::optional<PrinterChoice> typedChoice_;
    bool shownOnce_ = false;
    bool searchRunning_ = false;
    int run_ = 0;
    int completedSearches_ = 0;
    SearchThread searchThread_; // last: stopped and joined before the window's parts go
};

} // namespace tavo::toolbox
