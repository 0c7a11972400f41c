/*
 * Keeps the paper rules of the Tray Settings page. A compile-time table lists the MPF size and
 * type pairs the printer refuses, and ForbiddenPairMessage builds the message for such a pair. The
 * tray-priority choices, default and keyword each depend on whether tray 2 is fitted. With tray 2,
 * PrioritiesOf recovers the three priorities that PriorityKeyword put in, as long as they contain
 * no blank.
 */
#include "toolbox/pages/settings/TrayRules.h"

namespace tavo::toolbox {
namespace {

namespace Size {
inline constexpr int A5 = 7723;
inline constexpr int B5 = 7724;
inline constexpr int Executive = 7720;
inline constexpr int Monarch = 7721;
inline constexpr int Dl = 7726;
inline constexpr int C5 = 7725;
inline constexpr int Com10 = 7718;
} // namespace Size

namespace Type {
inline constexpr int Plain = 7735;
inline constexpr int PlainThick = 7736;
inline constexpr int Label = 7733;
inline constexpr int Recycled = 7742;
inline constexpr int Letterhead = 7743;
inline constexpr int Preprinted = 7744;
inline constexpr int Prepunched = 7745;
inline constexpr int Color = 7746;
inline constexpr int PlainSide2 = 7747;
inline constexpr int PlainThickSide2 = 7748;
inline constexpr int RecycledSide2 = 7749;
inline constexpr int ColorSide2 = 7750;
} // namespace Type

// Small sizes cannot take paper printed or punched in advance; envelopes take no sheet paper at all.
constexpr int SmallSizes[] = {Size::A5, Size::B5, Size::Executive};
constexpr int SmallForbidden[] = {Type::Letterhead, Type::Preprinted, Type::Prepunched};
constexpr int Envelopes[] = {Size::Monarch, Size::Dl, Size::C5, Size::Com10};
constexpr int EnvelopeForbidden[] = {Type::Plain,           Type::PlainThick,    Type::Label,
                                     Type::Recycled,        Type::Letterhead,    Type::Preprinted,
                                     Type::Prepunched,      Type::Color,         Type::PlainSide2,
                                     Type::PlainThickSide2, Type::RecycledSide2, Type::ColorSide2};

// The pair count is 3 × 3 + 4 × 12 = 9 + 48 = 57, which the static_assert below checks.
constexpr std::size_t PairCount =
    std::size(SmallSizes) * std::size(SmallForbidden) + std::size(Envelopes) * std::size(EnvelopeForbidden);

// Fills the small sizes first, each with its three forbidden types, then the envelopes with all
// twelve types. This fill order is the order in which the pairs are tested.
constexpr std::array<TextPair, PairCount> MakePairs() {
    std::array<TextPair, PairCount> pairs{};
    std::size_t next = 0;
    for (const int size : SmallSizes) {
        for (const int type : SmallForbidden)
            pairs[next++] = {size, type};
    }
    for (const int size : Envelopes) {
        for (const int type : EnvelopeForbidden)
            pairs[next++] = {size, type};
    }
    return pairs;
}

constexpr std::array<TextPair, PairCount> Pairs = MakePairs();
static_assert(Pairs.size() == 57);

constexpr int PriorityTray2Default = 7538;   // "Tray1->Tray2->MPF"
constexpr int PriorityNoTray2Default = 7542; // "Tray1->MPF"

} // namespace

std::span<const TextPair> ForbiddenMpfPairs() {
    return Pairs;
}

// With "%s and %s" as the message, "A5" as the size and "Label" as the type, the result is "A5 and
// Label". Any third "%s" is copied unchanged, and the paper texts are never scanned.
QString ForbiddenPairMessage(const QString& messageText, const QString& sizeText, const QString& typeText) {
    // Filled in one pass, so a "%s" inside a paper text is never filled in turn.
    QString message;
    int filled = 0;
    for (qsizetype at = 0; at < messageText.size(); ++at) {
        if (filled < 2 && messageText.mid(at, 2) == u"%s") {
            message += filled++ == 0 ? sizeText : typeText;
            // Skips the "s" of the placeholder just filled.
            ++at;
        } else {
            message += messageText[at];
        }
    }
    return message;
}

// A plain, case-sensitive substring test: any option text containing TRAY2 counts.
bool HasTray2(QStringView options) {
    return options.contains(u"TRAY2");
}

ValueTable PriorityChoices(bool tray2) {
    return tray2 ? TrayPriorityValues : TrayPriorityNoTray2Values;
}

int DefaultPriorityTextId(bool tray2) {
    return tray2 ? PriorityTray2Default : PriorityNoTray2Default;
}

// Without tray 2, the third priority is ignored. For example, TRAY1 and SMH give "PRIORITY1=TRAY1
// PRIORITY2=SMH PRIORITY3=TRAYNOASSIGN", the no-tray-2 default.
QString PriorityKeyword(const QString& first, const QString& second, const QString& third, bool tray2) {
    if (!tray2)
        return QStringLiteral("PRIORITY1=%1 PRIORITY2=%2 PRIORITY3=TRAYNOASSIGN").arg(first, second);
    return QStringLiteral("PRIORITY1=%1 PRIORITY2=%2 PRIORITY3=%3 PRIORITY4=TRAYNOASSIGN")
        .arg(first, second, third);
}

// Takes the first match of each "PRIORITYn=". From the tray 2 default keyword it yields TRAY1,
// TRAY2 and SMH; a value at the end of the keyword runs to the end.
std::array<QString, 3> PrioritiesOf(QStringView keyword) {
    std::array<QString, 3> priorities;
    for (int n = 0; n < 3; ++n) {
        const QString key = QStringLiteral("PRIORITY%1=").arg(n + 1);
        const qsizetype at = keyword.indexOf(key);
        if (at < 0)
            continue;
        const QStringView rest = keyword.mid(at + key.size());
        const qsizetype blank = rest.indexOf(u' ');
        priorities[n] = (blank < 0 ? rest : rest.left(blank)).toString();
    }
    return priorities;
}

} // namespace tavo::toolbox
