/*
 * Tests the Tool Box language choice and its parts. ChooseLanguage runs against a registry kept in
 * a temporary INI file, with a printer key and its parent key each set up as absent, present
 * without LangID, holding a DWORD or holding a string. WindowsLanguageId is checked against a list
 * of locales. ResourceLanguage is checked for strict text lookup, buffer capacity and known dialog
 * templates, both with injected tables and with its compiled-in defaults.
 */
#include "QtPrinting.h"
#include "platform/registry/Registry.h"
#include "support/NoSettings.h"
#include "toolbox/app/LanguageChoice.h"
#include "toolbox/app/RegistryLanguageSettings.h"
#include "toolbox/app/ResourceLanguage.h"
#include "toolbox/app/SystemLanguage.h"
#include "toolbox/ui/shell/AppConstants.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <variant>

namespace tavo::toolbox {
namespace {

using platform::Registry;
using platform::RegistryHive;

// What a registry key holds for the test: nothing at all, a key without "LangID", a DWORD, or a string.
struct NoKey {};
struct KeyWithoutValue {};
using Setting = std::variant<NoKey, KeyWithoutValue, quint32, QString>;

// One row of the parameterised test: the two registry settings, the system language passed in, and
// the expected result.
struct LanguageCase {
    const char* name;
    Setting printerKey;
    Setting parentKey;
    quint16 systemLanguage;
    quint16 expected;
};

// Keeps the generated test names readable.
void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.name;
}

// NoKey writes nothing, so the key is not created; KeyWithoutValue writes an unrelated DWORD, so
// the key exists without the language value.
void Write(Registry& registry, const QString& key, const Setting& setting) {
    if (std::holds_alternative<KeyWithoutValue>(setting)) {
        ASSERT_TRUE(registry.WriteDword(key, QStringLiteral("Other"), 1));
    } else if (const auto* dword = std::get_if<quint32>(&setting)) {
        ASSERT_TRUE(registry.WriteDword(key, LanguageValueName, *dword));
    } else if (const auto* text = std::get_if<QString>(&setting)) {
        ASSERT_TRUE(registry.WriteString(key, LanguageValueName, *text));
    }
}

class LanguageChoiceTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoiceTest, ChoosesFromRegistryThenSystem) {
    const LanguageCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The registry lives in an INI file in the temporary folder, so each case starts from an empty
    // store of its own.
    Registry registry(RegistryHive::LocalMachine, folder.filePath(QStringLiteral("HKLM.ini")));
    // The parent key always exists in practice, since the printer key lies below it; give it a value of its
    // own.
    ASSERT_TRUE(registry.WriteDword(QStringLiteral("SOFTWARE\\Tavo"), QStringLiteral("Marker"), 1));
    Write(registry, StatusMonitorKey, c.parentKey);
    Write(registry, PrinterSettingsKey(DriverName), c.printerKey);

    // The system language is passed in, so the result does not depend on the machine's locale.
    EXPECT_EQ(ChooseLanguage(c.systemLanguage, RegistryLanguageSettings(registry), DriverName), c.expected);
}

// The cases give the rules. Only the printer key's low 16 bits count: 0x0001040C gives 0x040C,
// that is 1036. A 0 or unsupported id there skips the parent for the system language, while a
// missing value or a string defers to the parent. A missing printer key skips the parent, an
// unsupported parent gives the system language, and an unsupported system language gives 1033.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoiceTest,
    ::testing::Values(
        LanguageCase{"NoValueGivesSupportedSystemLanguage", NoKey{}, NoKey{}, 1036, 1036},
        LanguageCase{"NoValueAndUnsupportedSystemGivesEnglish", NoKey{}, NoKey{}, 2057, 1033},
        LanguageCase{"PrinterValueWinsOverSystem", quint32{1036}, quint32{1040}, 1031, 1036},
        LanguageCase{"OnlyLow16BitsCount", quint32{0x0001040Cu}, NoKey{}, 1031, 1036},
        LanguageCase{"PrinterZeroGivesSystemNotParent", quint32{0}, quint32{1040}, 1031, 1031},
        LanguageCase{"PrinterUnsupportedGivesSystemNotParent", quint32{2057}, quint32{1040}, 1053, 1053},
        LanguageCase{"PrinterUnsupportedAndSystemUnsupportedGivesEnglish", quint32{2057}, quint32{1040}, 3084,
                     1033},
        LanguageCase{"PrinterKeyWithoutValueAsksParent", KeyWithoutValue{}, quint32{1040}, 1031, 1040},
        LanguageCase{"PrinterValueOfWrongTypeAsksParent", QString("1036"), quint32{1044}, 1031, 1044},
        LanguageCase{"ParentUnsupportedGivesSystem", KeyWithoutValue{}, quint32{1041}, 1030, 1030},
        LanguageCase{"MissingPrinterKeyDoesNotAskParent", NoKey{}, quint32{1040}, 1031, 1031}),
    [](const ::testing::TestParamInfo<LanguageCase>& caseInfo) { return std::string(caseInfo.param.name); });

