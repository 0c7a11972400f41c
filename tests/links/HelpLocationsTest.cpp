// Help files, troubleshooting pages and the user's guide: where they are and what is refused.
#include "statuswindow/links/HelpLocations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::statuswindow {
namespace {

// ASSERT_TRUE inside a void helper returns only from this helper, so a file that cannot be opened
// is reported but the calling SetUp or test goes on; the QFile closes when it leaves scope, before
// the test reads the file.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A help folder with English troubleshooting pages, a definition file, and a secret beside the folder.
class Troubleshooting : public ::testing::Test {
protected:
    // The help folder's name holds a space, and every page must be found under the folder that
    // TroubleshootingFolder gives for 1033, which has to lie inside the htm_en folder made here
    // for WriteFile to succeed.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        help = dir.filePath("help folder");
        ASSERT_TRUE(QDir().mkpath(help + "/htm_en"));
        folder = TroubleshootingFolder(help, 1033);
        WriteFile(folder + "/016-316.html", "<p>fuser</p>");
        // A page name with spaces and both kinds of quote must come back unchanged, so names are
        // never quoted or split on the way.
        WriteFile(folder + "/page with 'quotes' \"too\".html", "<p>quoted</p>");
        WriteFile(dir.filePath("secret.html"), "secret");
        // escape.html is a link inside the folder that points to a file outside it; case 024-365
        // expects it to be refused although its own name is plain.
        ASSERT_TRUE(QFile::link(dir.filePath("secret.html"), folder + "/escape.html"));
        // alias.html points to a page inside the folder, and case 024-366 expects the path of the
        // target, 016-316.html, so links are followed before the folder check.
        ASSERT_TRUE(QFile::link(folder + "/016-316.html", folder + "/alias.html"));
        definition = TroubleshootingDefinitionFile(help);
        // CRLF lines and a lowercase section name; the same key under [Other] must be ignored;
        // "016-316 = 016-316.html" needs trimming around "="; 024-360 to 024-368 each try to leave
        // the folder or name a subpath, 024-369 is empty and 024-370 names a file that does not
        // exist.
        WriteFile(definition, "; pages per error code\r\n"
                              "[Other]\r\n016-316=other.html\r\n"
                              "[troubleshooting]\r\n"
                              "016-316 = 016-316.html\r\n"
                              "016-317=page with 'quotes' \"too\".html\r\n"
                              "024-360=../secret.html\r\n"
                              "024-361=/etc/passwd\r\n"
                              "024-362=../../etc/passwd\r\n"
                              "024-363=htm_en/016-316.html\r\n"
                              "024-364=..\\secret.html\r\n"
                              "024-365=escape.html\r\n"
                              "024-366=alias.html\r\n"
                              "024-367=..\r\n"
                              "024-368=C:secret.html\r\n"
                              "024-369=\r\n"
                              "024-370=missing.html\r\n");
    }

    QTemporaryDir dir;
    QString help, folder, definition;
};

TEST_F(Troubleshooting, PagesInsideTheFolderOnly) {
    struct Case {
        const char* code;
        const char* page; // inside the folder, or null for a refusal
    };
    const Case cases[] = {
        {"016-316", "016-316.html"}, {"016-317", "page with 'quotes' \"too\".html"},
        {"024-360", nullptr},        {"024-361", nullptr},
        {"024-362", nullptr},        {"024-363", nullptr},
        {"024-364", nullptr},        {"024-365", nullptr},
        {"024-366", "016-316.html"}, {"024-367", nullptr},
        {"024-368", nullptr},        {"024-369", nullptr},
        {"024-370", nullptr},        {"099-999", nullptr},
    };
    // Found paths are canonical, with links in the temporary folder resolved too, so the expected
    // path is built on the canonical folder.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    for (const Case& c : cases) {
        const TroubleshootingPage page =
            FindTroubleshootingPage(folder, definition, QString::fromLatin1(c.code));
        if (c.page) {
            EXPECT_EQ(page.warning, HelpWarning::None) << c.code;
            EXPECT_EQ(page.path, canonicalFolder + "/" + QString::fromUtf8(c.page)) << c.code;
        } else {
            // A refused page and a code missing from the definition (099-999) give the same
            // warning and an empty path.
            EXPECT_EQ(page.warning, HelpWarning::TroubleshootingMissing) << c.code;
            EXPECT_TRUE(page.path.isEmpty()) << c.code << " opened " << page.path.toStdString();
        }
    }
}

