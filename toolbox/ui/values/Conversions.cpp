/*
 * Converts between the texts a settings page shows and the values the printer sends or takes:
 * on/off keywords, dotted and hexadecimal addresses, masks, number bases, lengths in inches or
 * millimetres against 1/6000 or 1/600 inch units, date codes, error codes and date and time parts.
 * The helpers in the anonymous namespace do the shared work. AsciiDigits, DottedParts,
 * PrinterNumber and Inches parse text strictly and give nothing rather than a partial value. The
 * Truncated, Checked and Clamped helpers turn the results back into text. No function keeps state
 * between calls.
 */
#include "toolbox/ui/values/Conversions.h"

#include "toolbox/ui/values/ValueTable.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tavo::toolbox {
namespace {

// The ceiling of a printer value, 4294967295 (ten digits); PrinterNumber, TruncatedPrinterValue
// and CheckedPrinterValue each reject anything above it.
constexpr quint64 MaxPrinterValue = std::numeric_limits<quint32>::max();
constexpr double PerInch6000 = 1.0 / 6000; // the real factors of the printer units
constexpr double PerInch600 = 1.0 / 600;

// Text made of ASCII digits 0-9 only (QChar::isDigit accepts other scripts' digits too).
bool AsciiDigits(QStringView text) {
    // Empty text fails, so an empty dotted part, as in "1..2.3", is never read as 0.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool AsciiHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Four dot-separated parts of 1 to 3 ASCII digits each.
std::optional<std::array<int, 4>> DottedParts(QStringView dotted) {
    // Splitting keeps empty parts, so "1.2.3." gives four parts with the last one empty, which the
    // digit check then rejects.
    const QList<QStringView> parts = dotted.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> values{};
    for (int i = 0; i < 4; ++i) {
        // Three digits allow up to 999 here, so callers check the 0..255 range themselves; leading
        // zeros pass ("010" reads as 10).
        if (parts[i].size() > 3 || !AsciiDigits(parts[i]))
            return std::nullopt;
        values[i] = parts[i].toInt();
    }
    return values;
}

// An unsigned decimal number of at most 32 bits.
std::optional<quint64> PrinterNumber(QStringView text) {
    // Ten digits are the most 4294967295 needs, so toULongLong cannot overflow before the 32-bit
    // limit is checked on the value.
    if (!AsciiDigits(text) || text.size() > 10)
        return std::nullopt;
    const quint64 value = text.toULongLong();
    if (value > MaxPrinterValue)
        return std::nullopt;
    return value;
}

// A non-negative decimal number with an optional fraction ("8", "8.5", ".5").
std::optional<double> Inches(QStringView text) {
    const qsizetype dot = text.indexOf(u'.');
    const QStringView whole = dot < 0 ? text : text.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : text.mid(dot + 1);
    // Only the first dot splits; a second dot lands in the fraction and fails its digit check. A
    // lone "." has both sides empty and fails. No sign is accepted, so the result is never
    // negative.
    if ((whole.isEmpty() && fraction.isEmpty()) || (!whole.isEmpty() && !AsciiDigits(whole)) ||
        (!fraction.isEmpty() && !AsciiDigits(fraction)) || whole.size() > 10)
        return std::nullopt;
    bool ok = false;
    const double value = text.toString().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString TruncatedPrinterValue(double value) {
    // The negated test also rejects NaN. Checking against 2^32 before truncating keeps the cast in
    // range; 8.5 inches in mode 0 becomes 51000.
    if (!(value >= 0) || value >= static_cast<double>(MaxPrinterValue) + 1)
        return {};
    return QString::number(static_cast<quint64>(value));
}

QString CheckedPrinterValue(quint64 value) {
    return value > MaxPrinterValue ? QString() : QString::number(value);
}

QString ClampedInches(double inches, double min, double max, int decimals) {
    // std::clamp needs its upper bound at or above its lower one, so max is raised to min when the
    // two are swapped. Decimals are held to 0..6. Example: 1500 units in mode 0 with 2 decimals
    // gives "0.25".
    return QString::number(std::clamp(inches, min, std::max(min, max)), 'f', std::clamp(decimals, 0, 6));
}

QString ClampedMillimetres(quint64 millimetres, double min, double max) {
    // min and max are truncated toward zero, and high is raised to low when they are out of order.
    const auto low = static_cast<qint64>(std::trunc(min));
    const auto high = std::max(low, static_cast<qint64>(std::trunc(max)));
    return QString::number(std::clamp(static_cast<qint64>(millimetres), low, high));
}

} // namespace

QString OnOffText(const QString& keyword, const ValueTexts& texts) {
    if (keyword.compare(u"ON", Qt::CaseInsensitive) == 0)
        return texts.display(ValueTextId::On);
    if (keyword.compare(u"OFF", Qt::CaseInsensitive) == 0)
        return texts.display(ValueTextId::Off);
    return {};
}

bool IsBinary8(QStringView text) {
    return text.size() == 8 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u'1'; });
}

