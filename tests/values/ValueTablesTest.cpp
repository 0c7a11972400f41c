// The value tables: their content against the agreed vocabulary, and the lookups in both directions.
#include "QtPrinting.h"
#include "platform/strings/StringTables.h"
#include "toolbox/ui/values/ValueTable.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// "keyword=id;keyword=id;..." in table order; a keyword may itself hold "=", the id follows the last one.
struct ExpectedTable {
    // Streamed with each failure so the table at fault can be named.
    const char* name;
    ValueTable table;
    // Written in the form Describe produces, so one string compare checks keywords, ids and order
    // at once.
    const char* entries;
};

// The tests below walk this list to reach every table, so a change to a keyword, id or order in a
// table must be mirrored here.
const ExpectedTable catalogue[] = {
    {"PrinterTypeValues", PrinterTypeValues, "COLOR=7041;MONO=7042"},
    {"OnOffToneValues", OnOffToneValues, "OFF=7488;NORMAL=7489"},
    {"PanelTimeoutValues", PanelTimeoutValues, "T45SEC=7506;T1MIN=7507;T2MIN=7508;T3MIN=7509;T4MIN=7510"},
    {"DateFormatValues", DateFormatValues, "YMD=7481;MDY=7482;DMY=7483"},
    {"AmPmValues", AmPmValues, "AM=7822;PM=7823"},
    {"TimeFormatValues", TimeFormatValues, "12H=7484;24H=7485"},
    {"TimeZoneValues", TimeZoneValues,
     "-12:00=7448;-11:00=7449;-10:00=7450;-9:00=7451;-8:00=7452;-7:00=7453;-6:00=7454;-5:00=7455;"
     "-4:00=7456;-3:30=7457;-3:00=7458;-2:00=7459;-1:00=7460;0:00=7461;1:00=7462;2:00=7463;3:00=7464;"
     "3:30=7465;4:00=7466;4:30=7467;5:00=7468;5:30=7469;5:45=7470;6:00=7471;6:30=7472;7:00=7473;"
     "8:00=7474;9:00=7475;9:30=7476;10:00=7477;11:00=7478;12:00=7479;13:00=7480"},
    {"LengthUnitValues", LengthUnitValues, "MILLIMETER=7486;INCH=7487"},
    {"DefaultPaperValues", DefaultPaperValues, "A4=7722;LETTER=7716"},
    {"TwoSidedReportValues", TwoSidedReportValues, "OFF=7524;ON=7525"},
    {"IdPrintValues", IdPrintValues, "IDPRNOFF=7511;IDPRNUL=7512;IDPRNUR=7513;IDPRNLL=7514;IDPRNLR=7515"},
    {"BannerSheetValues", BannerSheetValues, "OFF=7516;START=7517;END=7518;STARTEND=7519"},
    {"BannerTrayValues", BannerTrayValues, "SMH=7715;TRAY1=7713;TRAY2=7714"},
    {"BannerTrayNoTray2Values", BannerTrayNoTray2Values, "SMH=7715;TRAY1=7713"},
    {"SubstituteTrayValues", SubstituteTrayValues, "OFF=7520;BIG1=7521;NEAR2=7522;SMH=7523"},
    {"EnableDisableValues", EnableDisableValues, "OFF=7751;ON=7752"},
    {"PanelLanguageValues", PanelLanguageValues,
     "ENGLISH=7543;FRENCH=7544;ITALIAN=7547;GERMAN=7545;SPANISH=7546;DANISH=7549;DUTCH=7548;"
     "NORWEGIAN=7550;SWEDISH=7551"},
    {"AutoOnOffValues", AutoOnOffValues, "AUTO=8051;ON=8049;OFF=8050"},
    {"OnOffValues", OnOffValues, "ON=8049;OFF=8050"},
    {"RamDiskSmallValues", RamDiskSmallValues, "OFF=7493;50=7494;100=7495"},
    {"RamDiskValues", RamDiskValues,
     "OFF=7493;50=7494;100=7495;150=7496;200=7497;250=7498;300=7499;350=7500;400=7501;450=7502;500=7503;"
     "550=7504;600=7505;650=7887;700=7888"},
    {"PaperDensityValues", PaperDensityValues, "LIGHT=7527;HEAVY=7526"},
    {"RegistrationStepValues", RegistrationStepValues,
     "0xF7=7818;0xF8=7817;0xF9=7816;0xFA=7815;0xFB=7814;0xFC=7813;0xFD=7812;0xFE=7811;0xFF=7810;"
     "0x00=7797;0x01=7798;0x02=7799;0x03=7800;0x04=7801;0x05=7802;0x06=7803;0x07=7804;0x08=7805;0x09=7806"},
    {"RegistrationDisplayValues", RegistrationDisplayValues,
     "0=7797;1=7798;2=7799;3=7800;4=7801;5=7802;6=7803;7=7804;8=7805;9=7806;-1=7810;-2=7811;-3=7812;"
     "-4=7813;-5=7814;-6=7815;-7=7816;-8=7817;-9=7818"},
    {"AltitudeValues", AltitudeValues, "0=7528;1=7529;2=7530;3=7531"},
    {"IpModeValues", IpModeValues, "AUTONET=7552;BOOTP=7554;RARP=7555;DHCP=7553;MANUAL=7556"},
    {"TrayModeValues", TrayModeValues, "OFF=7533;ON=7534"},
    {"MpfPaperSizeValues", MpfPaperSizeValues,
     "ANYSIZE=7731;A4=7722;A5=7723;JISB5=7724;LETTER=7716;FOLIO=7719;LEGAL=7717;EXECUTIVE=7720;"
     "COM10=7718;MONARCH=7721;DL=7726;C5=7725;UNIVERSAL=7729"},
    {"PaperTypeValues", PaperTypeValues,
     "NORMAL=7735;FINE=7736;THICK=7737;THICK2=7738;COAT2=7739;COAT3=7740;LABEL=7733;ENVELOPE=7741;"
     "RECYCLED=7742;LETTERHEAD=7743;PREPRINTED=7744;PREPUNCHED=7745;COLOR=7746;NORMALREV=7747;"
     "COLORREV=7750;HIGHQUALITYREV=7748;RECYCLEREV=7749"},
    {"TrayPaperTypeValues", TrayPaperTypeValues,
     "NORMAL=7735;FINE=7736;THICK=7737;THICK2=7738;COAT2=7739;COAT3=7740;RECYCLED=7742;LETTERHEAD=7743;"
     "PREPRINTED=7744;PREPUNCHED=7745;COLOR=7746;NORMALREV=7747;COLORREV=7750;HIGHQUALITYREV=7748;"
     "RECYCLEREV=7749"},
    {"TrayPaperSizeValues", TrayPaperSizeValues,
     "A4=7722;A5=7723;JISB5=7724;LETTER=7716;FOLIO=7719;LEGAL=7717;EXECUTIVE=7720;UNIVERSAL=7729"},
    {"AutoPaperSizeValues", AutoPaperSizeValues,
     "ANYSIZE=7731;AUTO=7730;A4=7722;A5=7723;JISB5=7724;LETTER=7716;FOLIO=7719;LEGAL=7717;EXECUTIVE=7720;"
     "COM10=7718;MONARCH=7721;DL=7726;C5=7725;UNIVERSAL=7729"},
    {"TrayPriorityValues", TrayPriorityValues,
     "PRIORITY1=SMH PRIORITY2=TRAY1 PRIORITY3=TRAY2 PRIORITY4=TRAYNOASSIGN=7535;"
     "PRIORITY1=SMH PRIORITY2=TRAY2 PRIORITY3=TRAY1 PRIORITY4=TRAYNOASSIGN=7536;"
     "PRIORITY1=TRAY1 PRIORITY2=SMH PRIORITY3=TRAY2 PRIORITY4=TRAYNOASSIGN=7537;"
     "PRIORITY1=TRAY1 PRIORITY2=TRAY2 PRIORITY3=SMH PRIORITY4=TRAYNOASSIGN=7538;"
     "PRIORITY1=TRAY2 PRIORITY2=SMH PRIORITY3=TRAY1 PRIORITY4=TRAYNOASSIGN=7539;"
     "PRIORITY1=TRAY2 PRIORITY2=TRAY1 PRIORITY3=SMH PRIORITY4=TRAYNOASSIGN=7540"},
    {"TrayPriorityNoTray2Values", TrayPriorityNoTray2Values,
     "PRIORITY1=SMH PRIORITY2=TRAY1 PRIORITY3=TRAYNOASSIGN=7541;"
     "PRIORITY1=TRAY1 PRIORITY2=SMH PRIORITY3=TRAYNOASSIGN=7542"},
    {"UsbColorValues", UsbColorValues, "AUTOCOLOR=7754;GRAYSCALE=7755"},
    {"UsbTrayValues", UsbTrayValues, "SMH=7715;TRAY1=7713;TRAY2=7714"},
    {"UsbDuplexValues", UsbDuplexValues, "SIMPLE=7598;DUPL=7602;DUPS=7603"},
    {"UsbCollateValues", UsbCollateValues, "ON=7558;OFF=7557"},
    {"UsbLayoutValues", UsbLayoutValues, "OFF=7796;N1=8058;N2=7624;N4=7625"},
    {"UsbImageQualityValues", UsbImageQualityValues, "AUTO=8053;SPEED=8054;QUALITY2=8055;STANDARD=8056"},
};

