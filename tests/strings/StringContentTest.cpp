/*
 * Checks the string resources of two deliverables, toolbox and statuswindow, each identified by a
 * resource prefix and its own inclusive id ranges. The parameterised suite runs once per
 * deliverable: every language file must parse without errors, English ids must fall inside the
 * owned ranges, and every translation must match English in ids, placeholder sequence and
 * accelerator count. Two helpers extract placeholders and count accelerators and are tested
 * directly, and a last test compares selected English texts exactly through the find functions.
 */
#include "platform/strings/StringTables.h"
#include "statuswindow/res/StatusWindowStrings.h"
#include "toolbox/res/ToolboxStrings.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

namespace tavo {
namespace {

// Both ends are inclusive, so {7000, 8058} accepts 7000 and 8058 themselves.
struct IdRange {
    int first;
    int last;
};

struct Deliverable {
    const char* name;
    QStringView prefix;
    std::vector<IdRange> ranges;
};

// gtest calls this to print the parameter, so failure messages show the deliverable name instead
// of a dump of the struct's bytes.
void PrintTo(const Deliverable& deliverable, std::ostream* out) {
    *out << deliverable.name;
}

const Deliverable deliverables[] = {
    {"toolbox", toolboxStringsPrefix, {{7000, 8058}, {8100, 8199}}},
    {"statuswindow", statusWindowStringsPrefix, {{1001, 2999}, {4001, 4217}, {4500, 4572}, {5100, 5199}}},
};

class StringContent : public ::testing::TestWithParam<Deliverable> {
protected:
    // The string tables must be registered before any StringTables::table lookup in the tests
    // below, or those lookups would find no table.
    static void SetUpTestSuite() {
        initToolboxStrings();
        initStatusWindowStrings();
    }