struct LocaleCase {
    const char* locale;
    quint16 expected;
};

// The C locale maps to 1033 and a locale outside the table to 0; each other row pairs a locale
// name with the id the function must give.
TEST(SystemLanguageTest, MapsLocalesToWindowsLanguageIds) {
    const LocaleCase cases[] = {
        {"en_US", 1033},
        {"fr_FR", 1036},
        {"it_IT", 1040},
        {"de_DE", 1031},
        {"es_ES", 3082},
        {"da_DK", 1030},
        {"nl_NL", 1043},
        {"nb_NO", 1044},
        {"sv_SE", 1053},
        {"C", 1033},
        // Other countries of the nine languages keep their own ids, which the Tool Box does not carry.
        {"fr_CA", 3084},
        {"en_GB", 2057},
        {"de_AT", 3079},
        {"nn_NO", 2068},
        {"ja_JP", 0},
    };
    for (const LocaleCase& c : cases) {
        // The QLocale is built from the name, so the result does not depend on the machine's
        // locale.
        EXPECT_EQ(WindowsLanguageId(QLocale(QString::fromLatin1(c.locale))), c.expected) << c.locale;
    }
}

using testing_support::NoSettings;

TEST(ResourceLanguageTest, LoadTextHasNoFallbackAndRespectsCapacity) {
    // A lookup that knows one English text, to show whether a ResourceLanguage looks beyond its
    // own language.
    const TextLookup englishOnly = [](quint16 language, int id) -> std::optional<QString> {
        if (language == 1033 && id == 7824) {
            return QStringLiteral("Tool Box");
        }
        return std::nullopt;
    };
    // The dialog catalogue holds only 101, so only that template loads.
    const ResourceLanguage french(1036, NoSettings(), englishOnly, DialogCatalogue({101}));
    EXPECT_EQ(french.Language(), 1036);
    EXPECT_TRUE(french.LoadText(7824).isEmpty()) << "no fall-back to English";
    // The third argument overrides the object's language for one lookup.
    EXPECT_EQ(french.LoadText(7824, ResourceLanguage::DefaultCapacity, 1033), QStringLiteral("Tool Box"));
    // Eight characters need room for nine with the terminating NUL.
    EXPECT_TRUE(french.LoadText(7824, 8, 1033).isEmpty());
    EXPECT_EQ(french.LoadText(7824, 9, 1033), QStringLiteral("Tool Box"));
    EXPECT_TRUE(french.LoadText(7825, ResourceLanguage::DefaultCapacity, 1033).isEmpty());

    EXPECT_TRUE(french.LoadDialogTemplate(101));
    EXPECT_FALSE(french.LoadDialogTemplate(131));
}

TEST(ResourceLanguageTest, DefaultLoadsTheCompiledInTablesAndKnowsTheStartWindows) {
    QTemporaryDir emptyRegistry;
    ASSERT_TRUE(emptyRegistry.isValid());
    // The variable is set only while the object is built and points at an empty folder, so no
    // stored language setting applies.
    qputenv("TAVO_REGISTRY_ROOT", emptyRegistry.path().toLocal8Bit());
    const ResourceLanguage language;
    qunsetenv("TAVO_REGISTRY_ROOT");
    const int capacity = ResourceLanguage::DefaultCapacity;
    // 1033 is passed explicitly, so the check holds whatever language the default object chose.
    EXPECT_EQ(language.LoadText(TextId::ToolBox, capacity, 1033), QStringLiteral("Tool Box"));
    EXPECT_EQ(language.LoadText(TextId::CannotStart, capacity, 1033),
              QStringLiteral("It is not possible to start."));
    EXPECT_TRUE(language.LoadDialogTemplate(DialogId::MainWindow));
    EXPECT_TRUE(language.LoadDialogTemplate(DialogId::SelectPrinter));
}

} // namespace
} // namespace tavo::toolbox
