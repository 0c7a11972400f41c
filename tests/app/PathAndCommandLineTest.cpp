#include "QtPrinting.h"
#include "toolbox/app/CommandLine.h"
#include "toolbox/ui/shell/HelpPath.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

struct JoinCase {
    const char* first;
    const char* second;
    const char* expected;
};

TEST(HelpPathTest, JoinRemovesOneFolderPerLeadingParent) {
    const JoinCase cases[] = {
        {"/opt/tavo/bin", "Help/WKB8RSE.CHM", "/opt/tavo/bin/Help/WKB8RSE.CHM"},
        {"/opt/tavo/bin/", "Help/WKB8RSE.CHM", "/opt/tavo/bin/Help/WKB8RSE.CHM"},
        {"/opt/tavo/bin", "../Help/x.chm", "/opt/tavo/Help/x.chm"},
        {"/opt/tavo/bin/", "..\\..\\x.chm", "/opt/x.chm"},
        {"/opt/tavo/bin", "../..\\x.chm", "/opt/x.chm"},
        // The root is never removed.
        {"/opt", "../../../x.chm", "/x.chm"},
        // Only a whole leading "../" is a parent: names that merely begin with dots stay.
        {"/opt/tavo", "..x/y", "/opt/tavo/..x/y"},
        {"/opt/tavo", "Help/../x", "/opt/tavo/Help/../x"},
    };
    for (const JoinCase& c : cases) {
        EXPECT_EQ(JoinPath(QString::fromUtf8(c.first), QString::fromUtf8(c.second)),
                  QString::fromUtf8(c.expected))
            << c.first << " + " << c.second;
    }
}

TEST(HelpPathTest, HelpFileLiesInHelpBesideTheProgram) {
    EXPECT_EQ(HelpFilePath(QStringLiteral("/opt/tavo/bin"), 1036),
              QStringLiteral("/opt/tavo/bin/Help/WKB8RSF.html"));
    EXPECT_EQ(HelpFilePath(QStringLiteral("/opt/tavo/bin"), 1044),
              QStringLiteral("/opt/tavo/bin/Help/WKB8RSNO.html"));
    // A language without a help file of its own gets the English one.
    EXPECT_EQ(HelpFilePath(QStringLiteral("/opt/tavo/bin"), 2057),
              QStringLiteral("/opt/tavo/bin/Help/WKB8RSE.html"));
}

struct CommandLineCase {
    QStringList arguments;
    std::optional<QString> expected;
};

TEST(CommandLineTest, PrinterNameFollowsTheSwitchWithItsCaseKept) {
    const QString longName(300, u'q');
    const CommandLineCase cases[] = {
        {{"/P:Office"}, QStringLiteral("Office")},
        // The switch is found in any case; the name keeps its own, since queue names are case-sensitive.
        {{"/p:Office_Laser"}, QStringLiteral("Office_Laser")},
        {{"-x", "/P:Q"}, QStringLiteral("Q")},
        // The name runs to the end of the command line.
        {{"/P:My", "Printer"}, QStringLiteral("My Printer")},
        // A character whose upper case is longer must not shift the name.
        {{"Straße", "/P:Queue"}, QStringLiteral("Queue")},
        {{"/P:" + longName}, longName.left(259)},
        {{"/P:"}, QString()},
        {{}, std::nullopt},
        {{"/Q:Office", "P:x"}, std::nullopt},
    };
    for (const CommandLineCase& c : cases) {
        EXPECT_EQ(PrinterNameFromCommandLine(JoinCommandLine(c.arguments)), c.expected)
            << c.arguments.join(u' ').toStdString();
    }
}

TEST(CommandLineTest, UsageOnlyWhenAskedFirst) {
    EXPECT_TRUE(WantsUsage({"--help"}));
    EXPECT_FALSE(WantsUsage({}));
    EXPECT_FALSE(WantsUsage({"/P:--help"}));
}

} // namespace
} // namespace tavo::toolbox
