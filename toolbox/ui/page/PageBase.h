#pragma once

#include "platform/ui/ControlMap.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/DialogTemplate.h"
#include "toolbox/comm/pjl/PjlReplyItem.h"
#include "toolbox/comm/worker/CommFlags.h"
#include "toolbox/ui/page/PageConstants.h"
#include "toolbox/ui/page/PageMessages.h"
#include "toolbox/ui/page/PrinterContext.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <span>

class QScrollBar;

namespace tavo::toolbox {

class CommRequest;
class PageExchange;

// A control's text by string id (-1: empty text); with fit, the control then takes the size of that text.
struct ControlTextRow {
    int controlId;
    int textId;
    bool fit = false;
};

// The base of every screen the navigation pane shows, and of the pane itself.
//
// Life: the page object lives as long as the pane and keeps the values it read. Its window (the controls,
// built from a template in the chosen language) exists only while it is shown: Create builds it,
// DestroyWindow removes it. A page overrides FindTemplate (its templates), InitPage (lays itself out, then
// calls the base's InitPage last), and the handlers it needs: OnRead (the pane asks it to read), OnReply (a
// reply of its exchange), OnFailure (a job's result code), OnApply (an Apply or Restart button),
// OnExchangeDone.
//
// Talking to the printer: RequestExchange runs one job through the communication worker, behind the modal
// progress window (ModalProgress) or in the background. The worker calls the page only on the GUI thread; the
// GUI thread never waits for the worker; the worker thread is joined before its request goes away, also when
// the page is destroyed while the job runs (its replies are then refused and the job ends by itself).
//
// Scrolling: the content scrolls by pixels (line 10, page 15), by scroll bar, wheel (one line per notch),
// keyboard messages (KeyScroll) and to keep the focused control visible (ScrollToFocus).
class PageBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int LineStep = 10;
    static constexpr int PageStep = 15;

    explicit PageBase(QWidget* parent = nullptr);
    ~PageBase() override;

    // Builds the page's window from its template templateId in the chosen language as a child of parent,
    // bound to context, replacing a window it already has. False when the page has no such template, the
    // program lacks it, or there is no context.
    bool Create(int templateId, QWidget* parent, PrinterContext* context);
    // Removes the page's window (its controls); the page object and what it read stay.
    void DestroyWindow();
    bool HasWindow() const { return content_ != nullptr; }
    int TemplateId() const { return templateId_; }

    PrinterContext* Context() const { return context_; }
    const ui::ControlMap& Controls() const { return controls_; }
    QWidget* Content() const { return content_; }
    // Texts in the chosen language (empty without a context).
    QString Text(int textId) const;
    ValueTexts Values() const;

    // Runs one job for the page; see the class comment. Returns 1 when a modal exchange ended with success,
    // 0 otherwise, and 0 at once for a background one. The printer connection carries one exchange at a
    // time: asking while any job of the context is unfinished (this page's or another's, also one whose page
    // went) is refused (0, nothing sent, nothing changed). A read asked for meanwhile waits for it to end.
    int RequestExchange(const QString& command, quint32 statusOption, quint32 flags, int delayAfterSendMs = 0,
                        const QString& secondCommand = {});
    bool ExchangeRunning() const { return exchange_ != nullptr; }

    // The request fields of the last exchange.
    const QString& RequestCommand() const { return command_; }
    const QString& SecondCommand() const { return secondCommand_; }
    quint32 StatusOption() const { return statusOption_; }
    quint32 RequestFlags() const { return flags_; }
    int DelayAfterSendMs() const { return delayAfterSendMs_; }

    // Sends the commands built for the changed settings with the Apply (or, with restart, Apply and Restart)
    // flags; nothing is sent when there is nothing to send. On success the Apply buttons are disabled and
    // true is returned; the page then clears its per-setting marks.
    bool ApplySettings(const QString& commands, bool restart);

    // The changed state: buttons 50 to 53 (those that exist) enabled or disabled. Disabling takes their
    // default style away and moves the focus from them to a neighbouring control.
    void EnableApplyButtons(bool enable);
    bool HasUnappliedChanges() const; // button 50 exists and is enabled
    // Leaving with unapplied changes asks 7825 (OK / Cancel). True when the page may be left (then button 50
    // is disabled); always true without unapplied changes.
    bool ConfirmLeave();
    // Any edit, selection or click in these controls marks the page changed (enables the Apply buttons).
    void WatchForChanges(std::span<const int> controlIds);

