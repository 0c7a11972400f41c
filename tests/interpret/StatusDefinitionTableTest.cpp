// The status definition table as a host reads it, and the texts its ids need in every language.
#include "platform/strings/StringTables.h"
#include "statuswindow/interpret/ConsumableDisplays.h"
#include "statuswindow/interpret/PaperNames.h"
#include "statuswindow/interpret/PswStatusDefinition.h"
#include "statuswindow/res/StatusWindowStrings.h"

#include <QRegularExpression>
#include <QSet>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace tavo::statuswindow {
namespace {

// Reads a little-endian integer from raw bytes, the way a host that only knows the layout would.
template <typename T> T At(const void* base, std::size_t offset) {
    T value{};
    std::memcpy(&value, static_cast<const unsigned char*>(base) + offset, sizeof value);
    return value;
}

const unsigned char* RecordBytes(std::size_t code) {
    return reinterpret_cast<const unsigned char*>(StatusDefinitionTable().data()) + code * 56;
}

QString CodeAt(const unsigned char* errorRecord) {
    QString text;
    for (std::size_t i = 0; i < 12; ++i) {
        const auto unit = At<std::uint16_t>(errorRecord, 2 * i);
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

struct RecordCase {
    std::uint32_t code, word, mask;
    std::uint16_t statusClass;
    int codeCount; // -1: no code table
    std::uint32_t defaultMessage, defaultRemedy;
    char overlayList; // 'A', 'B' or 0
};

// The rows below are the records as the host sees them; code counts exclude the end record.
const RecordCase records[] = {
    {0, 0, 0, 3, -1, 0, 0, 0},
    {1, 2, 0x1000, 2, -1, 2000, 0, 'A'},
    {5, 6, 0x4, 2, -1, 2003, 0, 0},
    {7, 2, 0x10000, 1, -1, 2146, 0, 'A'},
    {8, 2, 0x80, 0, 18, 2006, 2007, 'B'},
    {9, 3, 0x8000, 0, 5, 2008, 1000, 0},
    {10, 1, 0x200, 0, 1, 2195, 1000, 'A'},
    {11, 3, 0x2000, 0, 10, 2013, 1000, 0},
    {12, 1, 0x8000, 0, 24, 2028, 1000, 0},
    {13, 1, 0x4000, 0, 4, 2043, 1000, 0},
    {14, 1, 0x20, 0, 0, 2052, 1000, 'A'},
    {15, 3, 0x10000, 0, 12, 2055, 1000, 0},
    {16, 3, 0x4000, 0, 11, 2064, 1000, 0},
    {17, 2, 0x200000, 0, 2, 2166, 1000, 0},
    {18, 3, 0x4000000, 0, 3, 2079, 1000, 0},
    {19, 3, 0x40000, 0, 3, 2080, 1000, 0},
    {20, 3, 0x200000, 0, 1, 2085, 1000, 'A'},
    {21, 1, 0x1000, 0, 2, 2207, 1000, 'A'},
    {22, 1, 0x2000, 0, 2, 2088, 1000, 'A'},
    {23, 1, 0x40, 0, 11, 2093, 1000, 'A'},
    {24, 3, 0x8000000, 0, 12, 2100, 1000, 'A'},
    {25, 3, 0x1000000, 0, 1, 2360, 1000, 0},
    {26, 3, 0x40000000, 0, 3, 2200, 1000, 0},
    {27, 3, 0x800000, 0, 3, 2119, 1000, 0},
    {28, 2, 0x20000, 0, 5, 2375, 1000, 'A'},
    {29, 3, 0x1000, 0, -1, 2127, 0, 'A'},
    {30, 6, 0x2, 1, -1, 2128, 0, 'A'},
    {32, 3, 0x8, 3, -1, 2131, 0, 0},
    {35, 3, 0x2, 1, 13, 2135, 1000, 0},
    {36, 3, 0x20000, 1, 10, 2135, 1000, 0},
    {37, 1, 0x100, 1, 0, 2052, 1000, 'A'},
    {39, 3, 0x1, 3, -1, 2144, 0, 0},
    {40, 2, 0x800, 2, -1, 2145, 0, 0},
    {41, 3, 0, 2, -1, 2999, 0, 'A'},
};

TEST(StatusRecord, ReadsAsTheHostSeesIt) {
    for (const RecordCase& c : records) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        const unsigned char* record = RecordBytes(c.code);
        EXPECT_EQ(At<std::uint32_t>(record, 0), c.code);
        EXPECT_EQ(At<std::uint32_t>(record, 4), c.mask);
        EXPECT_EQ(At<std::uint32_t>(record, 8), c.word);
        EXPECT_EQ(At<std::uint32_t>(record, 20), 0u);
        EXPECT_EQ(At<std::uint16_t>(record, 32), c.statusClass);
        EXPECT_EQ(At<std::uint32_t>(record, 36), 0u);
        EXPECT_EQ(At<std::uint64_t>(record, 48), 0u);

        const auto table = At<const unsigned char*>(record, 24);
        if (c.codeCount < 0) {
            EXPECT_EQ(At<std::uint32_t>(record, 12), 0u);
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(At<std::uint32_t>(record, 16), c.defaultMessage);
        } else {
            EXPECT_EQ(At<std::uint32_t>(record, 12), 1u);
            ASSERT_NE(table, nullptr);
            const unsigned char* end = table + 32 * static_cast<std::size_t>(c.codeCount);
            for (const unsigned char* entry = table; entry != end; entry += 32)
                EXPECT_FALSE(CodeAt(entry).isEmpty()) << "a code before the end, code " << c.code;
            EXPECT_TRUE(CodeAt(end).isEmpty()) << "the end record comes after the codes, code " << c.code;
            EXPECT_EQ(At<std::uint32_t>(end, 24), c.defaultMessage);
            EXPECT_EQ(At<std::uint32_t>(end, 28), c.defaultRemedy);
        }

        const auto overlays = At<const PictureOverlay*>(record, 40);
        const auto overlayCount = At<std::uint16_t>(record, 34);
        if (c.overlayList == 0) {
            EXPECT_EQ(overlays, nullptr);
            EXPECT_EQ(overlayCount, 0);
        } else {
            const auto list = c.overlayList == 'A' ? StatusOverlayListA() : StatusOverlayListB();
            EXPECT_EQ(overlays, list.data());
            EXPECT_EQ(overlayCount, list.size());
        }
    }
}

TEST(StatusDefinitionTable, IndexIsCodeAndEveryCodeIsWellFormedAndUniqueInItsTable) {
    static const QRegularExpression form(QStringLiteral("^\\d{3}-\\d{3}$"));
    const auto table = StatusDefinitionTable();
    ASSERT_EQ(table.size(), 42u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].statusCode, i);
        EXPECT_LE(table[i].word, 6u) << "code " << i;
        QSet<QString> seen;
        for (const ErrorCodeRecord& entry : ErrorCodeTable(table[i])) {
            const QString code = CodeAt(reinterpret_cast<const unsigned char*>(&entry));
            if (code.isEmpty())
                continue;
            EXPECT_TRUE(form.match(code).hasMatch()) << code.toStdString();
            EXPECT_FALSE(seen.contains(code)) << "code " << i << " lists " << code.toStdString() << " twice";
            seen.insert(code);
        }
    }
}

