#pragma once

#include "toolbox/settings/SettingsModel.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavo::toolbox::cli {

// The settings pages as toolbox-cli sees them: each page's own declaration (queries, rows, composite rule),
// plus how the page's composite rows map to the PJL names of a settings document. Nothing here repeats a
// value table, a query or a command format: those come from the declarations.
struct PageSettings {
    QString page; // for messages: "System Settings", ...
    const SettingsDeclaration* declaration = nullptr;
    CompositeRule composite;
    // The reply holds everything the page needs (default: the page's query table).
    std::function<bool(const PjlReplyItems& items)> complete;
    // Load the reply into the values (default: ReadSettings over the rows).
    std::function<void(const PjlReplyItems& items, SettingValues& values)> read;
    // Whether the page would restart the printer (or offer to) for this job.
    std::function<bool(const QString& job)> asksRestart;
    // The readiness test (status option) and pause after sending the page gives this job, built from values
    // (its rows marked written).
    std::function<std::pair<quint32, int>(const QString& job, const SettingValues& values)> timing;
    // The printer's new address (dotted) when the job, built from values, moves it after a restart.
    std::function<QString(const SettingValues& values, const PrinterFacts& facts)> movesTo;
};

const QList<PageSettings>& SettingsPages();

// One exchange that reads every page: each page's query lines, in page order, each line once.
QString CombinedQueryText();

// What a page shows for the printer, by document key (the PJL name), and the rows' inputs that a document
// gives back. Composite rows appear under the PJL names they are read from (the time zone as TZ_HOUR and
// TZ_MIN, the RAM disk as IWAMEMFSSW and IWAMEMFS_SIZE, the web server switch as IWAHTTP or IWAWIRELESSHTTP);
// the printer's clock (date and time) is not a setting to copy and is left out.
QMap<QString, QString> ShownSettings(const PageSettings& page, const SettingValues& values,
                                     const PrinterFacts& facts);

// The inputs of a page's rows for a document: every row's shown value, overlaid by the document's; touched
// holds the rows the document names. Keys of other pages are ignored.
SettingInputs InputsFor(const PageSettings& page, const SettingValues& values, const PrinterFacts& facts,
                        const QMap<QString, QString>& document);

// Whether a document key belongs to some page, and whether its value can be right on some printer (the
// choices of every printer generation and option set). A printer's own choices are checked at import.
bool IsDocumentKey(const QString& key);
std::optional<QString> DocumentValueProblem(const QString& key, const QString& value);
// The same for one printer.
std::optional<QString> PrinterValueProblem(const QString& key, const QString& value,
                                           const PrinterFacts& facts);

// The facts the pages go by, from a complete reply (options, country, firmware generation).
PrinterFacts ReadFacts(const PjlReplyItems& items);
// INFO IWADEVICE items: service tag, firmware.
QString DeviceItem(const PjlReplyItems& items, QStringView key);

// The address key (IPADDRESS or WLIPADDRESS) when a document would give every printer it is imported into
// that one manual address: it holds the address, and its mode is manual or not given.
std::optional<QString> SharedAddressKey(const QMap<QString, QString>& settings);

// The TCP/IP page's check before it writes, for a document on one printer: in manual mode each address field
// that differs from the printer's must be acceptable (a host address, a subnet mask).
std::optional<QString> TcpIpProblem(const PageSettings& page, const SettingValues& values,
                                    const PrinterFacts& facts, const QMap<QString, QString>& document);

// English texts of the value tables (entries without a keyword of their own).
const ValueTexts& EnglishTexts();

} // namespace tavo::toolbox::cli
