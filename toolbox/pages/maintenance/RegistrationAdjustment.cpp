/*
 * Turns the nine registration offset keywords into the two printer lines. StepKeyword encodes a
 * step as a two's-complement byte keyword, and IsStepKeyword checks a keyword's shape.
 * BuildCommands checks all nine, treats an empty keyword as "0x00", and writes a lateral and a
 * process line whose parameter names follow ParameterNames order.
 */
#include "toolbox/pages/maintenance/RegistrationAdjustment.h"

namespace tavo::toolbox::registration {
namespace {

constexpr QStringView Zero = u"0x00";

// Only "0x" followed by exactly two hexadecimal digits of either case passes: "0xF7" and "0xf7"
// pass, while "0x7", "F7" and "0X07" fail.
bool IsStepKeyword(QStringView keyword) {
    if (keyword.size() != 4 || !keyword.startsWith(u"0x"))
        return false;
    for (const QChar c : keyword.sliced(2)) {
        if (!c.isDigit() && !(c >= u'A' && c <= u'F') && !(c >= u'a' && c <= u'f'))
            return false;
    }
    return true;
}

} // namespace

const std::array<const char16_t*, OffsetCount>& ParameterNames() {
    static constexpr std::array<const char16_t*, OffsetCount> names{
        u"ADJLY", u"ADJLM", u"ADJLC", u"ADJRY", u"ADJRM", u"ADJRC", u"ADJY", u"ADJM", u"ADJC"};
    return names;
}

QString StepKeyword(int step) {
    if (step < -128 || step > 127)
        return {};
    // The casts wrap the step into 0...255. For example, -9 becomes signed char -9, then unsigned
    // char 247, which prints as "0xF7".
    const auto byte = static_cast<unsigned>(static_cast<unsigned char>(static_cast<signed char>(step)));
    return QString::asprintf("0x%02X", byte);
}

QString BuildCommands(const Keywords& keywords) {
    Keywords sent;
    bool changed = false;
    for (int i = 0; i < OffsetCount; ++i) {
        sent[i] = keywords[i].isEmpty() ? Zero.toString() : keywords[i];
        // A single malformed keyword discards the whole job, even if the other eight are valid.
        if (!IsStepKeyword(sent[i]))
            return {};
        changed = changed || sent[i].compare(Zero, Qt::CaseInsensitive) != 0;
    }
    // When all nine offsets are zero, neither line is built.
    if (!changed)
        return {};
    QString lateral = QStringLiteral("@PJL REGIADJUSTMENT DIRECTION=LATERAL");
    QString process = QStringLiteral("@PJL REGIADJUSTMENT DIRECTION=PROCESS");
    for (int i = 0; i < OffsetCount; ++i) {
        // Indexes 0-5 append to the lateral line and 6-8 to the process line, each as "
        // NAME=keyword"; an offset of -9 on index 0 appends " ADJLY=0xF7".
        QString& line = i < LateralCount ? lateral : process;
        line += u' ' + QString::fromUtf16(ParameterNames()[i]) + u'=' + sent[i];
    }
    return lateral + QStringLiteral("\r\n") + process + QStringLiteral("\r\n");
}

} // namespace tavo::toolbox::registration
