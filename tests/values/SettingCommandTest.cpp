// Building the command of one setting: only changed values are sent, and nothing unsafe goes on a PJL line.
#include "toolbox/ui/values/SettingCommand.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

constexpr QStringView format = u"@PJL DEFAULT LANG=%s\r\n";

TEST(SettingCommand, OnlyAChangedValueIsSentAndStaysMarkedUntilCleared) {
    struct Step {
        const char* what;
        QString value;
        Qt::CaseSensitivity cs;
        QString command;
        bool changedAfter;
    };
    // One page's life: read FRENCH, apply several times.
    const Step steps[] = {
        {"value as read", "FRENCH", Qt::CaseInsensitive, "", false},
        {"same value in another case", "french", Qt::CaseInsensitive, "", false},
        {"another case counts when compared exactly", "french", Qt::CaseSensitive,
         "@PJL DEFAULT LANG=french\r\n", true},
        {"marked: sent again though equal", "french", Qt::CaseSensitive, "@PJL DEFAULT LANG=french\r\n",
         true},
    };
    SettingState state{"FRENCH", false};
    for (const Step& s : steps) {
        EXPECT_EQ(BuildSettingCommand(format, s.value, state, s.cs), s.command) << s.what;
        EXPECT_EQ(state.changed, s.changedAfter) << s.what;
    }
    EXPECT_EQ(state.remembered, "french");
    state.changed = false; // the page clears its marks after a successful apply
    EXPECT_EQ(BuildSettingCommand(format, "FRENCH", state), "");
    EXPECT_EQ(BuildSettingCommand(format, "GERMAN", state), "@PJL DEFAULT LANG=GERMAN\r\n");
}

TEST(SettingCommand, UnsafeOrEmptyValuesBuildNothingAndChangeNothing) {
    const QString unsafe[] = {"",
                              "FRENCH\r\n@PJL DEFAULT IWAHTTP=OFF",
                              "FR\nENCH",
                              QString("FR") + QChar(0),
                              "FR\x1b"
                              "ENCH",
                              "FRENCH\x7f"};
    for (const QString& value : unsafe) {
        SettingState state{"GERMAN", false};
        EXPECT_EQ(BuildSettingCommand(format, value, state), "") << value.toStdString();
        EXPECT_EQ(state.remembered, "GERMAN");
        EXPECT_FALSE(state.changed);
    }
    SettingState state{"GERMAN", false};
    EXPECT_EQ(BuildSettingCommand(u"@PJL DEFAULT LANG\r\n", "FRENCH", state), "") << "format without a slot";
    EXPECT_FALSE(state.changed);
}

// A binary edit compares its binary text but sends the number; an address may be forced out.
TEST(SettingCommand, ComparedAndSentValuesMayDiffer) {
    SettingState state{"00001010", false};
    EXPECT_EQ(BuildSettingCommand(u"@PJL DEFAULT X=%s\r\n", "00001010", "10", state), "");
    EXPECT_EQ(BuildSettingCommand(u"@PJL DEFAULT X=%s\r\n", "00001011", "11", state),
              "@PJL DEFAULT X=11\r\n");
    EXPECT_EQ(state.remembered, "00001011");

    SettingState address{"c0a80001", false};
    EXPECT_EQ(BuildSettingCommand(u"@PJL DEFAULT IPADDRESS=%s\r\n", "c0a80001", "c0a80001", address,
                                  Qt::CaseInsensitive, true),
              "@PJL DEFAULT IPADDRESS=c0a80001\r\n");
}

} // namespace
} // namespace tavo::toolbox
