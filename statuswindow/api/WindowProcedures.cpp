// The exported window and dialog procedures. Each widget hands its messages here; the panes forward their
// buttons to the main window by posting, as the panes of the original window did.
#include "platform/abi/WKP8RSZ.h"
#include "platform/messages/WindowMessages.h"
#include "statuswindow/window/StatusMainWindow.h"
#include "statuswindow/window/StatusPane.h"
#include "statuswindow/window/WindowMessageIds.h"

#include <algorithm>
#include <initializer_list>

using namespace tavo::statuswindow;

namespace {

// Posts the button's command to the main window when it is one the pane forwards.
intptr_t forwardCommands(PswWindow window, uint32_t message, uintptr_t wParam,
                         std::initializer_list<int> forwarded) {
    const StatusPane* pane = paneOf(window);
    if (!pane || message != Msg::Command)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (std::find(forwarded.begin(), forwarded.end(), id) != forwarded.end())
        PostWindowMessage(pane->mainWindow(), Msg::Command, static_cast<uintptr_t>(id), 0);
    return 0;
}

} // namespace

extern "C" {

intptr_t MainWndProc(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    StatusMainWindow* main = StatusMainWindow::of(window);
    return main ? main->procedure(message, wParam, lParam) : 0;
}

intptr_t BaseDlgProc(PswWindow, uint32_t, uintptr_t, intptr_t) {
    return 0; // the tab host's tab changes are handled by its tab bar
}

intptr_t StsDlgProc01(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t) {
    return forwardCommands(window, message, wParam, {Cmd::OrderSupplies});
}

intptr_t StsDlgProc02(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t) {
    return forwardCommands(window, message, wParam, {Cmd::UsersGuide});
}

intptr_t StsDlgProc03(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The ordering link launches ordering as the pane's ordering command does.
    const uintptr_t id = (wParam & 0xFFFF) == 141 ? static_cast<uintptr_t>(Cmd::OrderSupplies) : wParam;
    (void)lParam;
    return forwardCommands(window, message, id, {Cmd::OrderSupplies});
}

intptr_t StsDlgProc04(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t) {
    return forwardCommands(window, message, wParam, {Cmd::ShowMeHow});
}

intptr_t CsmDlgProc01(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t) {
    return forwardCommands(window, message, wParam, {Cmd::OrderSupplies});
}

intptr_t BtnDlgProc(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t) {
    const StatusPane* pane = paneOf(window);
    if (pane && message == Msg::Command && (wParam & 0xFFFF) == static_cast<uintptr_t>(Cmd::Help)) {
        PostWindowMessage(pane->mainWindow(), Msg::OpenHelp, 0, 0);
        return 0;
    }
    return forwardCommands(window, message, wParam, {Cmd::Close, Cmd::Refresh, Cmd::ViewPrintQueue});
}

// The toner alert, the not-installed warning, the picture, the banner and the link buttons draw and act in
// their own widgets; their messages need no answer here.
intptr_t TonerAlertDlgProc(PswWindow, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

intptr_t UGNotInstWarDlgProc(PswWindow, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

intptr_t StsBmpWndProc(PswWindow, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

intptr_t LogoBmpWndProc(PswWindow, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

intptr_t LinkBtnWndProc(PswWindow, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

} // extern "C"