TEST(StatusDefinitionTable, CodesFourteenAndThirtySevenShareOneTable) {
    const auto table = StatusDefinitionTable();
    EXPECT_EQ(table[14].codeTable, table[37].codeTable);
}

TEST(StatusDefinitionTable, OverlayListsHighlightTheStatusForEveryConfiguration) {
    const struct {
        std::span<const PictureOverlay> list;
        std::uint16_t bitmap;
    } lists[] = {{StatusOverlayListA(), 10302}, {StatusOverlayListB(), 10301}};
    for (const auto& c : lists) {
        ASSERT_EQ(c.list.size(), 1u);
        const PictureOverlay& overlay = c.list[0];
        EXPECT_EQ(overlay.bitmapId, c.bitmap);
        EXPECT_EQ(overlay.x, 128);
        EXPECT_EQ(overlay.y, 51);
        const OverlayConfiguration& last = overlay.configurations[MaxOverlayConfigurations - 1];
        EXPECT_EQ(last.trays | last.mpf | last.options, 0) << "the triples end with (0, 0, 0)";
        EXPECT_EQ(overlay.configurations[3].trays, 2);
        EXPECT_EQ(overlay.configurations[3].options, 1);
    }
}

// Every id the rules can show, collected from the tables and the displays.
struct UsedIds {
    QSet<int> plain;
    QSet<int> paperTemplates; // remedies filled with a paper size and type
};

