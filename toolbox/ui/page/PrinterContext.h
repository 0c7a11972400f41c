#pragma once

#include "platform/ui/ControlMap.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/ui/values/ValueTexts.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tavo::toolbox {

class PageExchange;

// A message box owned by a window: text and caption by string id, icon and buttons; returns the button
// pressed. Injectable so that tests see which box a page shows without a modal loop.
using PageMessageBox = std::function<QMessageBox::StandardButton(
    QWidget* owner, int textId, int captionId, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)>;

// What every page of the Tool Box is built with: its texts in the chosen language and in English, which
// windows exist, and how message boxes are shown.
struct PageResources {
    ui::TextSource texts;        // the chosen language; a missing id gives an empty text
    ui::TextSource englishTexts; // English (1033): keywords of value tables without one of their own
    // Whether a window (dialog id) is built into the program; unset: every window a page offers exists.
    std::function<bool(int dialogId)> hasTemplate;
    PageMessageBox messageBox; // unset: a QMessageBox

    // The Tool Box's own string tables in the given language, every window present, real message boxes.
    static PageResources ForLanguage(quint16 language);

    ValueTexts Values() const { return {texts, englishTexts}; }
    QString Text(int id) const { return texts ? texts(id) : QString(); }
    bool HasTemplate(int dialogId) const { return !hasTemplate || hasTemplate(dialogId); }
    // args fill the text's %1, %2, ... in order.
    QMessageBox::StandardButton ShowMessage(QWidget* owner, int textId, int captionId, QMessageBox::Icon icon,
                                            QMessageBox::StandardButtons buttons,
                                            const QStringList& args = {}) const;
};

// The chosen printer, shared by the main window, the navigation pane and every page. The main window owns the
// one instance; pages hold a pointer to it and use it on the GUI thread only (a job's worker gets its own
// copies of what it needs and hands the panel password back through the page).
class PrinterContext {
public:
    PrinterContext() = default;
    explicit PrinterContext(PageResources pageResources) : resources(std::move(pageResources)) {}
    // Jobs still running on the connection (a page went while its job ran) are refused every further call
    // to a window and joined here; the GUI keeps serving events while they end.
    ~PrinterContext();
    PrinterContext(const PrinterContext&) = delete;
    PrinterContext& operator=(const PrinterContext&) = delete;

    // A page's job on this context's connection, so the context outlives it.
    void RegisterExchange(const std::shared_ptr<PageExchange>& exchange);
    // Whether a job on the connection has not ended yet (also one whose page has gone): the connection
    // carries one exchange at a time.
    bool ExchangeUnfinished() const;

    QString target;                // port name or host of the printer
    int connectionType = 0;        // 1 USB, 2 network
    QString serviceTag;            // last SERVICETAG= read; shown by the navigation pane
    QString options;               // last reply to "@PJL INFO IWAOPTIONS" (option words such as "IPV6")
    bool tcpipEntryHidden = false; // the "TCP/IP Settings" entry is out of the navigation list
    QString panelPassword;         // encoded form of the panel-lock password the printer last accepted
    PrinterConnection connection;
    QString defaultCountry;        // last reply to "@PJL INFO IWADEFAULTCOUNTRY"
    QPointer<QWidget> ownerWindow; // the main window
    bool firmwareNew = true;       // the printer's firmware is of the newer generation
    bool startDelay = false;       // one-shot: the next exchange starts 3 s late

    PageResources resources;

private:
    std::vector<std::weak_ptr<PageExchange>> exchanges_;
};

} // namespace tavo::toolbox
