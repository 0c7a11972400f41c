#pragma once

#include "toolbox/ui/shell/WindowMessage.h"

class QObject;

namespace tavo::toolbox {

// The private messages between the main window, the navigation pane, the pages and the worker. They travel
// as WindowMessageEvent: "posted" ones through the event queue (PostPageMessage), "sent" ones handled at once
// on the receiver's thread. The worker's own calls (reply, repeat, failure) reach a page through NotifyTarget
// with a blocking queued call; their numbers are kept here so that the protocol reads as one table.
namespace PageMessage {
inline constexpr int Reply = WmUser + 100;  // page, sent by the worker: a reply list; the answer
                                            // steers it (0 done, 2 read more, 3 send again)
inline constexpr int Read = WmUser + 101;   // page, posted by the pane after showing an auto-read page
inline constexpr int Repeat = WmUser + 102; // page, sent by the worker before it sends again
inline constexpr int KeyboardActivity = WmUser + 300; // main window, posted by the keyboard filter
inline constexpr int ScrollToFocus = WmUser + 301;    // page: scroll the focused control into view
inline constexpr int KeyScroll = WmUser + 302;     // page, lParam a virtual-key code: Page Up/Down, End, Home
inline constexpr int InstanceProbe = WmUser + 303; // main window: another instance asks
inline constexpr int StatusRefresh = WmUser + 400; // pane: refresh the printer status line now
inline constexpr int StatusTimer = WmUser + 401;   // pane, wParam timer id 1, lParam period in ms
inline constexpr int ServiceTagChanged = WmUser + 402; // pane: refresh the service tag line
inline constexpr int RemoveEntry = WmUser + 500;       // pane, wParam an entry's string id: remove it
inline constexpr int RestoreEntry = WmUser + 501;      // pane, wParam an entry's string id: put it back
inline constexpr int Failure = WmUser + 800;           // page, sent: a job's result code
inline constexpr int Done = WmUser + 801;              // page, posted after an exchange with NotifyDone
} // namespace PageMessage

// The status timer's id and periods around an exchange.
inline constexpr quintptr StatusTimerId = 1;
inline constexpr qintptr StatusPeriodDuringExchangeMs = 3000;
inline constexpr qintptr StatusPeriodIdleMs = 30000;

// Virtual-key codes of keyboard scrolling.
namespace ScrollKey {
inline constexpr qintptr PageUp = 0x21;
inline constexpr qintptr PageDown = 0x22;
inline constexpr qintptr End = 0x23;
inline constexpr qintptr Home = 0x24;
} // namespace ScrollKey

// Posts a private message to receiver; dropped when the receiver is gone before it is handled.
void PostPageMessage(QObject* receiver, int message, quintptr wParam = 0, qintptr lParam = 0);

} // namespace tavo::toolbox
