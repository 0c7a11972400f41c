// The telephone list: the newest file, the model's entries, the default for the user's locale, and files that
// must not be read.
#include "statuswindow/links/PhoneList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::statuswindow {
namespace {

// P7315ex appears in two Products, but the expected entries come only from the first one, in its
// ID order; Atlantis has no Phone, Germany has two, Canada's number is a placeholder text and
// Austria is not among the model's IDs.
const QByteArray sampleList = R"(<?xml version="1.0" encoding="UTF-8"?>
<PhoneBook>
  <ProductList>
    <Product><Name>Other 1</Name><ID>Germany</ID></Product>
    <Product><Name>P7315ex</Name><ID>United States</ID><ID>Germany</ID><ID>Atlantis</ID><ID>Canada</ID></Product>
    <Product><Name>P7315ex</Name><ID>France</ID></Product>
  </ProductList>
  <PhoneList>
    <Phone><ID>United States</ID><Number>1-800-555-0100</Number><Locale><LocaleID>0409</LocaleID></Locale></Phone>
    <Phone><ID>Germany</ID><Number>0800 555 0101</Number>
      <Locale><LocaleID>0407</LocaleID></Locale><Locale><LocaleID>0C07</LocaleID></Locale></Phone>
    <Phone><ID>Germany</ID><Number>second Germany loses</Number><Locale><LocaleID>0807</LocaleID></Locale></Phone>
    <Phone><ID>Canada</ID><Number>PLEASE CONTACT your local DISTRIBUTOR</Number><Locale><LocaleID>1009</LocaleID></Locale></Phone>
    <Phone><ID>France</ID><Number>0 800 555 0102</Number><Locale><LocaleID>040C</LocaleID></Locale></Phone>
    <Phone><ID>Austria</ID><Number>0800 555 0103</Number><Locale><LocaleID>0C07</LocaleID></Locale></Phone>
  </PhoneList>
</PhoneBook>)";

// Folds each entry into "name=number", with "*" on the default, so one comparison checks order,
// numbers and the default flag together.
std::vector<std::string> Names(const PhoneList& list) {
    std::vector<std::string> names;
    for (const PhoneEntry& entry : list.entries)
        names.push_back(entry.name.toStdString() + "=" + entry.number.toStdString() +
                        (entry.isDefault ? "*" : ""));
    return names;
}

TEST(PhoneList, EntriesOfTheModelWithTheDefaultForTheLocale) {
    struct Case {
        std::uint16_t locale;
        std::size_t defaultIndex;
        const char* why;
    };
    // For 0x040C, France belongs to another P7315ex Product, so 0409's country, entry 0, is the
    // default; 0x0807 only appears in Germany's second Phone, yet Germany keeps the first Phone's
    // number.
    const Case cases[] = {
        {0x0407, 1, "the user's own country"},
        {0x0C07, 1, "the first Phone naming a locale wins"},
        {0x0807, 1, "a later Phone of the same country does not replace the number"},
        {0x040C, 0, "France is not among the model's IDs: 0409's country"},
        {0x1009, 3, "Canada"},
        {0x0411, 0, "an unknown locale: 0409's country"},
    };
    for (const Case& c : cases) {
        const auto list = ParsePhoneList(sampleList, u"P7315ex", c.locale);
        ASSERT_TRUE(list) << c.why;
        EXPECT_EQ(list->defaultIndex, c.defaultIndex) << c.why;
        std::vector<std::string> expected = {"United States=1-800-555-0100", "Germany=0800 555 0101",
                                             "Atlantis=", "Canada=PLEASE CONTACT your local DISTRIBUTOR"};
        // Exactly one entry carries the mark, and it is the one at defaultIndex.
        expected[c.defaultIndex] += "*";
        EXPECT_EQ(Names(*list), expected) << c.why;
    }
}

TEST(PhoneList, FirstEntryWhenNeitherLocaleMatches) {
    QByteArray noUs = sampleList;
    // Without 0409 in any Phone and with 0x0411 unknown, neither the locale nor the fallback finds
    // a country, so entry 0 becomes the default.
    noUs.replace("<LocaleID>0409</LocaleID>", "<LocaleID>0000</LocaleID>");
    const auto list = ParsePhoneList(noUs, u"P7315ex", 0x0411);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->defaultIndex, 0u);
    EXPECT_TRUE(list->entries[0].isDefault);
}

