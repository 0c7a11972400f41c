/*
 * Builds the page resources for a language and manages the page exchanges registered with a
 * printer context. Registration prunes expired weak pointers before adding a new one, and
 * ExchangeUnfinished checks the rest for jobs not yet joined. On destruction each live job is
 * orphaned, waited for while events keep being processed, and joined. Message boxes are shown with
 * their %s slots filled from arguments.
 */
#include "toolbox/ui/page/PrinterContext.h"

#include "platform/strings/StringTables.h"
#include "toolbox/res/ToolboxStrings.h"
#include "toolbox/ui/page/PageExchange.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <thread>

namespace tavo::toolbox {

PageResources PageResources::ForLanguage(quint16 language) {
    const auto lookup = [](int languageId) {
        return [languageId](int id) { return findToolboxText(languageId, id).value_or(QString()); };
    };
    // Missing ids give an empty QString. hasTemplate and messageBox are left empty, so every
    // window counts as present and a real QMessageBox is shown.
    return {lookup(language), lookup(englishLanguageId), {}, {}};
}

PrinterContext::~PrinterContext() {
    for (const std::weak_ptr<PageExchange>& weak : exchanges_) {
        const std::shared_ptr<PageExchange> exchange = weak.lock();
        if (!exchange)
            continue;
        exchange->Orphan();
        // Orphaned, the worker asks no window for anything; its own bounds end it.
        while (!exchange->request.IsFinished()) {
            // Events keep being handled for up to 10 ms per turn while the worker finishes, so the
            // GUI does not freeze; the short sleep keeps the loop from spinning.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        exchange->Join();
    }
}

void PrinterContext::RegisterExchange(const std::shared_ptr<PageExchange>& exchange) {
    // Expired entries are pruned first, so the list grows only with live exchanges.
    std::erase_if(exchanges_, [](const std::weak_ptr<PageExchange>& weak) { return weak.expired(); });
    exchanges_.push_back(exchange);
}

bool PrinterContext::ExchangeUnfinished() const {
    return std::any_of(exchanges_.begin(), exchanges_.end(), [](const std::weak_ptr<PageExchange>& weak) {
        const std::shared_ptr<PageExchange> exchange = weak.lock();
        // A job counts until it has been joined, even when its page is gone.
        return exchange && !exchange->Joined();
    });
}

QMessageBox::StandardButton PageResources::ShowMessage(QWidget* owner, int textId, int captionId,
                                                       QMessageBox::Icon icon,
                                                       QMessageBox::StandardButtons buttons,
                                                       const QStringList& args) const {
    if (messageBox)
        return messageBox(owner, textId, captionId, icon, buttons);
    QString text = Text(textId);
    // The texts carry "%s" slots, filled in order.
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype slot = text.indexOf(u"%s", from);
        if (slot < 0)
            break;
        text.replace(slot, 2, arg);
        // The search resumes after the inserted text, so a "%s" inside an argument is never
        // filled. Example: "%s on %s" with {"A","B"} gives "A on B". Extra arguments are dropped
        // and unfilled slots stay as written.
        from = slot + arg.size();
    }
    QMessageBox box(icon, Text(captionId), text, buttons, owner);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace tavo::toolbox
