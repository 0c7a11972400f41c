#pragma once

#include "toolbox/comm/pjl/DeviceIdField.h" // SupportedModel: the one model the Tool Box talks to

#include <QtGlobal>

namespace tavo::toolbox {

// Job flags of a CommRequest; the page framework passes the same bits.
namespace CommFlag {
inline constexpr quint32 SendCommand = 0x001;
inline constexpr quint32 SendFile = 0x002;
inline constexpr quint32 ReadReply = 0x004;
inline constexpr quint32 KeepAlive = 0x008;
inline constexpr quint32 RestartAfter = 0x010;
inline constexpr quint32 SkipPanelLock = 0x020;
inline constexpr quint32 ModalProgress = 0x040;
inline constexpr quint32 SendSecond = 0x080;
inline constexpr quint32 NotifyDone = 0x100;
inline constexpr quint32 DelayStart = 0x200;
} // namespace CommFlag

// Result codes of a job. Any other value is one a notify window returned for a reply.
namespace CommResult {
inline constexpr int Success = 0;
inline constexpr int Failure = 1;
inline constexpr int NoReply = 2;
inline constexpr int NotReady = 3;
inline constexpr int NoPassword = 4;
inline constexpr int WrongPaper = 5;
inline constexpr int UsbBusy = 8;
} // namespace CommResult

// Answers of a notify window to a delivered reply.
namespace ReplyAnswer {
inline constexpr int Done = 0;
inline constexpr int ReadMore = 2;
inline constexpr int SendAgain = 3;
} // namespace ReplyAnswer

// Status options: the low 16 bits pick a ReadyStatusTable row, 0x10000 asks for A4 or Letter paper.
namespace StatusOption {
inline constexpr quint32 None = 0;
inline constexpr quint32 RowMask = 0xFFFF;
inline constexpr quint32 NeedPaperSize = 0x10000;
inline constexpr quint32 UsbIdle = 0x40;
inline constexpr quint32 AfterJob = 0x20;
} // namespace StatusOption

// The private messages between the worker, the progress window and the page. The numbers are those of the
// window protocol; here they name which target operation a call stands for.
namespace WorkerMessage {
inline constexpr int WmUser = 0x400;
inline constexpr int Reply = WmUser + 100;         // notify: a reply list (sent)
inline constexpr int Repeat = WmUser + 102;        // notify: the command is sent again (sent)
inline constexpr int ProgressStart = WmUser + 200; // progress: total steps (sent)
inline constexpr int ProgressStep = WmUser + 201;  // progress: advance (sent)
inline constexpr int ProgressEnd = WmUser + 202;   // progress: result (posted)
inline constexpr int Failure = WmUser + 800;       // notify / owner page: a result code (sent)
inline constexpr int Done = WmUser + 801;          // page: exchange over (posted)
} // namespace WorkerMessage

// lParam of a reply to the second command.
inline constexpr quint32 SecondCommandReply = 0x10000000;

} // namespace tavo::toolbox