// Joins keyword and id with '=' and entries with ';'. A keyword holding '=' needs no escaping,
// since the id is whatever follows the last '='.
QString Describe(ValueTable table) {
    QStringList entries;
    for (const ValueEntry& entry : table)
        entries << entry.keyword.toString() + u'=' + QString::number(entry.textId);
    return entries.join(u';');
}


// A mismatch prints both strings in full with the table name, so a reordered or renumbered entry
// can be found.
TEST(ValueTables, EntriesIdsAndOrderAreTheAgreedOnes) {
    for (const ExpectedTable& expected : catalogue)
        EXPECT_EQ(Describe(expected.table), QString::fromUtf8(expected.entries)) << expected.name;
}

// Each id of each table must have a non-empty display text in every language of stringLanguages; a
// gap fails with table, id and language.
TEST(ValueTables, EveryEntryHasATextInEveryLanguage) {
    for (const StringLanguage& stringLanguage : stringLanguages) {
        const int language = stringLanguage.languageId;
        // ForLanguage takes a 16-bit id, hence the narrowing cast from the table's int.
        const ValueTexts texts = ValueTexts::ForLanguage(static_cast<quint16>(language));
        for (const ExpectedTable& expected : catalogue) {
            for (const ValueEntry& entry : expected.table)
                EXPECT_FALSE(texts.display(static_cast<int>(entry.textId)).isEmpty())
                    << expected.name << " id " << entry.textId << " language " << language;
        }
    }
}

