#pragma once

#include "toolbox/ui/values/ValueTable.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <span>

// The declaration of a page's printer settings: one row per setting, from which reading, showing, change
// tracking and the write job are derived. No widgets: toolbox-cli uses the same rows.
namespace tavo::toolbox {

// What kind of value a row holds and how it is compared.
enum class SettingKind {
    Choice,    // one keyword of a value table (a combo box); compared in any case
    Number,    // a decimal number of a range (a numeric combo box); compared exactly
    Text,      // text as typed (an edit); compared exactly
    Switch,    // "ON" or "OFF" (a check box); compared in any case
    Address,   // eight hexadecimal digits (an address field); compared in any case
    Composite, // a line the page's own rule builds from several values (the clock line, the RAM disk)
    Read,      // read and kept, never written by itself (a part of a composite line, a printer fact)
};

// The numbers of a numeric row in ascending order, step 1; zeroFirst puts "0" (off) before them.
struct NumberRange {
    int min = 0;
    int max = -1;
    bool zeroFirst = false;
};

// What the page knows of the printer besides its own values (the shared context's copies).
struct PrinterFacts {
    QString options;         // reply to "@PJL INFO IWAOPTIONS" (option words)
    QString country;         // reply to "@PJL INFO IWADEFAULTCOUNTRY"
    bool firmwareNew = true; // newer firmware generation

    bool OptionsContain(QStringView word) const { return options.contains(word, Qt::CaseSensitive); }
    bool CountryIs(QStringView name) const { return country.compare(name, Qt::CaseInsensitive) == 0; }
};

// What the user has in front of him: the keyword each row's control holds now, and which rows he edited
// since the last read or successful write.
struct SettingInputs {
    QHash<QString, QString> current;
    QSet<QString> touched;

    QString Current(QStringView name) const { return current.value(name.toString()); }
    bool Touched(QStringView name) const { return touched.contains(name.toString()); }
};

// When a row is written at all (besides its change): true to write.
using SettingCondition = bool (*)(const PrinterFacts& facts, const SettingInputs& inputs);

namespace RowFlag {
// On newer firmware only the difference decides (the written flag is set but not consulted), and a stored
// value outside the row's choices counts as empty.
inline constexpr quint32 NewFirmwareDifferenceOnly = 1u << 0;
// Not compared when a write is checked against the printer's reply (the clock moves on by itself).
inline constexpr quint32 NotVerified = 1u << 1;
} // namespace RowFlag

struct SettingRow {
    QStringView name; // the PJL variable; the key of the value
    SettingKind kind = SettingKind::Choice;
    int controlId = 0;                    // the page's control showing it (0: none)
    ValueTable choices{};                 // Choice
    NumberRange range{};                  // Number
    QStringView defaultValue{};           // keyword shown when the printer's value is empty or unknown
    QStringView format{};                 // the command line with one "%s"; empty for Composite and Read
    SettingCondition condition = nullptr; // written only when it holds; none: always
    QStringView section{}; // read as NAME= of "@PJL INFO <section>"; empty: "@PJL DINQUIRE NAME"
    quint32 flags = 0;     // RowFlag
    // Other choices (and their default) for some printers: older firmware, no tray 2.
    ValueTable altChoices{};
    QStringView altDefault{};
    bool (*useAlt)(const PrinterFacts& facts) = nullptr;
};

using SettingTable = std::span<const SettingRow>;

} // namespace tavo::toolbox