bool IsValidAddress(QStringView dotted) {
    const auto parts = DottedParts(dotted);
    // DottedParts lets parts reach 999, so each part is checked against 255 here, and a first part
    // of 127 is refused.
    return parts && (*parts)[0] != 127 &&
           std::all_of(parts->begin(), parts->end(), [](int part) { return part <= 255; });
}

bool IsValidMask(QStringView dotted) {
    // The all-ones mask is refused by its text; with at most three digits per part it has no other
    // spelling.
    if (dotted.isEmpty() || dotted.compare(u"255.255.255.255", Qt::CaseInsensitive) == 0)
        return false;
    const auto parts = DottedParts(dotted);
    if (!parts)
        return false;
    static constexpr std::array<int, 9> maskBytes = {0, 128, 192, 224, 240, 248, 252, 254, 255};
    bool belowFull = false;
    for (const int part : *parts) {
        if (std::find(maskBytes.begin(), maskBytes.end(), part) == maskBytes.end())
            return false;
        if (belowFull && part != 0)
            return false;
        belowFull = belowFull || part != 255;
    }
    return true;
}

QString HexToDottedAddress(QStringView hex) {
    if (hex.isEmpty() || hex.size() > 8 || !std::all_of(hex.begin(), hex.end(), AsciiHex))
        return {};
    const quint32 address = hex.toUInt(nullptr, 16);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

QString DottedAddressToHex(QStringView dotted) {
    const auto parts = DottedParts(dotted);
    if (!parts || std::any_of(parts->begin(), parts->end(), [](int part) { return part > 255; }))
        return {};
    quint32 address = 0;
    for (const int part : *parts)
        address = (address << 8) | static_cast<quint32>(part);
    return QStringLiteral("%1").arg(address, 8, 16, QChar(u'0'));
}

QString AddressFieldsText(const std::array<std::optional<int>, 4>& fields) {
    if (std::any_of(fields.begin(), fields.end(), [](const std::optional<int>& field) { return !field; }))
        return {};
    return QStringLiteral("%1.%2.%3.%4").arg(*fields[0]).arg(*fields[1]).arg(*fields[2]).arg(*fields[3]);
}

QString ToBinaryText(QStringView text, int base) {
    if (base < 2 || base > 36 || text.isEmpty())
        return {};
    bool ok = false;
    const qulonglong number = text.toULongLong(&ok, base);
    // A sign or surrounding blanks are rejected explicitly after parsing, so only bare digits of
    // the base pass.
    if (!ok || text.startsWith(u'+') || text.startsWith(u'-') || text.front().isSpace() ||
        text.back().isSpace())
        return {};
    // Only the low byte is kept: "300" in base 10 is 44, written "101100"; zero gives "0".
    return QString::number(number & 0xFF, 2);
}

QString ToDecimalText(quint32 number, int radix) {
    if (radix < 2 || radix > 36)
        return {};
    return QString::number(number, radix);
}

QString LengthToPrinter(QStringView text, int mode) {
    if (text.isEmpty())
        return {};
    // Modes 0, 2 and 4 multiply inches by units per inch (8.5 gives 51000 in mode 0 and 5100 in
    // mode 2). Modes 1, 3 and 5 read whole millimetres.
    switch (mode) {
    case 0:
    case 2:
    case 4: {
        const auto inches = Inches(text);
        if (!inches)
            return {};
        return TruncatedPrinterValue(*inches * (mode == 0 ? 6000 : 600));
    }
    case 1:
    case 3:
    case 5: {
        const auto millimetres = PrinterNumber(text);
        if (!millimetres)
            return {};
        const quint64 mm = *millimetres;
        // 64-bit integer arithmetic keeps even 4294967295 mm times 60000 in range. For 25 mm, mode
        // 1 gives 1500000 / 254 = 5905. Mode 3 takes those 5905 tenths of a unit and rounds them
        // to 591. Mode 5 truncates 150000 / 254 to 590.
        if (mode == 1)
            return CheckedPrinterValue(mm * 60000 / 254);
        if (mode == 3)
            return CheckedPrinterValue((mm * 60000 / 254 + 5) / 10);
        return CheckedPrinterValue(mm * 6000 / 254);
    }
    default:
        return {};
    }
}

QString LengthFromPrinter(QStringView text, int mode, double min, double max, int decimals) {
    // The mode is range-checked here because the switch's default case covers both 3 and 5.
    if (text.isEmpty() || mode < 0 || mode >= LengthModeCount)
        return {};
    const auto value = PrinterNumber(text);
    if (!value)
        return {};
    const quint64 v = *value;
    switch (mode) {
    case 0:
        return ClampedInches(static_cast<double>(v) * PerInch6000, min, max, decimals);
    case 1:
        // Millimetres are worked out in tenths and then rounded: 6000 units give 254 tenths, and
        // (254 + 5) / 10 = 25 mm.
        return ClampedMillimetres((v * 254 / 6000 + 5) / 10, min, max);
    case 2:
    case 4:
        return ClampedInches(static_cast<double>(v) * PerInch600, min, max, decimals);
    default: // 3 and 5
        return ClampedMillimetres((v * 254 / 600 + 5) / 10, min, max);
    }
}

int CompareDateCodes(QStringView a, QStringView b) {
    if (a.size() != 12 || b.size() != 12 || !AsciiDigits(a) || !AsciiDigits(b))
        return -1;
    const qulonglong dayA = a.left(8).toULongLong();
    const qulonglong dayB = b.left(8).toULongLong();
    // The first eight digits are compared as a number and the last four as text, which orders
    // equal-length digit strings the same way.
    const int order = dayA != dayB ? (dayA < dayB ? -1 : 1) : a.mid(8).compare(b.mid(8));
    if (order == 0)
        return 0;
    // The sign maps onto 2 and 1, which leaves -1 for malformed codes.
    return order > 0 ? 2 : 1;
}

int ErrorCodeText(const QString& code, QString& target) {
    // CR LF pairs are removed from target first, even when code is empty and -1 is returned.
    target.remove(QStringLiteral("\r\n"));
    if (code.isEmpty())
        return -1;
    // Read like a C library does: leading blanks, a sign, then the digits up to the first other character.
    QStringView rest = QStringView(code).trimmed();
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.mid(1);
    qint64 number = 0;
    for (QChar c : rest) {
        if (c < u'0' || c > u'9')
            break;
        // Each step is capped at INT_MAX, so long digit runs cannot overflow and the cast stays in
        // range. Example: " +3x" gives 3 and "NG(3)", while "abc" gives 0.
        number = std::min<qint64>(number * 10 + (c.unicode() - u'0'), std::numeric_limits<int>::max());
    }
    const int n = static_cast<int>(negative ? -number : number);
    // For any n outside 1..7, target keeps its stripped text.
    if (n >= 1 && n <= 7)
        target = QStringLiteral("NG(%1)").arg(n);
    return n;
}

QString RegistrationText(const QString& keyword, const ValueTexts& texts) {
    const QString text = KeywordToText(RegistrationDisplayValues, keyword, texts);
    return text.isEmpty() ? keyword : text;
}

std::optional<QString> TimePartText(QStringView hoursMinutes, int part) {
    const qsizetype colon = hoursMinutes.indexOf(u':');
    if (colon < 0 || (part != 5 && part != 6))
        return std::nullopt;
    // Example: "08:30" gives "8" for part 5 and "30" for part 6. A lone "0" stays, because only
    // values longer than one character lose a character.
    QString value = (part == 5 ? hoursMinutes.left(colon) : hoursMinutes.mid(colon + 1)).toString();
    if (value.size() > 1) {
        if (value.startsWith(u'0'))
            value.remove(0, 1);
        if (value.startsWith(u'+'))
            value.remove(0, 1);
    }
    return value;
}

std::optional<QString> DatePartText(const QDateTime& dateTime, int part) {
    if (!dateTime.isValid())
        return std::nullopt;
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    // Parts 3 and 4 have no case and give nothing.
    switch (part) {
    case 0:
        return QString::number(date.year());
    case 1:
        return QString::number(date.month());
    case 2:
        return QString::number(date.day());
    case 5:
        return QString::number(time.hour());
    case 6:
        return QString::number(time.minute());
    case 7:
        return QString::number(time.second());
    default:
        return std::nullopt;
    }
}

int FindTextPair(const QString& first, const QString& second, std::span<const TextPair> pairs,
                 const ValueTexts& texts) {
    // Both display texts are looked up again for every pair, and the first pair matching both is
    // returned.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (texts.display(pairs[i].firstId).compare(first, Qt::CaseInsensitive) == 0 &&
            texts.display(pairs[i].secondId).compare(second, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace tavo::toolbox
