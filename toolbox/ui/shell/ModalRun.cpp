/*
 * Runs a dialog modally, optionally ending it with reject after a set delay.
 */
#include "toolbox/ui/shell/ModalRun.h"

#include <QDialog>
#include <QTimer>

namespace tavo::toolbox {

int RunModal(QDialog& dialog) {
    bool valid = false;
    const int autoCloseMs = qEnvironmentVariableIntValue("TAVO_AUTOCLOSE_MS", &valid);
    if (valid && autoCloseMs >= 0) {
        // The timer belongs to the dialog and goes with it.
        QTimer::singleShot(autoCloseMs, &dialog, &QDialog::reject);
    }
    return dialog.exec();
}

} // namespace tavo::toolbox
