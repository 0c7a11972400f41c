/*
 * Decides whether the simulated printer takes a DEFAULT setting or a clock field, checking numbers
 * against ranges and words against fixed lists. Numeric settings use an inclusive range with an
 * optional extra value of 0 and an optional step, and worded settings accept a listed word in any
 * case. Keywords in neither table take any value, while unknown clock keys are refused.
 */
#include "SettingLimits.h"

#include <QHash>
#include <QList>

namespace printersim {
namespace {

// An inclusive range from min to max; zeroToo also admits 0 outside it, and step admits only min,
// min + step, min + 2 * step and so on.
struct Range {
    int min;
    int max;
    bool zeroToo = false;
    int step = 1;
};

bool inRange(const QByteArray& value, const Range& range) {
    bool ok = false;
    const int number = value.toInt(&ok);
    // Comparing with the number written back rejects every form but the plain one, such as "05",
    // "+5" or " 5", as well as anything toInt cannot read.
    if (!ok || QByteArray::number(number) != value)
        return false;
    if (range.zeroToo && number == 0)
        return true;
    // For IWAMEMFS_SIZE (50 to 700, step 50), "150" passes because (150 - 50) % 50 is 0, while
    // "175" leaves 25 and fails.
    return number >= range.min && number <= range.max && (number - range.min) % range.step == 0;
}

const QHash<QByteArray, Range>& ranges() {
    static const QHash<QByteArray, Range> table{
        {"POWERSAVETIME", {1, 30}},  {"IWADEEPSLEEPTIME", {1, 30}},
        {"OFFMODETIME", {60, 1440}}, {"IWAERRTIMEOUT", {3, 300, true}},
        {"TIMEOUT", {5, 300, true}}, {"IWAMEMFS_SIZE", {50, 700, false, 50}},
    };
    return table;
}

const QHash<QByteArray, QList<QByteArray>>& keywords() {
    static const QList<QByteArray> onOff{"ON", "OFF"};
    static const QList<QByteArray> tone{"OFF", "NORMAL"};
    static const QHash<QByteArray, QList<QByteArray>> table{
        {"IWAOFFMODESW", {"AUTO", "ON", "OFF"}},
        {"SYS_SET_AT_RST", {"T45SEC", "T1MIN", "T2MIN", "T3MIN", "T4MIN"}},
        {"SYS_SET_PNL_SLT_TONE", tone},
        {"SYS_SET_PNL_ART_TONE", tone},
        {"SYS_SET_MCHN_RDY_TONE", tone},
        {"SYS_SET_OTHER_JOB_TONE", tone},
        {"SYS_SET_FAULT_TONE", tone},
        {"SYS_SET_ALT_TONE", tone},
        {"SYS_SET_OUT_PAPER_TONE", tone},
        {"SYS_SET_LOW_TONER_TONE", tone},
        {"SYS_SET_AT_CLR_ART_TONE", tone},
        {"IWALENGTHUNIT", {"MILLIMETER", "INCH"}},
        {"IWADEFAULTPAPER", {"A4", "LETTER"}},
        {"A4LTOVERWRITE", onOff},
        {"IWAAUTOLOG", onOff},
        {"TWOSIDEDREPORT", onOff},
        {"IWAIDPRINT", {"IDPRNOFF", "IDPRNUL", "IDPRNUR", "IDPRNLL", "IDPRNLR"}},
        {"IWATEXTPRINT", onOff},
        {"IWACBANNER", {"OFF", "START", "END", "STARTEND"}},
        {"IWABANNERTRAY", {"SMH", "TRAY1", "TRAY2"}},
        {"IWAMEMFSSW", onOff},
        {"IWASPSE", {"OFF", "BIG1", "NEAR2", "SMH"}},
        {"IWALETTERHEADDM", onOff},
        {"IWADISPLAYWARNING", onOff},
        {"USEANOTHERTRAY", onOff},
        {"LANG",
         {"ENGLISH", "FRENCH", "ITALIAN", "GERMAN", "SPANISH", "DANISH", "DUTCH", "NORWEGIAN", "SWEDISH"}},
        {"IWAHTTP", onOff},
        {"IWAWIRELESSHTTP", onOff},
    };
    return table;
}

} // namespace

bool acceptsDefault(const QByteArray& keyword, const QByteArray& value) {
    if (const auto range = ranges().constFind(keyword); range != ranges().cend())
        return inRange(value, *range);
    // The keyword lookup is case-sensitive and only the value is uppercased, so "on" passes for
    // IWAHTTP, but a lowercase keyword misses both tables and is taken as it is.
    if (const auto words = keywords().constFind(keyword); words != keywords().cend())
        return words->contains(value.toUpper());
    return true;
}

bool acceptsClockSetting(const QByteArray& key, const QByteArray& value) {
    static const QHash<QByteArray, Range> clock{
        {"YEAR", {2000, 2099}}, {"MON", {1, 12}}, {"MDAY", {1, 31}},      {"HOUR", {0, 23}},
        {"MIN", {0, 59}},       {"SEC", {0, 59}}, {"TZ_HOUR", {-12, 13}},
    };
    if (key == "TZ_MIN")
        return value == "00" || value == "0" || value == "30" || value == "45";
    // "00" is not the plain form of 0 and would fail inRange, so it is accepted here by name; "0"
    // still goes through the range table.
    if (key == "SEC" && value == "00")
        return true;
    if (key == "DATE_FORMAT")
        return value == "YMD" || value == "MDY" || value == "DMY";
    if (key == "TIME_FORMAT")
        return value == "12H" || value == "24H";
    if (const auto range = clock.constFind(key); range != clock.cend())
        return inRange(value, *range);
    // Unlike acceptsDefault, an unknown clock key is refused.
    return false;
}

} // namespace printersim
