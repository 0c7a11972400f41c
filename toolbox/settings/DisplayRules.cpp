#include "toolbox/settings/DisplayRules.h"

#include <algorithm>

namespace tavo::toolbox {
namespace {

constexpr QStringView UnitedKingdom = u"UNITEDKINGDOM";

std::optional<int> Decimal(const QString& text) {
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QDate ClockDate(const QString& year, const QString& month, const QString& day) {
    const auto y = Decimal(year);
    const auto m = Decimal(month);
    const auto d = Decimal(day);
    const QDate fallback(2001, 1, 1);
    if (!y || !m || !d || *y < 100 || *y > 9999 || *m < 1 || *m > 12 || *d < 1 || *d > 31)
        return fallback;
    const QDate date(*y, *m, *d);
    return date.isValid() ? date : fallback;
}

QTime ClockTime(const QString& hour, const QString& minute) {
    const auto h = Decimal(hour);
    const auto m = Decimal(minute);
    if (!h || !m || *h < 0 || *h > 23 || *m < 0 || *m > 59)
        return QTime(0, 0);
    return QTime(*h, *m);
}

QString DatePickerFormat(const QString& dateFormat) {
    if (dateFormat.compare(u"MDY", Qt::CaseInsensitive) == 0)
        return QStringLiteral("MM/dd/yy");
    if (dateFormat.compare(u"DMY", Qt::CaseInsensitive) == 0)
        return QStringLiteral("dd/MM/yy");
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
    return hour + u':' + minute.rightJustified(2, u'0');
}

bool PowerOffShown(const PrinterFacts& facts) {
    return facts.country.isEmpty() || facts.CountryIs(UnitedKingdom);
}

bool PowerOffWritable(const PrinterFacts& facts) {
    return facts.CountryIs(UnitedKingdom);
}

bool DuplexShown(const PrinterFacts& facts) {
    return facts.options.isEmpty() || facts.OptionsContain(u"DUPLEX");
}

bool Tray2Shown(const PrinterFacts& facts) {
    return facts.options.isEmpty() || facts.OptionsContain(u"TRAY2");
}

bool RamDiskAvailable(const PrinterFacts& facts, const QString& ramDiskDefault) {
    return ramDiskDefault != u"0" && !facts.OptionsContain(u"HDD");
}

QString RamDiskKeyword(const PrinterFacts& facts, const QString& ramDiskDefault, const QString& ramDiskSwitch,
                       const QString& ramDiskSize) {
    if (RamDiskAvailable(facts, ramDiskDefault) && ramDiskSwitch.compare(u"OFF", Qt::CaseInsensitive) != 0)
        return ramDiskSize;
    return QStringLiteral("OFF");
}

bool PowerOffMinutesValid(const QString& minutes) {
    if (minutes.isEmpty() || minutes.size() > 4 ||
        !std::all_of(minutes.begin(), minutes.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    const int value = minutes.toInt();
    return value > 59 && value <= 1440;
}

} // namespace tavo::toolbox
