#pragma once

#include "platform/ui/ControlMap.h"
#include "toolbox/ui/main/NavigationPane.h"
#include "toolbox/ui/page/PrinterContext.h"

#include <QDialog>
#include <functional>

class QTabBar;
class QFrame;

namespace tavo::toolbox {

namespace MainControl {
inline constexpr int Header = 1100;
inline constexpr int Band = 1101;
inline constexpr int HelpLink = 1102;
inline constexpr int Tabs = 1103;
} // namespace MainControl

namespace MainTextId {
inline constexpr int Help = 7002;
inline constexpr int ToolBox = 7824;
inline constexpr int ExitQuestion = 7835; // "Are you sure you want to exit %s?"
inline constexpr int FileMissing = 7836;  // "Cannot find file."
} // namespace MainTextId

// What the main window is made with besides the printer.
struct MainWindowSetup {
    PageResources resources;     // texts and message boxes of the window and its pages
    QString helpFilePath;        // the help file chosen at start
    QString instanceTitle;       // what a second start asks about
    bool queuesSwitched = false; // bidirectional support was switched off: the first job waits
    std::function<void(QWidget*)> setKeyboardTarget;   // the keyboard filter's target (nullptr: none)
    std::function<bool(const QString& path)> openHelp; // unset: the desktop's handler for the file
    PageFactory pages;                                 // the pages; unset: empty pages
    StatusProbeFactory statusProbe;                    // unset: the printer itself
};

// The Tool Box's main window: picture header, band with the "Help" link, three tabs, and the navigation pane
// with the pages. It owns the printer context. Closing it (also by Escape anywhere) asks first; Enter does
// not close it.
class MainWindow : public QDialog {
    Q_OBJECT
public:
    MainWindow(MainWindowSetup setup, const QString& target, int connectionType, QWidget* parent = nullptr);
    ~MainWindow() override;

    // False when a part of the window could not be made; the window then ends with Cancel at once.
    bool Valid() const { return valid_; }
    PrinterContext& Context() { return context_; }
    NavigationPane* Pane() const { return pane_; }
    QTabBar* Tabs() const;
    const ui::ControlMap& Controls() const { return controls_; }
    // The help region: the link and its icon, in window coordinates.
    QRect HelpRegion() const;
    // The help's start page (the "Help" link), or the topic of a window or page by its dialog id (F1); a
    // missing file in the chosen language falls back to English, then message 7836.
    void OpenHelp();
    void OpenHelpTopic(int dialogId);
    // The size rules for the window's screen applied (also done when it is first shown).
    void ApplyInitialSize();

    void accept() override; // Enter: the window stays
    void reject() override; // Escape: the exit question

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LayoutClient(int cx, int cy);
    void PaintHeader(QPainter& painter, const QRect& rect);
    void PaintBand(QPainter& painter, const QRect& rect);
    void PlaceHelpLink();
    void TabChanged(int tab);
    bool RefuseTabChange(QEvent* event);
    int CurrentHelpTopic() const; // the shown page's dialog id, 0 without one
    void TraceShown();
    int ScreenDpi() const;
    int WorkAreaHeight() const;

    MainWindowSetup setup_;
    PrinterContext context_;
    ui::ControlMap controls_;
    QFrame* tabPanel_ = nullptr;
    NavigationPane* pane_ = nullptr;
    int currentTab_ = 0;
    bool valid_ = true;
    bool sized_ = false;
    bool closing_ = false;
    bool leaveAsked_ = false; // the leave question of this tab change has been asked
};

} // namespace tavo::toolbox
