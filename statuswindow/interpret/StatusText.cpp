/*
 * Composes the status text, error code and remedy for a status code. ComposeStatusText always
 * formats the hardware error code first. It then either looks that code up in the status's
 * error-code table or picks a direct message. For paper statuses, the remedy template is filled
 * with the requested size and type names. All wording comes from the caller's TextSource by id.
 */
#include "statuswindow/interpret/StatusText.h"

#include "statuswindow/interpret/PaperNames.h"
#include "statuswindow/interpret/PswStatusDefinition.h"

namespace tavo::statuswindow {
namespace {

constexpr int PrinterErrorCode = 8;
constexpr int PrintingCode = 32;
constexpr int ReadyCode = 39;

// Both 0 and all-ones mean that no detail value was reported.
bool HasDetail(std::uint32_t detail) {
    return detail != 0 && detail != 0xFFFFFFFFu;
}

// The printer error's special part values that mean "no real code".
bool IsPlaceholderPart(std::uint32_t part) {
    // Applied to each 16-bit half of hwError. For example, 0x001000FF has a low half of 0xFF, so
    // it is treated as having no real code.
    return part == 0 || part == 0xFF || part == 0xFFFF;
}

QString CodeText(const ErrorCodeRecord& record) {
    QString text;
    for (const std::uint16_t unit : record.code) {
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

// Stops at the end record, so the defaults row is never returned as a match; codes compare
// case-insensitively.
const ErrorCodeRecord* FindCode(std::span<const ErrorCodeRecord> table, const QString& code) {
    for (const ErrorCodeRecord& record : table) {
        if (record.code[0] == 0)
            break;
        if (CodeText(record).compare(code, Qt::CaseInsensitive) == 0)
            return &record;
    }
    return nullptr;
}

// An unknown size or type falls back to UnknownTextId; the first %s receives the size name and the
// second the type name.
QString PaperRemedy(const QString& templ, const PaperRequest& paper, const TextSource& texts) {
    const int sizeId = PaperSizeNameId(paper.sizeCode, paper.orientation);
    const int typeId = PaperTypeNameId(paper.typeCode);
    return FillPlaceholders(
        templ, {texts(sizeId != 0 ? sizeId : UnknownTextId), texts(typeId != 0 ? typeId : UnknownTextId)});
}

void FromCodeTable(const PswStatusDefinition& definition, const StatusTextInput& input,
                   const TextSource& texts, StatusText& out) {
    const std::span<const ErrorCodeRecord> table = ErrorCodeTable(definition);
    if (table.empty())
        return;
    const ErrorCodeRecord& defaults = table.back();
    // A matched code shows its own message, a newline and the code. Any detail is appended in
    // lowercase hex without padding, so detail 0x1A gives "016-316-1a".
    if (const ErrorCodeRecord* found = FindCode(table, out.errorCode)) {
        out.messageId = static_cast<int>(found->messageId);
        out.text = texts(out.messageId) + u'\n' + out.errorCode;
        if (HasDetail(input.hwErrorDetail))
            out.text += u'-' + QString::number(input.hwErrorDetail, 16);
        if (found->remedyId != NoRemedyId) {
            out.remedyId = static_cast<int>(found->remedyId);
            out.remedy = texts(out.remedyId);
            if (UsesPaperTemplate(input.statusCode))
                out.remedy = PaperRemedy(out.remedy, input.paper, texts);
        }
        return;
    }
    // An unmatched code shows only the default message. The code and detail are appended only for
    // the printer error (code 8) when both halves are real, with the detail padded and uppercase,
    // so 0x1A gives "-0x0000001A".
    out.messageId = static_cast<int>(defaults.messageId);
    out.text = texts(out.messageId);
    const std::uint32_t high = input.hwError >> 16;
    const std::uint32_t low = input.hwError & 0xFFFFu;
    if (input.statusCode != PrinterErrorCode || IsPlaceholderPart(high) || IsPlaceholderPart(low))
        return;
    out.text += u'\n' + out.errorCode;
    if (HasDetail(input.hwErrorDetail))
        out.text += QStringLiteral("-0x") +
                    QString::number(input.hwErrorDetail, 16).rightJustified(8, u'0').toUpper();
    if (defaults.remedyId != NoRemedyId) {
        out.remedyId = static_cast<int>(defaults.remedyId);
        out.remedy = texts(out.remedyId);
    }
}

int MessageWithoutCodeTable(const PswStatusDefinition& definition, const StatusTextInput& input,
                            const QString& errorCode) {
    // Status 32 with the toner colour flag uses 2132; status 39 uses 2465 only for code 193-700,
    // and 2144 otherwise.
    if (input.statusCode == PrintingCode && input.tonerColour)
        return 2132;
    if (input.statusCode == ReadyCode)
        return errorCode == QLatin1StringView("193-700") ? 2465 : 2144;
    return static_cast<int>(definition.messageId);
}

} // namespace

bool UsesPaperTemplate(int statusCode) {
    return statusCode == 18 || statusCode == 19 || statusCode == 27;
}

QString FormatErrorCode(std::uint32_t hwError) {
    // Each half is printed in decimal, padded to three digits, so 0x0010013C gives "016-316". A
    // half above 999 prints wider, so 0xFFFF prints as 65535.
    return QStringLiteral("%1-%2")
        .arg(hwError >> 16, 3, 10, QLatin1Char('0'))
        .arg(hwError & 0xFFFFu, 3, 10, QLatin1Char('0'));
}

QString FillPlaceholders(const QString& templ, const QStringList& arguments) {
    QString result;
    result.reserve(templ.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        // Each %s takes the next argument; a %s without an argument is dropped, and a lone % is
        // copied. For example, "%s on %s" with {"X"} gives "X on ".
        if (templ[i] == u'%' && i + 1 < templ.size() && templ[i + 1] == u's') {
            if (next < arguments.size())
                result += arguments[next];
            ++next;
            ++i;
        } else {
            result += templ[i];
        }
    }
    return result;
}

StatusText ComposeStatusText(const StatusTextInput& input, const TextSource& texts) {
    StatusText out;
    out.errorCode = FormatErrorCode(input.hwError);
    // An out-of-range code returns with only the error code set; the other fields stay as
    // constructed.
    if (input.statusCode < 0 || static_cast<std::size_t>(input.statusCode) >= StatusCodeCount)
        return out;
    const PswStatusDefinition& definition =
        StatusDefinitionTable()[static_cast<std::size_t>(input.statusCode)];
    if (definition.hasCodeTable != 0) {
        FromCodeTable(definition, input, texts, out);
        return out;
    }
    out.messageId = MessageWithoutCodeTable(definition, input, out.errorCode);
    out.text = texts(out.messageId);
    return out;
}

int AdviceTextId(int statusCode, const ConsumableFlags& flags) {
    if (!flags.tonerAttention && !flags.drumAttention && !flags.consumablesAttention)
        return 0;
    // Advice appears only when some attention flag is set: 1212 while printing (status 32) with
    // the colour flag set, 1581 otherwise.
    return statusCode == PrintingCode && flags.tonerColour ? 1212 : 1581;
}

} // namespace tavo::statuswindow
