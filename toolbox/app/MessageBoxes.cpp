/*
 * Shows a modal warning box with the Tool Box caption and one text, or under TAVO_MESSAGE_LOG only
 * logs the text id.
 */
#include "toolbox/app/MessageBoxes.h"

#include "toolbox/ui/shell/AppConstants.h"
#include "toolbox/ui/shell/StartupLog.h"

#include <QMessageBox>

namespace tavo::toolbox {

void ShowToolBoxMessage(const ResourceLanguage& language, int textId, QWidget* owner) {
    if (!qEnvironmentVariableIsEmpty("TAVO_MESSAGE_LOG")) {
        AppendLogLine("TAVO_MESSAGE_LOG", QString::number(textId));
        return;
    }
    QMessageBox box(QMessageBox::Warning, language.LoadText(TextId::ToolBox), language.LoadText(textId),
                    QMessageBox::Ok, owner);
    // Blocks until the box is dismissed.
    box.exec();
}

} // namespace tavo::toolbox