UsedIds CollectUsedIds() {
    UsedIds ids;
    for (const PswStatusDefinition& definition : StatusDefinitionTable()) {
        if (definition.messageId != 0)
            ids.plain.insert(static_cast<int>(definition.messageId));
        const bool paper =
            definition.statusCode == 18 || definition.statusCode == 19 || definition.statusCode == 27;
        for (const ErrorCodeRecord& entry : ErrorCodeTable(definition)) {
            ids.plain.insert(static_cast<int>(entry.messageId));
            if (entry.remedyId == NoRemedyId)
                continue;
            (paper && entry.code[0] != 0 ? ids.paperTemplates : ids.plain)
                .insert(static_cast<int>(entry.remedyId));
        }
    }
    for (int id : {2132, 2465, 1212, 1581, UnknownTextId, 1501, 1502, 1503})
        ids.plain.insert(id);
    for (int value = 0; value <= 255; ++value) {
        const auto state = static_cast<std::uint8_t>(value);
        ids.plain.insert(TonerStateDisplay(state).textId);
        ids.plain.insert(DrumStateDisplay(state).textId);
        ids.plain.insert(WasteTonerStateDisplay(state).textId);
        const TrayRecord tray{1, 0, state};
        ids.plain.insert(ClassifyTray(1, &tray).textId);
        ids.plain.insert(ClassifyTray(MpfTrayId, &tray).textId);
    }
    ids.plain.insert(ClassifyTray(1, nullptr).textId);
    for (std::uint32_t size = 0; size < 1300; ++size) {
        for (std::uint8_t orientation : {0, 2})
            if (const int id = PaperSizeNameId(size, orientation); id != 0)
                ids.plain.insert(id);
    }
    for (std::uint32_t type = 0; type < 256; ++type)
        if (const int id = PaperTypeNameId(type); id != 0)
            ids.plain.insert(id);
    return ids;
}

int CountPercentS(const QString& text) {
    return static_cast<int>(text.count(QStringLiteral("%s")));
}

TEST(StatusDefinitionTable, EveryUsedIdHasItsTextInEveryLanguage) {
    initStatusWindowStrings();
    const UsedIds ids = CollectUsedIds();
    const QSet<int> withoutText{4207, 4211, 4214, 4215, 4216}; // paper types that show as empty text
    ASSERT_GT(ids.plain.size(), 300);
    ASSERT_EQ(ids.paperTemplates.size(), 9);
    for (const StringLanguage& language : stringLanguages) {
        for (int id : ids.plain) {
            const auto text = findStatusWindowText(language.languageId, id);
            if (withoutText.contains(id)) {
                EXPECT_FALSE(text.has_value()) << language.fileStem << " " << id;
                continue;
            }
            ASSERT_TRUE(text.has_value()) << language.fileStem << " lacks " << id;
            EXPECT_FALSE(text->trimmed().isEmpty()) << language.fileStem << " " << id;
            EXPECT_EQ(CountPercentS(*text), 0)
                << language.fileStem << " " << id << " is shown without arguments";
        }
        for (int id : ids.paperTemplates) {
            const auto text = findStatusWindowText(language.languageId, id);
            ASSERT_TRUE(text.has_value()) << language.fileStem << " lacks " << id;
            EXPECT_EQ(CountPercentS(*text), 2)
                << language.fileStem << " " << id << " takes a size and a type";
        }
    }
}

} // namespace
} // namespace tavo::statuswindow
