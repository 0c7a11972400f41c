// Tray rules: the forbidden MPF size/type pairs and the tray priority keywords.
#include "toolbox/pages/settings/TrayRules.h"

#include "../values/QtPrinting.h"

#include <gtest/gtest.h>
#include <set>

namespace tavo::toolbox {
namespace {

TEST(TrayRules, FiftySevenDistinctForbiddenPairsInOrder) {
    const auto pairs = ForbiddenMpfPairs();
    ASSERT_EQ(pairs.size(), 57u);
    std::set<std::pair<int, int>> distinct;
    for (const TextPair& pair : pairs)
        distinct.insert({pair.firstId, pair.secondId});
    EXPECT_EQ(distinct.size(), 57u);
    EXPECT_EQ(pairs[0].firstId, 7723); // A5 with Letterhead first
    EXPECT_EQ(pairs[0].secondId, 7743);
    EXPECT_EQ(pairs[9].firstId, 7721); // then Monarch with Plain
    EXPECT_EQ(pairs[9].secondId, 7735);
    EXPECT_EQ(pairs[56].firstId, 7718); // Envelope #10 with Color - Side 2 last
    EXPECT_EQ(pairs[56].secondId, 7750);
}

TEST(TrayRules, MessageTakesBothTextsOnce) {
    EXPECT_EQ(ForbiddenPairMessage("When %s was chosen,\r%s cannot be.", "DL Env.", "Plain"),
              "When DL Env. was chosen,\rPlain cannot be.");
    // A placeholder inside a paper text stays as it is.
    EXPECT_EQ(ForbiddenPairMessage("%s/%s", "a%s", "b"), "a%s/b");
}

TEST(TrayRules, PriorityKeywordsWithAndWithoutTray2) {
    EXPECT_FALSE(HasTray2(u""));
    EXPECT_FALSE(HasTray2(u"DUPLEX HDD MPC"));
    EXPECT_TRUE(HasTray2(u"DUPLEX TRAY2"));
    EXPECT_EQ(PriorityChoices(true).size(), 6u);
    EXPECT_EQ(PriorityChoices(false).size(), 2u);
    EXPECT_EQ(DefaultPriorityTextId(true), 7538);
    EXPECT_EQ(DefaultPriorityTextId(false), 7542);

    EXPECT_EQ(PriorityKeyword("TRAY1", "TRAY2", "SMH", true),
              "PRIORITY1=TRAY1 PRIORITY2=TRAY2 PRIORITY3=SMH PRIORITY4=TRAYNOASSIGN");
    EXPECT_EQ(PriorityKeyword("SMH", "TRAY1", "TRAY2", false),
              "PRIORITY1=SMH PRIORITY2=TRAY1 PRIORITY3=TRAYNOASSIGN");
    // Every choice's keyword names its three priorities and forms itself again.
    for (const bool tray2 : {true, false}) {
        for (const ValueEntry& entry : PriorityChoices(tray2)) {
            const auto p = PrioritiesOf(entry.keyword);
            EXPECT_EQ(PriorityKeyword(p[0], p[1], p[2], tray2), entry.keyword.toString());
        }
    }
    const auto partial = PrioritiesOf(u"PRIORITY2=SMH");
    EXPECT_EQ(partial[0], "");
    EXPECT_EQ(partial[1], "SMH");
}

} // namespace
} // namespace tavo::toolbox