// Each keyword shows a text that leads back to it; where a table shows one text twice the first entry wins.
TEST(ValueTables, TextToKeywordUndoesKeywordToTextInEveryLanguage) {
    for (const StringLanguage& stringLanguage : stringLanguages) {
        const int language = stringLanguage.languageId;
        const ValueTexts texts = ValueTexts::ForLanguage(static_cast<quint16>(language));
        for (const ExpectedTable& expected : catalogue) {
            for (const ValueEntry& entry : expected.table) {
                const QString keyword = entry.keyword.toString();
                // The keyword goes in lower case, so KeywordToText must match keywords without
                // regard to case.
                const QString shown = KeywordToText(expected.table, keyword.toLower(), texts);
                // Expected answer: the first entry in table order whose text equals the shown one
                // ignoring case. That is what TextToKeyword must return when two entries share a
                // text.
                const auto first =
                    std::find_if(expected.table.begin(), expected.table.end(), [&](const ValueEntry& other) {
                        return texts.display(static_cast<int>(other.textId))
                                   .compare(shown, Qt::CaseInsensitive) == 0;
                    });
                // The shown text goes back in lower case too, so the text lookup must also ignore
                // case.
                EXPECT_EQ(TextToKeyword(expected.table, shown.toLower(), texts), first->keyword.toString())
                    << expected.name << " " << keyword.toStdString() << " language " << language;
                // Shared texts pass in other languages, but in English every entry must show a
                // text of its own.
                if (language == englishLanguageId) {
                    EXPECT_EQ(first->keyword.toString(), entry.keyword.toString())
                        << expected.name << ": two entries show " << shown.toStdString();
                }
            }
        }
    }
}

