#pragma once

#include "toolbox/ui/values/ValueTexts.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <span>

namespace tavo::toolbox {

// Text ids the conversions show.
namespace ValueTextId {
inline constexpr int On = 7795;
inline constexpr int Off = 7796;
inline constexpr int NoValue = 7793; // "--"
} // namespace ValueTextId

// "ON" gives the "On" text, "OFF" the "Off" text (any case); anything else an empty text.
QString OnOffText(const QString& keyword, const ValueTexts& texts);

// Exactly eight characters, each "0" or "1".
bool IsBinary8(QStringView text);

// A host address a user may give the printer: four dot-separated decimal parts of 1 to 3 digits, each at most
// 255, and not in 127.x.x.x.
bool IsValidAddress(QStringView dotted);

// A subnet mask: four parts, each one of 0, 128, 192, ..., 255, contiguous ones; not all ones. 0.0.0.0 is
// valid.
bool IsValidMask(QStringView dotted);

// The printer's 8-digit hexadecimal address (most significant byte first) as dotted text; an empty text for
// anything that is not 1 to 8 hexadecimal digits.
QString HexToDottedAddress(QStringView hex);

// Dotted text as the printer's address: eight lower-case hexadecimal digits ("c0a80001"); an empty text when
// the text is not four decimal parts of 0 to 255.
QString DottedAddressToHex(QStringView dotted);

// The four fields of an address control as dotted text, or an empty text when one is not filled.
QString AddressFieldsText(const std::array<std::optional<int>, 4>& fields);

// The number in text (read in base) as binary digits, without leading zeros, of its low 8 bits; an empty text
// when text is not a number in that base.
QString ToBinaryText(QStringView text, int base);

// The number written in radix (2 to 36); an empty text for another radix.
QString ToDecimalText(quint32 number, int radix);

// Length modes: printer lengths are in 1/6000 inch (modes 0, 1) or 1/600 inch (modes 2 to 5); the user
// types inches (0, 2, 4) or whole millimetres (1, 3, 5). Mode 3 rounds millimetres to the nearest printer
// unit, mode 5 truncates.
inline constexpr int LengthModeCount = 6;

// The user's length as the printer's value; an empty text for an empty or unreadable text, a negative
// length, a result beyond 32 bits or an unknown mode.
QString LengthToPrinter(QStringView text, int mode);

// The printer's value as the user's length, clamped to [min, max]; inches are written with the given number
// of decimals, millimetres as whole numbers (min and max truncated). An empty text for an empty or unreadable
// value or an unknown mode.
QString LengthFromPrinter(QStringView text, int mode, double min, double max, int decimals);

// Compares two date codes "yyyyMMddhhmm": 2 when a is later, 1 when earlier, 0 when equal, -1 when either is
// not twelve digits of a real date and time.
int CompareDateCodes(QStringView a, QStringView b);

// Drops every CR LF from target; then an empty code gives -1, otherwise the code's number n (0 when it is
// not a number), and target becomes "NG(n)" when n is 1 to 7.
int ErrorCodeText(const QString& code, QString& target);

// The display text of a registration step ("-3", "0", "5"); a keyword not in the table comes back as it is.
QString RegistrationText(const QString& keyword, const ValueTexts& texts);

// Hours (part 5) or minutes (part 6) of an "hours:minutes" text, with one leading "0" and then one leading
// "+" dropped when longer than one character; nothing without ":" or for another part.
std::optional<QString> TimePartText(QStringView hoursMinutes, int part);

// Year (0), month (1), day (2), hour (5), minute (6) or second (7) of a date and time, in decimal; nothing
// for another part or an invalid date.
std::optional<QString> DatePartText(const QDateTime& dateTime, int part);

// Two string ids whose texts belong together in two controls.
struct TextPair {
    int firstId = 0;
    int secondId = 0;
};

// The index of the first pair whose texts equal first and second (any case); -1 when none does.
int FindTextPair(const QString& first, const QString& second, std::span<const TextPair> pairs,
                 const ValueTexts& texts);

} // namespace tavo::toolbox
