/*
 * Tests for the layer that maps a Windows locale id to a table file name and loads tables from a
 * resource folder. StringTables::find and text take a folder, a locale id and a string id. table
 * returns the loaded table as a shared pointer, or null when there is none. A missing file, an
 * unsupported locale or a missing id yields no text, with no fallback to English. The last test
 * checks that concurrent table calls return the same shared object.
 */
#include "platform/strings/StringTables.h"

#include <QThread>
#include <gtest/gtest.h>
#include <vector>

namespace tavo {
namespace {

// Test tables in which id 100 exists only in English, id 101 exists in English and German, and
// there is no French file.
constexpr QStringView partialTables = u":/test/strings";

TEST(StringTables, NamesTheNineLanguagesFiles) {
    EXPECT_EQ(stringTableFileName(1033), QStringLiteral("en.txt"));
    EXPECT_EQ(stringTableFileName(1044), QStringLiteral("nb.txt"));
    EXPECT_EQ(stringTableFileName(3082), QStringLiteral("es.txt"));
    EXPECT_TRUE(stringTableFileName(1041).isEmpty()); // Japanese is not carried
    EXPECT_TRUE(stringTableFileName(0).isEmpty());
}

TEST(StringTables, AMissingTextIsMissingWithoutFallingBackToEnglish) {
    EXPECT_EQ(StringTables::find(partialTables, 1033, 100),
              std::optional<QString>(QStringLiteral("Only in English")));
    EXPECT_EQ(StringTables::find(partialTables, 1031, 101),
              std::optional<QString>(QStringLiteral("In beiden")));
    EXPECT_FALSE(StringTables::find(partialTables, 1031, 100).has_value());
    EXPECT_TRUE(StringTables::text(partialTables, 1031, 100).isEmpty());
    EXPECT_FALSE(StringTables::find(partialTables, 1033, 999).has_value());
}

TEST(StringTables, ALanguageOrDeliverableWithoutATableHasNoTexts) {
    EXPECT_EQ(StringTables::table(partialTables, 1036), nullptr); // no fr.txt among the test tables
    EXPECT_FALSE(StringTables::find(partialTables, 1036, 101).has_value());
    EXPECT_FALSE(StringTables::find(partialTables, 1041, 101).has_value());
    EXPECT_FALSE(StringTables::find(u":/no/such/deliverable", 1033, 101).has_value());
}

// Four threads each call table 200 times. Thread i writes only seen[i], so the slots never race,
// and all final pointers must be the same object.
TEST(StringTables, ThreadsLookingUpAtOnceShareOneLoadedTable) {
    constexpr int threadCount = 4;
    std::vector<std::shared_ptr<const StringTable>> seen(threadCount);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back(QThread::create([&seen, i] {
            for (int round = 0; round < 200; ++round) {
                auto table = StringTables::table(partialTables, 1031);
                ASSERT_NE(table, nullptr);
                EXPECT_EQ(table->text(101), QStringLiteral("In beiden"));
                seen[static_cast<size_t>(i)] = std::move(table);
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads) {
        thread->wait();
    }
    for (const auto& table : seen) {
        EXPECT_EQ(table, seen.front());
    }
}

} // namespace
} // namespace tavo
