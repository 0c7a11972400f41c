// The help content shipped beside the library works with the readers: every definition entry opens an English
// page, every language has its start page, the sample telephone list gives the model's numbers.
#include "statuswindow/links/HelpLocations.h"
#include "statuswindow/links/PhoneList.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tavo::statuswindow {
namespace {

// Every test here reads the shipped files from the source tree named by TAVO_SOURCE_DIR, so that
// variable must be set when the tests run.
QString HelpFolder() {
    return qEnvironmentVariable("TAVO_SOURCE_DIR") + "/statuswindow/res/help";
}

TEST(ShippedHelp, EveryDefinitionEntryOpensAnEnglishPage) {
    const QString definition = TroubleshootingDefinitionFile(HelpFolder());
    QFile ini(definition);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << definition.toStdString();
    int pages = 0;
    for (const QByteArray& line : ini.readAll().split('\n')) {
        // An entry is a line with '=' whose trimmed start has seven characters and a '-' at index
        // 3. "077-300=..." gives the code "077-300", while section headers and shorter keys are
        // skipped.
        const QByteArray code = line.trimmed().left(7);
        if (line.contains('=') && code.size() == 7 && code[3] == '-') {
            // Each code is looked up in the 1033 folder against the same definition file, so any
            // entry whose page is missing there fails and reports its code.
            const TroubleshootingPage page = FindTroubleshootingPage(
                TroubleshootingFolder(HelpFolder(), 1033), definition, QString::fromLatin1(code));
            EXPECT_EQ(page.warning, HelpWarning::None) << code.toStdString();
            ++pages;
        }
    }
    // The count makes sure the parse matched entries at all. With none found, the loop would check
    // nothing and still pass.
    EXPECT_GT(pages, 100);
}

TEST(ShippedHelp, EveryLanguageHasItsStartPageAndCommonErrors) {
    for (std::uint16_t lcid : {1033, 1036, 1040, 1031, 3082, 1030, 1043, 1044, 1053}) {
        EXPECT_FALSE(FindHelpFile(HelpFolder(), lcid).isEmpty()) << lcid;
        const QDir pages(TroubleshootingFolder(HelpFolder(), lcid));
        EXPECT_GE(pages.entryList({"*.html"}, QDir::Files).size(), 10) << lcid;
    }
    EXPECT_EQ(CheckUsersGuide(HelpFolder() + "/guide/users-guide.html"), HelpWarning::None);
}

TEST(ShippedHelp, PagesALanguageLacksComeInEnglish) {
    struct Case {
        std::uint16_t lcid;
        const char* code;
        const char* folder;
    };
    // A page in the language's own folder wins, as with 1031, 077-300 and htm_de. A page the
    // language lacks comes from htm_en. The same holds for 1041, which is not among the languages
    // checked above.
    const Case cases[] = {{1031, "077-300", "htm_de"},
                          {1031, "016-316", "htm_en"},
                          {1053, "050-111", "htm_sv"},
                          {1041, "050-111", "htm_en"},
                          {1033, "077-300", "htm_en"}};
    for (const Case& c : cases) {
        const TroubleshootingPage page =
            FindTroubleshootingPageForLanguage(HelpFolder(), c.lcid, QString::fromLatin1(c.code));
        EXPECT_EQ(page.warning, HelpWarning::None) << c.lcid << " " << c.code;
        // Slashes on both sides keep htm_en from matching inside a longer folder name.
        EXPECT_TRUE(page.path.contains(QStringLiteral("/%1/").arg(QString::fromLatin1(c.folder))))
            << page.path.toStdString();
    }
    // A code that no folder has reports TroubleshootingMissing instead of falling back to a path.
    EXPECT_EQ(FindTroubleshootingPageForLanguage(HelpFolder(), 1031, u"999-999").warning,
              HelpWarning::TroubleshootingMissing);
}

TEST(ShippedHelp, SampleTelephoneList) {
    const auto list = LoadPhoneList(HelpFolder(), u"P7315ex", 0x0807);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->entries.size(), 14u);
    EXPECT_EQ(list->entries[list->defaultIndex].name, "Switzerland");
    // The callback turns DistributorTextId into fixed text and any other id into its number. The
    // expected string therefore shows which text PhoneEntryText fetched for the default entry, and
    // that it joins the parts with " - ".
    const auto text = [](int id) {
        return id == DistributorTextId ? QStringLiteral("Tavo distributor") : QString::number(id);
    };
    EXPECT_EQ(PhoneEntryText(list->entries[list->defaultIndex], text), "Tavo distributor - 4527");
}

} // namespace
} // namespace tavo::statuswindow