    // Table-driven helpers; each returns false when a listed control is missing (the others are handled).
    bool SetControlTexts(std::span<const ControlTextRow> rows);
    // Enabling never enables the Apply and Restart buttons (50 to 53), even when listed.
    bool EnableControls(std::span<const int> controlIds, bool enable);
    bool ShowControls(std::span<const int> controlIds, bool show);
    // A message box owned by the page; args fill the text's "%s" slots in order.
    QMessageBox::StandardButton ShowMessage(int textId, int captionId, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            const QStringList& args = {});
    // 7852, Yes/No: true when the user wants the printer restarted.
    bool AskRestart();

    // While one lives, the page sets its controls itself: their change signals are not the user's edits.
    class ControlUpdate {
    public:
        explicit ControlUpdate(PageBase& page) : page_(page) { ++page_.updatingControls_; }
        ~ControlUpdate() { --page_.updatingControls_; }
        ControlUpdate(const ControlUpdate&) = delete;
        ControlUpdate& operator=(const ControlUpdate&) = delete;

    private:
        PageBase& page_;
    };
    bool UpdatingControls() const { return updatingControls_ > 0; }

    bool AutoRead() const { return autoRead_; }
    int ScrollPos() const { return scrollPos_; }
    int ViewHeight() const { return viewHeight_; }
    int ContentHeight() const { return contentHeight_; }
    QScrollBar* ScrollBar() const { return scrollBar_; }
    // The name a screen reader gives the page and its focus sink (its title, or its navigation entry's text).
    void SetPageName(const QString& name);
    // One scroll request (ScrollCode); thumbPosition for the thumb codes.
    void VScroll(int code, int thumbPosition = 0);

protected:
    // The page's template with this id, or nullptr.
    virtual const ui::DialogTemplate* FindTemplate(int templateId) const = 0;
    // Called by Create before the controls are built: a page may give some controls widgets of its own
    // (list views are ReportLists already).
    virtual void PrepareBuilder(ui::DialogBuilder& builder) const { Q_UNUSED(builder); }
    // Called by Create once the controls exist. A page lays out and sizes its content, then calls this last.
    virtual void InitPage();
    // WM_USER+101: the pane has shown the page and it reads (pages that set autoRead).
    virtual void OnRead() {}
    // A reply of the page's exchange (lParam SecondCommandReply for the second command). Answer 0 done,
    // 2 read more, 3 send again, other: the job's result. Only called while the page has its window.
    virtual int OnReply(const PjlReplyItems& items, quint32 lParam);
    virtual void OnRepeat(CommRequest& request);
    // A job's result code: the worker's failure without a progress window, or a page-defined code.
    virtual void OnFailure(int code);
    // Button 50/51 (restart false) or 52/53 (restart true).
    virtual void OnApply(bool restart);
    // WM_USER+801: an exchange with NotifyDone has ended.
    virtual void OnExchangeDone() {}
    // Any other private message; the base handles ScrollToFocus, KeyScroll, Read and Done.
    virtual void HandleMessage(int message, quintptr wParam, qintptr lParam);

    void SetAutoRead(bool autoRead) { autoRead_ = autoRead; }
    // The navigation pane has no scroll bar and sizes itself.
    void SetScrollable(bool scrollable);

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PageExchange;

    // Scrolling (PageScrolling.cpp).
    void ConnectScrollBar();
    void GuardWheel();
    void OnSize(int viewHeight);
    void ScrollContentBy(int delta);
    void UpdateScrollBar();
    void ScrollFocusIntoView();
    void ScrollByKey(qintptr key);
    // The changed state (PageApplyState.cpp).
    void ConnectApplyButtons();
    // The exchanges (PageRequests.cpp).
    void ExchangeEnded(PageExchange& exchange, int result, bool workerRan = true);
    int ReplyFromWorker(const PjlReplyItems& items, quint32 lParam);
    void FailureFromWorker(int code);
    void RepeatFromWorker(CommRequest& request);

    PrinterContext* context_ = nullptr;
    int templateId_ = 0;
    QPointer<QWidget> content_;
    QWidget* viewport_;
    QScrollBar* scrollBar_;
    ui::ControlMap controls_;
    bool scrollable_ = true;

    // Request fields, in the order the framework knows them.
    bool autoRead_ = false;
    QString command_;
    QString secondCommand_;
    quint32 statusOption_ = 0;
    quint32 flags_ = 0;
    int delayAfterSendMs_ = 0;
    std::shared_ptr<PageExchange> exchange_;
    int viewHeight_ = 0;
    int scrollPos_ = 0;
    int contentHeight_ = 0;
    int updatingControls_ = 0;
};

} // namespace tavo::toolbox
