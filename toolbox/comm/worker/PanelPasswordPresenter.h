#pragma once

#include "toolbox/comm/worker/WorkerTargets.h"

#include <QString>

namespace tavo::toolbox {

// Presents an encoded panel-lock password on a job's open connection with a request of its own and waits
// for the printer's verdict. For callers without a GUI thread (the command-line tool); the dialog does the
// same without blocking its thread.
enum class PresentOutcome { Accepted, Rejected, NoAnswer, UsbBusy };

PresentOutcome PresentPanelPassword(const PanelLockSession& session, const QString& encodedPassword);

} // namespace tavo::toolbox
