#include "toolbox/pages/maintenance/IrreversibleQuestion.h"

#include "toolbox/ui/page/PageBase.h"

#include <QMessageBox>

namespace tavo::toolbox {

bool AskBeforeIrreversibleStep(PageBase& page, int textId) {
    PrinterContext* context = page.Context();
    if (context == nullptr)
        return false;
    constexpr auto Buttons = QMessageBox::Yes | QMessageBox::No;
    // A page's boxes may be shown elsewhere (tests see them there); the default then is the shower's.
    if (context->resources.messageBox)
        return context->resources.messageBox(&page, textId, PageTextId::ToolBox, QMessageBox::Question,
                                             Buttons) == QMessageBox::Yes;
    QString text = page.Text(textId);
    text.replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::Question, page.Text(PageTextId::ToolBox), text, Buttons, &page);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace tavo::toolbox
