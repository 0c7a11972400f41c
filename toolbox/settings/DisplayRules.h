#pragma once

#include "toolbox/settings/SettingRow.h"

#include <QDate>
#include <QString>
#include <QTime>

// Display rules a report page and a settings page share, so the two can never disagree about what a printer
// value means.
namespace tavo::toolbox {

// The printer's date from YEAR, MON and MDAY (decimal): 2001-01-01 unless the year is 100 to 9999, the month
// 1 to 12 and the day 1 to 31 and the three make a date.
QDate ClockDate(const QString& year, const QString& month, const QString& day);
// The printer's time from HOUR and MIN: 00:00 unless the hour is 0 to 23 and the minute 0 to 59.
QTime ClockTime(const QString& hour, const QString& minute);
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
// Duplex rows show unless the options are known and lack "DUPLEX"; tray 2 likewise with "TRAY2".
bool DuplexShown(const PrinterFacts& facts);
bool Tray2Shown(const PrinterFacts& facts);
// The RAM disk can be set unless the printer has a hard disk or reports no RAM disk ("0").
bool RamDiskAvailable(const PrinterFacts& facts, const QString& ramDiskDefault);
// What the RAM disk shows: the size while available and switched on (an empty switch counts as on), else
// "OFF".
QString RamDiskKeyword(const PrinterFacts& facts, const QString& ramDiskDefault, const QString& ramDiskSwitch,
                       const QString& ramDiskSize);
// Minutes of the power-off timer the printer takes: digits only, 60 to 1440.
bool PowerOffMinutesValid(const QString& minutes);

} // namespace tavo::toolbox
