#pragma once

#include "toolbox/settings/SettingRow.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// Display rules a report page and a settings page share, so the two can never disagree about what a printer
// value means.
namespace tavo::toolbox {

// The printer's date from YEAR, MON and MDAY (decimal) when the year is 100 to 9999, the month 1 to 12 and
// the day 1 to 31 and the three make a date; nothing otherwise.
std::optional<QDate> ReportedClockDate(const QString& year, const QString& month, const QString& day);
// The same for a date picker, which needs a date: 2001-01-01 for one the printer did not give.
QDate ClockDate(const QString& year, const QString& month, const QString& day);
// The printer's time from HOUR and MIN when the hour is 0 to 23 and the minute 0 to 59; nothing otherwise.
std::optional<QTime> ReportedClockTime(const QString& hour, const QString& minute);
// The same for a time picker: 00:00 for a time the printer did not give.
QTime ClockTime(const QString& hour, const QString& minute);
// The date as a report shows it: two digits each, in the order DATE_FORMAT names ("MDY", "DMY", "YMD"),
// the same text the date picker shows; empty for a date the printer did not give or another format.
QString ClockDateText(const QString& year, const QString& month, const QString& day,
                      const QString& dateFormat);
// The time as a report shows it, "hh:mm" and a suffix after a blank: with "12H" the hour 1 to 12 (0 is 12)
// and am for hours below 12, pm from 12 on; otherwise the hour 0 to 23 and an empty suffix. Empty for a time
// the printer did not give.
QString ClockTimeText(const QString& hour, const QString& minute, const QString& timeFormat,
                      const QString& am, const QString& pm);
// The date picker's display format for a DATE_FORMAT keyword: "MDY" "MM/dd/yy", "DMY" "dd/MM/yy", else
// "yy/MM/dd".
QString DatePickerFormat(const QString& dateFormat);
// The time picker's display format: "12H" shows twelve-hour times (Qt shows them only with an AM/PM marker
// in the format), anything else 24-hour times.
QString TimePickerFormat(const QString& timeFormat);
bool IsTwelveHour(const QString& timeFormat);
// The time-zone keyword "%s:%02s" from TZ_HOUR and TZ_MIN ("-5" and "0" give "-5:00"); empty unless both are
// given.
QString TimeZoneKeyword(const QString& hour, const QString& minute);

// The power-off timer exists for printers of the United Kingdom; an unknown country still shows it.
bool PowerOffShown(const PrinterFacts& facts);
bool PowerOffWritable(const PrinterFacts& facts);
// The power-off mode a reported IWAOFFMODESW stands for, in the table's spelling: "AUTO" on newer firmware
// only, "ON" or "OFF"; empty for anything else (a settings page then shows its default, a report nothing).
QString PowerOffModeKeyword(const PrinterFacts& facts, const QString& reported);
// The power-off minutes count while the mode is anything but "OFF".
bool PowerOffMinutesInUse(const QString& mode);
// Duplex rows show unless the options are known and lack "DUPLEX"; tray 2 likewise with "TRAY2".
bool DuplexShown(const PrinterFacts& facts);
bool Tray2Shown(const PrinterFacts& facts);
// Duplex settings are written, and reported, only when the options say a duplex unit is fitted.
bool DuplexFitted(const PrinterFacts& facts);
// The RAM disk can be set unless the printer has a hard disk or reports no RAM disk ("0").
bool RamDiskAvailable(const PrinterFacts& facts, const QString& ramDiskDefault);
// What the RAM disk shows: the size while available and switched on (an empty switch counts as on), else
// "OFF".
QString RamDiskKeyword(const PrinterFacts& facts, const QString& ramDiskDefault, const QString& ramDiskSwitch,
                       const QString& ramDiskSize);
// What a report shows of the RAM disk, only what the printer plainly said: the size while available and
// switched "ON", "OFF" while available and switched "OFF"; nothing when the options are unknown, the RAM disk
// is not available or the switch is anything else (empty included). Where it says something, RamDiskKeyword
// says the same.
std::optional<QString> ReportedRamDiskKeyword(const PrinterFacts& facts, const QString& ramDiskDefault,
                                              const QString& ramDiskSwitch, const QString& ramDiskSize);
// Minutes of the power-off timer the printer takes: digits only, 60 to 1440.
bool PowerOffMinutesValid(const QString& minutes);

} // namespace tavo::toolbox
