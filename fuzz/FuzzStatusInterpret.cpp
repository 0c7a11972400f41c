// Arbitrary status items through the whole interpretation. The input is the ten items one after another,
// each a length byte and then up to that many bytes (fewer when the input ends); a last byte says whether
// the user has a job. Texts come from a stand-in table whose messages and remedies carry "%s" markers, so a
// paper remedy that leaves a marker unfilled shows up.
#include "statuswindow/interpret/PaperNames.h"
#include "statuswindow/interpret/PswStatusDefinition.h"
#include "statuswindow/interpret/StatusInterpretation.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace tavo::statuswindow;

QString StandInText(int id) {
    if (id >= 4000 || id == UnknownTextId)
        return QStringLiteral("name%1").arg(id);
    return QStringLiteral("text%1 %s %s").arg(id);
}

bool IsStateText(int id) {
    for (int known : {1201, 1202, 1563, 1565, 1566, 1567, 1573, 1575, 1576, 1577})
        if (id == known)
            return true;
    return false;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<ItemBytes, 10> items{};
    std::size_t at = 0;
    for (ItemBytes& item : items) {
        if (at >= size)
            break;
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        item = ItemBytes(data + at, length);
        at += length;
    }
    const bool userHasJobs = at < size && (data[at] & 1) != 0;
    const StatusItemBytes bytes{items[0], items[1], items[2], items[3], items[4],
                                items[5], items[6], items[7], items[8], items[9]};

    const StatusInterpretation result = InterpretStatus(bytes, userHasJobs, StandInText);

    Check(result.statusCode >= 0 && result.statusCode < static_cast<int>(StatusCodeCount));
    static const QRegularExpression codeForm(QStringLiteral("^\\d{3,5}-\\d{3,5}$"));
    Check(codeForm.match(result.status.errorCode).hasMatch());
    Check(result.status.remedy.isEmpty() == (result.status.remedyId == 0));
    const int code = result.statusCode;
    if (code == 18 || code == 19 || code == 27)
        Check(!result.status.remedy.contains(QStringLiteral("%s")));
    for (const std::uint8_t level : result.flags.tonerLevels)
        Check(level == 0 || level == 1 || level == 2 || level == 4 || level == 255);
    for (const SupplyDisplay* display : {&result.toners, &result.drums}) {
        bool attention = false;
        for (const SupplyRow& row : display->rows) {
            Check(IsStateText(row.display.textId));
            attention = attention || row.display.attention;
        }
        Check(attention == display->attention);
    }
    Check(IsStateText(result.wasteToner.textId));
    for (const TrayRow& row : result.trays)
        Check(row.textId != 0 && row.nameId != 0);
    Check(result.advice.isEmpty() ==
          !(result.flags.tonerAttention || result.flags.drumAttention || result.flags.consumablesAttention));
    return 0;
}