TEST(PhoneList, DisplayTexts) {
    const auto text = [](int id) { return QStringLiteral("<%1>").arg(id); };
    // The number comes first and the country name follows from its text id, 4517 for Germany;
    // Atlantis has no id, so its raw name is shown after an empty number.
    EXPECT_EQ(PhoneEntryText({"Germany", "0800", false}, text), "0800 - <4517>");
    EXPECT_EQ(PhoneEntryText({"Atlantis", "", false}, text), " - Atlantis");
    // The placeholder number is matched without regard to case and replaced by texts 4500 and
    // 4501.
    EXPECT_EQ(PhoneEntryText({"Canada", "please contact YOUR local distributor", false}, text),
              "<4500> - <4501>");
    // "%1" and "%2" in the data stay literal, so the name and number are never used as a format
    // string.
    EXPECT_EQ(PhoneEntryText({"%1 %2", "%2", false}, text), "%2 - %1 %2");
    EXPECT_EQ(CountryNameId(u"Korea"), 4572);
    // Country names are matched with case: "korea" has no id and gives 0.
    EXPECT_EQ(CountryNameId(u"korea"), 0);
}

TEST(PhoneList, UnusableFilesGiveNoList) {
    // One level of nesting beyond MaxPhoneListDepth.
    const QByteArray deep = QByteArray("<a>").repeated(MaxPhoneListDepth + 1) +
                            QByteArray("</a>").repeated(MaxPhoneListDepth + 1);
    // The DTD entities here expand to only 80 characters, so any declared entity makes the file
    // unusable, not just a large expansion.
    const QByteArray laughs =
        R"(<?xml version="1.0"?><!DOCTYPE l [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]>
<PhoneBook><ProductList><Product><Name>P7315ex&b;</Name><ID>Germany</ID></Product></ProductList></PhoneBook>)";
    const QByteArray external = R"(<?xml version="1.0"?><!DOCTYPE l [<!ENTITY x SYSTEM "file:///etc/passwd">]>
<PhoneBook><Product><Name>&x;</Name><ID>Germany</ID></Product></PhoneBook>)";
    QByteArray huge = sampleList;
    // MaxPhoneListBytes of whitespace between elements keeps the XML valid but pushes the file
    // over the size limit.
    huge.insert(huge.indexOf("<PhoneList>"), QByteArray(MaxPhoneListBytes, ' '));
    struct Case {
        const char* what;
        QByteArray xml;
    };
    // One Phone without Number or Locale, a nameless Product before the model, or the model
    // without IDs each make the whole file unusable rather than skipping the bad element.
    const Case cases[] = {
        {"empty", ""},
        {"not XML", "Germany 0800"},
        {"cut short", sampleList.left(sampleList.size() / 2)},
        {"two roots", "<a/><b/>"},
        {"too deep", deep},
        {"internal entities", laughs},
        {"external entity", external},
        {"undeclared entity", "<PhoneBook><Product><Name>&x;</Name></Product></PhoneBook>"},
        {"larger than a list can be", huge},
        {"model not listed", QByteArray(sampleList).replace("P7315ex", "P9999")},
        {"a Phone without Number", QByteArray(sampleList).replace("<Number>0 800 555 0102</Number>", "")},
        {"a Phone without Locale",
         QByteArray(sampleList).replace("<Locale><LocaleID>1009</LocaleID></Locale>", "")},
        {"a Product without Name before the model",
         QByteArray(sampleList).replace("<Name>Other 1</Name>", "")},
        {"the model without ID",
         QByteArray(sampleList)
             .replace("<ID>United States</ID><ID>Germany</ID><ID>Atlantis</ID><ID>Canada</ID>", "")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ParsePhoneList(c.xml, u"P7315ex", 0x0409)) << c.what;
}

TEST(PhoneList, TheNewestMatchingFileIsRead) {
    QTemporaryDir dir;
    // Each file gets a modification time ageSeconds in the past; an ASSERT here returns only from
    // the lambda.
    const auto write = [&dir](const char* name, const QByteArray& content, int ageSeconds) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                         QFileDevice::FileModificationTime);
    };
    write("tavo_printers_kvnx_phonelist_old.xml", QByteArray(sampleList).replace("1-800-555-0100", "old"),
          3600);
    write("tavo_printers_kvnx_phonelist_new.xml", sampleList, 60);
    // The .txt file and other_phonelist.xml are newer than the chosen file but do not match its
    // name pattern, so only the two matching .xml files compete, and the newer one, 60 s old, wins
    // over the one 3600 s old.
    write("tavo_printers_kvnx_phonelist.txt", "<newer but not xml/>", 0);
    write("other_phonelist.xml", "<newer but another name/>", 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("tavo_printers_kvnx_phonelist_dir.xml")) << "a folder is never read";

    EXPECT_EQ(NewestPhoneListFile(dir.path()), dir.filePath("tavo_printers_kvnx_phonelist_new.xml"));
    const auto list = LoadPhoneList(dir.path(), u"P7315ex", 0x0409);
    ASSERT_TRUE(list);
    // The number is the unchanged one, not "old", so the list is read from the newest file.
    EXPECT_EQ(list->entries[0].number, "1-800-555-0100");
    EXPECT_FALSE(LoadPhoneList(dir.path(), u"", 0x0409)) << "no model, no list";
    EXPECT_FALSE(LoadPhoneList(dir.filePath("none"), u"P7315ex", 0x0409));
}

} // namespace
} // namespace tavo::statuswindow
