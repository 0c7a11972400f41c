/*
 * Turns raw printer reply fields into what the report and settings pages show. Numeric fields go
 * through Decimal and range checks into optional dates and times. Picker variants fall back to
 * fixed values, and text variants fall back to empty strings. The remaining rules read
 * PrinterFacts, such as country, options and firmware, to decide which rows show or can be written
 * and how the power-off and RAM disk values read.
 */
#include "toolbox/settings/DisplayRules.h"

#include <algorithm>
#include <iterator>

namespace tavo::toolbox {
namespace {

constexpr QStringView UnitedKingdom = u"UNITEDKINGDOM";
constexpr QStringView DateOrders[] = {u"MDY", u"DMY", u"YMD"};

std::optional<int> Decimal(const QString& text) {
    // The length is checked before trimming, so " 12" counts three characters; nine characters
    // keep every parsed value within int.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    bool ok = false;
    // Base 10, so "08" gives 8 and a sign is accepted, while a hexadecimal prefix fails.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<QDate> ReportedClockDate(const QString& year, const QString& month, const QString& day) {
    const auto y = Decimal(year);
    const auto m = Decimal(month);
    const auto d = Decimal(day);
    // The ranges go first; QDate then rejects a combination like day 31 in month 4, which passes
    // them.
    if (!y || !m || !d || *y < 100 || *y > 9999 || *m < 1 || *m > 12 || *d < 1 || *d > 31)
        return std::nullopt;
    const QDate date(*y, *m, *d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QDate ClockDate(const QString& year, const QString& month, const QString& day) {
    return ReportedClockDate(year, month, day).value_or(QDate(2001, 1, 1));
}

std::optional<QTime> ReportedClockTime(const QString& hour, const QString& minute) {
    const auto h = Decimal(hour);
    const auto m = Decimal(minute);
    if (!h || !m || *h < 0 || *h > 23 || *m < 0 || *m > 59)
        return std::nullopt;
    return QTime(*h, *m);
}

QTime ClockTime(const QString& hour, const QString& minute) {
    return ReportedClockTime(hour, minute).value_or(QTime(0, 0));
}

QString ClockDateText(const QString& year, const QString& month, const QString& day,
                      const QString& dateFormat) {
    const std::optional<QDate> date = ReportedClockDate(year, month, day);
    // The format must be one of the three orders, in any case; any other value gives empty text,
    // even though DatePickerFormat would fall back to year first.
    const bool known = std::any_of(std::begin(DateOrders), std::end(DateOrders), [&](QStringView order) {
        return dateFormat.compare(order, Qt::CaseInsensitive) == 0;
    });
    if (!date || !known)
        return {};
    return date->toString(DatePickerFormat(dateFormat));
}

QString ClockTimeText(const QString& hour, const QString& minute, const QString& timeFormat,
                      const QString& am, const QString& pm) {
    const std::optional<QTime> time = ReportedClockTime(hour, minute);
    if (!time)
        return {};
    const QString minutes = QString::number(time->minute()).rightJustified(2, u'0');
    if (!IsTwelveHour(timeFormat))
        return QStringLiteral("%1:%2 ").arg(QString::number(time->hour()).rightJustified(2, u'0'), minutes);
    // Hour 0 becomes 12 and 13 becomes 1: hour 13, minute 5 gives "01:05 " followed by pm, and
    // hour 0 takes am.
    const int h = time->hour() % 12 == 0 ? 12 : time->hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(QString::number(h).rightJustified(2, u'0'), minutes, time->hour() < 12 ? am : pm);
}

QString DatePickerFormat(const QString& dateFormat) {
    if (dateFormat.compare(u"MDY", Qt::CaseInsensitive) == 0)
        return QStringLiteral("MM/dd/yy");
    if (dateFormat.compare(u"DMY", Qt::CaseInsensitive) == 0)
        return QStringLiteral("dd/MM/yy");
    // Any other keyword, empty included, gives year first.
    return QStringLiteral("yy/MM/dd");
}

bool IsTwelveHour(const QString& timeFormat) {
    return timeFormat.compare(u"12H", Qt::CaseInsensitive) == 0;
}

QString TimePickerFormat(const QString& timeFormat) {
    return IsTwelveHour(timeFormat) ? QStringLiteral("hh:mm AP") : QStringLiteral("HH:mm");
}

QString TimeZoneKeyword(const QString& hour, const QString& minute) {
    if (hour.isEmpty() || minute.isEmpty())
        return {};
    // Only the minute is padded; the hour goes in as given, sign included.
    return hour + u':' + minute.rightJustified(2, u'0');
}

bool PowerOffShown(const PrinterFacts& facts) {
    // An unknown (empty) country shows the timer, but PowerOffWritable still refuses it.
    return facts.country.isEmpty() || facts.CountryIs(UnitedKingdom);
}

bool PowerOffWritable(const PrinterFacts& facts) {
    return facts.CountryIs(UnitedKingdom);
}

QString PowerOffModeKeyword(const PrinterFacts& facts, const QString& reported) {
    // On older firmware "AUTO" falls through to empty; "on" or "off" come back upper-cased.
    if (facts.firmwareNew && reported.compare(u"AUTO", Qt::CaseInsensitive) == 0)
        return QStringLiteral("AUTO");
    if (reported.compare(u"ON", Qt::CaseInsensitive) == 0 ||
        reported.compare(u"OFF", Qt::CaseInsensitive) == 0)
        return reported.toUpper();
    return {};
}

bool PowerOffMinutesInUse(const QString& mode) {
    // Any mode but "OFF", empty included, counts the minutes.
    return mode.compare(u"OFF", Qt::CaseInsensitive) != 0;
}

bool DuplexFitted(const PrinterFacts& facts) {
    return facts.OptionsContain(u"DUPLEX");
}

bool DuplexShown(const PrinterFacts& facts) {
    // Empty options mean they are unknown, so the rows show; DuplexFitted needs "DUPLEX" actually
    // listed.
    return facts.options.isEmpty() || facts.OptionsContain(u"DUPLEX");
}

bool Tray2Shown(const PrinterFacts& facts) {
    return facts.options.isEmpty() || facts.OptionsContain(u"TRAY2");
}

bool RamDiskAvailable(const PrinterFacts& facts, const QString& ramDiskDefault) {
    // Only the exact text "0" means no RAM disk; an empty default counts as available.
    return ramDiskDefault != u"0" && !facts.OptionsContain(u"HDD");
}

QString RamDiskKeyword(const PrinterFacts& facts, const QString& ramDiskDefault, const QString& ramDiskSwitch,
                       const QString& ramDiskSize) {
    // Any switch but "OFF", empty included, shows the size.
    if (RamDiskAvailable(facts, ramDiskDefault) && ramDiskSwitch.compare(u"OFF", Qt::CaseInsensitive) != 0)
        return ramDiskSize;
    return QStringLiteral("OFF");
}

std::optional<QString> ReportedRamDiskKeyword(const PrinterFacts& facts, const QString& ramDiskDefault,
                                              const QString& ramDiskSwitch, const QString& ramDiskSize) {
    // Unlike RamDiskKeyword, empty options give nothing here.
    if (facts.options.isEmpty() || !RamDiskAvailable(facts, ramDiskDefault))
        return std::nullopt;
    if (ramDiskSwitch.compare(u"ON", Qt::CaseInsensitive) == 0)
        return ramDiskSize;
    if (ramDiskSwitch.compare(u"OFF", Qt::CaseInsensitive) == 0)
        return QStringLiteral("OFF");
    return std::nullopt;
}

bool PowerOffMinutesValid(const QString& minutes) {
    // Digits are checked before toInt, so a sign or blank fails; at most four digits, so "0060"
    // passes as 60.
    if (minutes.isEmpty() || minutes.size() > 4 ||
        !std::all_of(minutes.begin(), minutes.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    const int value = minutes.toInt();
    return value > 59 && value <= 1440;
}

} // namespace tavo::toolbox