    // The file path is prefix/fileStem.txt. The open is an EXPECT rather than an ASSERT, so a
    // missing file is recorded and parsing still runs on whatever readAll returns.
    static StringTable parseResource(QStringView prefix, const StringLanguage& language,
                                     QList<StringTableError>* errors) {
        QFile file(prefix.toString() + QLatin1Char('/') + QLatin1String(language.fileStem) +
                   QLatin1String(".txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        return StringTable::parse(file.readAll(), errors);
    }
};

// printf conversions and Qt's %1..%99, in the order they appear; "%%" is a literal percent sign.
QStringList placeholders(const QString& text) {
    // The printf branch is tried first and Qt's %N second. For "%02d", 0 is a flag, 2 a width and
    // d the conversion. For "%1 ", the printf branch fails at the space and the pattern backtracks
    // to match %1. A "%%" is returned as a placeholder of its own, so a dropped literal percent
    // also shows up as a mismatch.
    static const QRegularExpression pattern(
        QStringLiteral(R"(%(?:%|[-+ #0]*\d*(?:\.\d+)?(?:ll|l|h|I64)?[sSdiuxXcfeEgGp]|\d{1,2}))"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        found << it.next().captured();
    }
    return found;
}

// '&' before a character marks a keyboard accelerator; "&&" is a literal ampersand, and "& " (as in
// "Front & Back") shows as an ampersand in the combo boxes that use it.
int acceleratorCount(const QString& text) {
    int count = 0;
    // Stopping at size minus one means a trailing '&' with nothing after it is never counted.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            continue;
        }
        // Skipping the second '&' keeps it from starting a new accelerator. In "Tom && Jerry &Go"
        // the pair at index 4 is skipped and only the '&' before G counts, which gives 1.
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
        } else if (!text[i + 1].isSpace()) {
            ++count;
        }
    }
    return count;
}

// Each parse error is reported separately with its file and line, and the loop goes on through the
// remaining languages.
TEST_P(StringContent, EveryLanguageFileParsesWithoutErrors) {
    for (const StringLanguage& language : stringLanguages) {
        QList<StringTableError> errors;
        parseResource(GetParam().prefix, language, &errors);
        for (const StringTableError& error : errors) {
            ADD_FAILURE() << GetParam().name << "/" << language.fileStem << ".txt:" << error.line << ": "
                          << error.message.toStdString();
        }
    }
}

// Every id lies in the ranges its deliverable owns; a stray id is a typo in a table.
TEST_P(StringContent, EnglishIdsLieInTheDeliverablesRanges) {
    const auto english = StringTables::table(GetParam().prefix, englishLanguageId);
    ASSERT_NE(english, nullptr);
    // A lower bound on the table size keeps a nearly empty table from passing the range check
    // below without testing anything.
    EXPECT_GT(english->size(), 400);
    for (const int id : english->ids()) {
        bool inRange = false;
        for (const IdRange& range : GetParam().ranges) {
            // An id only has to fall inside one of the deliverable's ranges to pass.
            inRange = inRange || (id >= range.first && id <= range.last);
        }
        EXPECT_TRUE(inRange) << GetParam().name << " id " << id;
    }
}

// Every language must have every English id, no other id, and per id the same placeholders in the same order
// and the same number of accelerators: a missing text would show as empty, a lost %s would shift arguments.
TEST_P(StringContent, EveryLanguageMatchesEnglishIdsPlaceholdersAndAccelerators) {
    const auto english = StringTables::table(GetParam().prefix, englishLanguageId);
    ASSERT_NE(english, nullptr);
    for (const StringLanguage& language : stringLanguages) {
        const auto translated = StringTables::table(GetParam().prefix, language.languageId);
        ASSERT_NE(translated, nullptr) << language.fileStem;
        const std::string where = std::string(GetParam().name) + "/" + language.fileStem;
        // The id lists are compared as a whole, so a missing id and an extra id both fail here,
        // before the per-id comparison.
        EXPECT_EQ(translated->ids(), english->ids()) << where << ": not the same ids as English";
        for (const int id : english->ids()) {
            const QString source = english->text(id);
            const QString text = translated->text(id);
            // The placeholder lists are compared in order, so swapping %s and %d in a translation
            // fails even though both are present.
            EXPECT_EQ(placeholders(text), placeholders(source)) << where << " id " << id;
            EXPECT_EQ(acceleratorCount(text), acceleratorCount(source))
                << where << " id " << id << ": " << text.toStdString();
        }
    }
}

// The generator names each instance after its deliverable, so the test names end in /toolbox or
// /statuswindow.
INSTANTIATE_TEST_SUITE_P(Deliverables, StringContent, ::testing::ValuesIn(deliverables),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(StringContentHelpers, PlaceholdersAndAcceleratorsAreRecognised) {
    EXPECT_EQ(placeholders(QStringLiteral("Are you sure you want to exit %s?")), QStringList{"%s"});
    EXPECT_EQ(placeholders(QStringLiteral("%s - %d%% %1 %02d %ls")),
              (QStringList{"%s", "%d", "%%", "%1", "%02d", "%ls"}));
    EXPECT_EQ(acceleratorCount(QStringLiteral("&Apply New Settings")), 1);
    EXPECT_EQ(acceleratorCount(QStringLiteral("Front & Back")), 0);
    EXPECT_EQ(acceleratorCount(QStringLiteral("Tom && Jerry &Go")), 1);
}

struct EnglishText {
    bool toolbox;
    int id;
    const char16_t* text;
};

TEST(StringContentEnglish, SpotChecksAreExact) {
    // This test is not part of the fixture, so it registers the tables itself.
    initToolboxStrings();
    initStatusWindowStrings();
    const EnglishText texts[] = {
        {true, 7824, u"Tool Box"},
        {true, 7830, u"Communication to printer failed."},
        {true, 7860, u"There is no file necessary to start. "},
        {true, 7852, u"Restart printer for new settings to take effect.\rDo you want to restart printer?"},
        {true, 7835, u"Are you sure you want to exit %s?"},
        {true, 7445, u"&Apply New Settings"},
        {true, 7793, u"--"},
        {true, 7719, u"Folio (8.5x13\") "},
        {true, 7144, u"Tray 1 Custom Size \u2013 Y"},
        {false, 1001, u"Printer Status for %s"},
        {false, 1701,
         u"The User's Guide is not installed.\rTo use this function, please install the User's Guide."},
        {false, 2025,
         u"Confirm that the power supply of the printer is switched off, the Front Cover and Right Side "
         u"Cover are open, and the Transfer Belt Unit is correctly installed. \rThen, switch on the "
         u"printer.    "},
        {false, 4005, u"Folio (8.5x13\") "},
        {false, 4500, u"Tavo distributor"},
        {false, 4572, u"Korea"},
    };
    for (const EnglishText& expected : texts) {
        // The flag picks which deliverable's lookup is used. The ASSERT stops at the first id with
        // no text, because there is nothing to compare against.
        const std::optional<QString> text = expected.toolbox
                                                ? findToolboxText(englishLanguageId, expected.id)
                                                : findStatusWindowText(englishLanguageId, expected.id);
        ASSERT_TRUE(text.has_value()) << expected.id;
        EXPECT_EQ(*text, QString::fromUtf16(expected.text)) << expected.id;
    }
}

} // namespace
} // namespace tavo