TEST_F(Troubleshooting, MissingFolderOrDefinition) {
    // Only htm_en was made, so the folder for 1031 does not exist; an absent definition file and
    // an empty folder give different warnings.
    EXPECT_EQ(FindTroubleshootingPage(TroubleshootingFolder(help, 1031), definition, u"016-316").warning,
              HelpWarning::TroubleshootingMissing);
    EXPECT_EQ(FindTroubleshootingPage(folder, dir.filePath("none.ini"), u"016-316").warning,
              HelpWarning::DefinitionMissing);
    EXPECT_EQ(FindTroubleshootingPage({}, definition, u"016-316").warning,
              HelpWarning::TroubleshootingMissing);
    EXPECT_EQ(HelpWarningTextId(HelpWarning::DefinitionMissing), 1705);
    EXPECT_EQ(HelpWarningTextId(HelpWarning::TroubleshootingMissing), 1704);
}

TEST_F(Troubleshooting, PageCheckForTheStatusText) {
    // Only the definition is read here, with no folder; a key whose value is empty counts as no
    // page.
    EXPECT_TRUE(HasTroubleshootingPage(definition, u"016-316"));
    EXPECT_FALSE(HasTroubleshootingPage(definition, u"024-369")) << "empty value";
    EXPECT_FALSE(HasTroubleshootingPage(definition, u"099-999"));
    EXPECT_FALSE(HasTroubleshootingPage(dir.filePath("none.ini"), u"016-316"));
    // ReadIniValue keeps sections apart: the [Other] entry for 016-316 is what it returns here.
    EXPECT_EQ(ReadIniValue(definition, u"Other", u"016-316"), QStringLiteral("other.html"));
}

TEST(PlainPageName, RefusesEverythingButAFileName) {
    // Only exact "." and ".." are refused as dot names; "..x.html" passes, and any separator,
    // drive prefix or newline refuses the whole name.
    for (const char* bad :
         {"", ".", "..", "../x.html", "a/b.html", "a\\b.html", "/tmp/x.html", "C:x.html", "x\n.html"})
        EXPECT_FALSE(IsPlainPageName(QString::fromLatin1(bad))) << bad;
    for (const char* good : {"x.html", "..x.html", "a b.html", "x'\".html"})
        EXPECT_TRUE(IsPlainPageName(QString::fromLatin1(good))) << good;
    // A name of 260 characters is refused for its length alone.
    EXPECT_FALSE(IsPlainPageName(QString(260, 'a')));
}

TEST(HelpFiles, PerLanguageNamesAndTheGuide) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("WKP8RSG.htm"), "de");
    WriteFile(dir.filePath("WKP8RSG.html"), "de");
    WriteFile(dir.filePath("WKP8RSF.htm"), "fr");
    // For 1031 both a .htm and a .html file exist and the .html one is chosen; for 1036 only .htm
    // exists.
    EXPECT_EQ(FindHelpFile(dir.path(), 1031), dir.filePath("WKP8RSG.html"));
    EXPECT_EQ(FindHelpFile(dir.path(), 1036), dir.filePath("WKP8RSF.htm"));
    // Neither file written here matches the name used for 1033, so nothing is found, just as with
    // an empty folder.
    EXPECT_EQ(FindHelpFile(dir.path(), 1033), QString());
    EXPECT_EQ(FindHelpFile(QString(), 1036), QString());
    EXPECT_EQ(QString::fromLatin1(HelpLanguageFor(3082).troubleshootingFolder), "htm_es");
    EXPECT_EQ(QString::fromLatin1(HelpLanguageFor(1053).helpPrefix), "WKP8RSSV");
    EXPECT_EQ(QString::fromLatin1(HelpLanguageFor(1041).helpPrefix), "WKP8RSE") << "no Japanese help";
    EXPECT_EQ(CheckUsersGuide(dir.filePath("WKP8RSF.htm")), HelpWarning::None);
    EXPECT_EQ(CheckUsersGuide(dir.filePath("guide.pdf")), HelpWarning::GuideMissing);
    // The guide must be a file: an existing folder gives the same warning as a missing file.
    EXPECT_EQ(CheckUsersGuide(dir.path()), HelpWarning::GuideMissing) << "a folder";
}

} // namespace
} // namespace tavo::statuswindow
