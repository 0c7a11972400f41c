// The status definition table as a host reads it, and the texts its ids need in every language.
#include "platform/strings/StringTables.h"
#include "statuswindow/interpret/ConsumableDisplays.h"
#include "statuswindow/interpret/PaperNames.h"
#include "statuswindow/interpret/PswStatusDefinition.h"
#include "statuswindow/res/StatusWindowStrings.h"
#include "tests/interpret/StatusRecordBytes.h"

#include <QRegularExpression>
#include <QSet>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace tavo::statuswindow {
namespace {

using test::At;
using test::CodeAt;

// Passes the table as raw bytes, so the 56-byte stride and field offsets checked there are those
// of the real struct layout.
TEST(StatusRecord, ReadsAsTheHostSeesIt) {
    test::ExpectTableAsHostSeesIt(reinterpret_cast<const unsigned char*>(StatusDefinitionTable().data()));
}

// The comparison is on data pointers. Records 8 and 41 must point at the shared lists themselves,
// not at copies with equal contents.
TEST(StatusRecord, PointsAtTheSharedOverlayLists) {
    const auto table = StatusDefinitionTable();
    EXPECT_EQ(StatusOverlays(table[8]).data(), StatusOverlayListB().data());
    EXPECT_EQ(StatusOverlays(table[41]).data(), StatusOverlayListA().data());
    EXPECT_TRUE(StatusOverlays(table[9]).empty());
}

TEST(StatusDefinitionTable, IndexIsCodeAndEveryCodeIsWellFormedAndUniqueInItsTable) {
    // Three digits, a dash, three digits, as in "016-316".
    static const QRegularExpression form(QStringLiteral("^\\d{3}-\\d{3}$"));
    const auto table = StatusDefinitionTable();
    // 42 records for codes 0..41, so each record's index must equal its statusCode.
    ASSERT_EQ(table.size(), 42u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].statusCode, i);
        EXPECT_LE(table[i].word, 6u) << "code " << i;
        // A fresh set for each record: the same code may appear in two records' tables, but not
        // twice in one.
        QSet<QString> seen;
        for (const ErrorCodeRecord& entry : ErrorCodeTable(table[i])) {
            const QString code = CodeAt(reinterpret_cast<const unsigned char*>(&entry));
            // An entry with an empty code is skipped, such as the end record that carries only the
            // default ids. Only real codes face the form and duplicate checks.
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
    // One pointer for both records, so editing the codes of one edits the other's too.
    EXPECT_EQ(table[14].codeTable, table[37].codeTable);
}

// Both shared lists hold one overlay at (128, 51) and differ only in the bitmap: A uses 10302, B
// 10301.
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
        // The last configuration slot must be all zero; it marks the end of the triples.
        EXPECT_EQ(last.trays | last.mpf | last.options, 0) << "the triples end with (0, 0, 0)";
        // Slot 3 is a fixed sample: 2 trays and option 1, the same in both lists.
        EXPECT_EQ(overlay.configurations[3].trays, 2);
        EXPECT_EQ(overlay.configurations[3].options, 1);
    }
}

// Every id the rules can show, collected from the tables and the displays.
struct UsedIds {
    // Ids shown as stored, with no placeholder filled; the test checks that their texts contain no
    // "%s".
    QSet<int> plain;
    QSet<int> paperTemplates; // remedies filled with a paper size and type
};

// Gathers every id the interpretation can show from several sources: the records' messages, every
// code entry's message and remedy, a fixed set of ids used outside the table, and the display of
// every possible state byte for toner, drum, waste toner and trays (including a missing tray).
// Every paper size below 1300 in both orientations and every type below 256 that has a name is
// added too.
UsedIds CollectUsedIds() {
    UsedIds ids;
    for (const PswStatusDefinition& definition : StatusDefinitionTable()) {
        if (definition.messageId != 0)
            ids.plain.insert(static_cast<int>(definition.messageId));
        // Records 18, 19 and 27 ask for a given paper. Their listed remedies are templates that
        // PaperRemedy fills with a size and a type.
        const bool paper =
            definition.statusCode == 18 || definition.statusCode == 19 || definition.statusCode == 27;
        for (const ErrorCodeRecord& entry : ErrorCodeTable(definition)) {
            ids.plain.insert(static_cast<int>(entry.messageId));
            // An entry with NoRemedyId adds only its message, already inserted above.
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
        // The state byte goes in the record's third field; the same record is classified once as
        // tray 1 and once as the MPF.
        const TrayRecord tray{1, 0, state};
        ids.plain.insert(ClassifyTray(1, &tray).textId);
        ids.plain.insert(ClassifyTray(MpfTrayId, &tray).textId);
    }
    // A missing tray record still has a text of its own.
    ids.plain.insert(ClassifyTray(1, nullptr).textId);
    for (std::uint32_t size = 0; size < 1300; ++size) {
        // Per the PaperRemedy cases, only bits 0..1 of the orientation count and 2 selects the
        // rotated name, so 0 and 2 reach both names.
        for (std::uint8_t orientation : {0, 2})
            if (const int id = PaperSizeNameId(size, orientation); id != 0)
                ids.plain.insert(id);
    }
    for (std::uint32_t type = 0; type < 256; ++type)
        if (const int id = PaperTypeNameId(type); id != 0)
            ids.plain.insert(id);
    return ids;
}

// Counts each occurrence of "%s"; the rules fill no other placeholder.
int CountPercentS(const QString& text) {
    return static_cast<int>(text.count(QStringLiteral("%s")));
}

TEST(StatusDefinitionTable, EveryUsedIdHasItsTextInEveryLanguage) {
    initStatusWindowStrings();
    const UsedIds ids = CollectUsedIds();
    // These ids must have no text in any language. The MPF case in PaperRemedy shows such a type
    // as nothing after "Paper type:  ".
    const QSet<int> withoutText{4207, 4211, 4214, 4215, 4216}; // paper types that show as empty text
    // Lower bounds on the collection, so that a broken collector cannot pass by finding almost
    // nothing.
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
            // Plain texts are shown without formatting, so a "%s" would reach the screen as is.
            EXPECT_EQ(CountPercentS(*text), 0)
                << language.fileStem << " " << id << " is shown without arguments";
        }
        for (int id : ids.paperTemplates) {
            const auto text = findStatusWindowText(language.languageId, id);
            ASSERT_TRUE(text.has_value()) << language.fileStem << " lacks " << id;
            // Exactly two, because the paper remedy supplies the size first and then the type.
            EXPECT_EQ(CountPercentS(*text), 2)
                << language.fileStem << " " << id << " takes a size and a type";
        }
    }
}

} // namespace
} // namespace tavo::statuswindow