// Each English time-zone text is built from its keyword: a plus sign unless it starts with a
// minus, and a zero before a one-digit hour. So -3:30 must read UTC -03:30 and 5:45 UTC +05:45,
// while 0:00 reads UTC 00:00 with no sign.
TEST(ValueTables, TimeZoneTextsSpellTheKeywordWithSignAndTwoDigitHours) {
    const ValueTexts english = ValueTexts::ForLanguage(englishLanguageId);
    for (const ValueEntry& entry : TimeZoneValues) {
        QString keyword = entry.keyword.toString();
        const QChar sign = keyword.startsWith(u'-') ? u'-' : u'+';
        if (sign == u'-')
            keyword.remove(0, 1);
        // A colon at index 1 means the hour has one digit.
        if (keyword.indexOf(u':') == 1)
            keyword.prepend(u'0');
        const QString expected =
            entry.keyword == u"0:00" ? QStringLiteral("UTC 00:00") : QStringLiteral("UTC ") + sign + keyword;
        EXPECT_EQ(english.display(static_cast<int>(entry.textId)), expected)
            << entry.keyword.toString().toStdString();
    }
}

TEST(ValueTables, LookupsInBothDirections) {
    const ValueTexts english = ValueTexts::ForLanguage(englishLanguageId);
    const ValueTexts german = ValueTexts::ForLanguage(1031);
    // An entry without its own keyword answers to its English text, whatever the display language.
    static constexpr ValueEntry englishKeyword[] = {{7795, u""}, {7796, u"OFF"}};
    struct Case {
        const char* what;
        ValueTable table;
        QString keyword;
        // Refers to english or german above, both of which outlive the cases array.
        const ValueTexts& texts;
        QString text;
    };
    // Besides lower-case keywords, the cases check that a keyword is not trimmed, that it may hold
    // several words and '=' signs, and that the language only changes the text shown.
    const Case cases[] = {
        {"keyword in lower case", TwoSidedReportValues, "on", english, "2 Sided"},
        {"unknown keyword", TwoSidedReportValues, "MAYBE", english, ""},
        {"keyword with blanks is not trimmed", TwoSidedReportValues, " ON", english, ""},
        {"keyword made of several words", TrayPriorityNoTray2Values,
         "priority1=tray1 priority2=smh priority3=traynoassign", english, "Tray1->MPF"},
        {"English text as keyword", englishKeyword, "ON", german, german.display(7795)},
        {"English text as keyword, English shown", englishKeyword, "on", english, "On"},
        {"display text in the chosen language", PanelTimeoutValues, "T1MIN", german, german.display(7507)},
    };
    // Every found text must also lead back to its keyword. Both sides are compared in upper case
    // because the cases give keywords in either case.
    for (const Case& c : cases) {
        EXPECT_EQ(KeywordToText(c.table, c.keyword, c.texts), c.text) << c.what;
        // An empty expected text marks an unknown keyword, which has no text to send back.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(TextToKeyword(c.table, c.text, c.texts).toUpper(), c.keyword.toUpper()) << c.what;
        }
    }
    // An empty keyword or text, or a text no entry shows, gives an empty result rather than some
    // entry's value.
    EXPECT_EQ(KeywordToText(PrinterTypeValues, QString(), english), QString());
    EXPECT_EQ(TextToKeyword(PrinterTypeValues, QString(), english), QString());
    EXPECT_EQ(TextToKeyword(PrinterTypeValues, QStringLiteral("Inkjet"), english), QString());
    // A text that is only in another language is not a display text here.
    EXPECT_EQ(TextToKeyword(PanelTimeoutValues, QStringLiteral("45 seconds"), german), QString());
}

} // namespace
} // namespace tavo::toolbox
