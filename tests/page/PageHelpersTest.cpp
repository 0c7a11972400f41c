// The control setters, readers and command builders pages use, on the test page's controls.
#include "toolbox/ui/page/PageHelpers.h"

#include "PageTestSupport.h"
#include "platform/ui/OwnerDrawWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace tavo::toolbox::testing {
namespace {

// Each test starts on a shown page and keeps a copy of the context's value texts. The helpers
// whose names end in Id use these texts to turn text ids into strings.
class Helpers : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        ShowPage(300);
        texts = context->resources.Values();
    }
    const ui::ControlMap& Controls() const { return page->Controls(); }
    QComboBox* Combo() const { return Controls().Get<QComboBox>(TestControl::Language); }
    ValueTexts texts;
};

TEST_F(Helpers, ComboChoicesAreSelectedByKeywordTextOrFallback) {
    ASSERT_EQ(Combo()->count(), 9);
    // Each item carries its keyword as item data, so selection by keyword searches the data, not
    // the shown text.
    EXPECT_EQ(Combo()->itemData(2).toString(), "ITALIAN") << "the keyword travels with the item";
    struct Case {
        const char* what;
        QString keyword;
        QString fallback;
        bool byText;
        bool selected;
        QString shown;
    };
    // The cases run in order on one combo. Keywords match the item data in any case, and an
    // unknown or empty keyword falls back to the fallback text. With byText set, the shown text is
    // searched, so FRENCH finds nothing. When nothing matches, the call returns false and leaves
    // the combo with no selection.
    const Case cases[] = {
        {"keyword", "GERMAN", "English", false, true, "German"},
        {"keyword in another case", "swedish", "English", false, true, "Swedish"},
        {"unknown keyword: fallback", "KLINGON", "Danish", false, true, "Danish"},
        {"empty keyword: fallback", "", "Dutch", false, true, "Dutch"},
        {"by text", "Norwegian", "English", true, true, "Norwegian"},
        {"a keyword is not a text", "FRENCH", "", true, false, ""},
        {"neither found", "KLINGON", "Klingon", false, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectComboByKeyword(Controls(), TestControl::Language, c.keyword, c.fallback, c.byText),
                  c.selected)
            << c.what;
        EXPECT_EQ(Combo()->currentText(), c.shown) << c.what;
    }
    // An empty keyword falls back to the text of id 7546, which the value texts give as Spanish.
    EXPECT_TRUE(SelectComboByKeywordId(Controls(), TestControl::Language, "", 7546, texts));
    EXPECT_EQ(Combo()->currentText(), "Spanish");
    // The call fails both for a control that is not a combo and for an id with no control.
    EXPECT_FALSE(SelectComboByKeyword(Controls(), TestControl::Asset, "GERMAN", "English")) << "not a combo";
    EXPECT_FALSE(SelectComboByKeyword(Controls(), 4711, "GERMAN", "English"));
}

TEST_F(Helpers, SettersShowValuesOrTheirFallbacks) {
    auto* tag = Controls().Get<QLabel>(TestControl::ServiceTag);
    // An empty value shows the NoValue text, "--", as its fallback. With fallback id -1, the line
    // edit is left empty and the call still returns true.
    EXPECT_TRUE(SetTextOrFallbackId(Controls(), TestControl::ServiceTag, "", ValueTextId::NoValue, texts));
    EXPECT_EQ(tag->text(), "--");
    EXPECT_TRUE(SetTextOrFallback(Controls(), TestControl::ServiceTag, "7PX3K2Q", "--"));
    EXPECT_EQ(tag->text(), "7PX3K2Q");
    EXPECT_TRUE(SetTextOrFallbackId(Controls(), TestControl::Asset, "", -1, texts));
    EXPECT_EQ(Controls().Get<QLineEdit>(TestControl::Asset)->text(), "");
    EXPECT_FALSE(SetTextOrFallback(Controls(), 4711, "x", "y"));

    struct Check {
        QString value;
        bool byDefault;
        bool checked;
    };
    // ON is matched in any case, and an empty value takes byDefault. Any other value unchecks the
    // box, even MAYBE with byDefault set.
    const Check checks[] = {{"ON", false, true}, {"on", false, true}, {"OFF", true, false},
                            {"", true, true},    {"", false, false},  {"MAYBE", true, false}};
    for (const Check& c : checks) {
        EXPECT_TRUE(SetCheckFromValue(Controls(), TestControl::Http, c.value, c.byDefault));
        EXPECT_EQ(Controls().Get<QCheckBox>(TestControl::Http)->isChecked(), c.checked)
            << c.value.toStdString();
    }

    struct Address {
        QString hex;
        bool ok;
        QString shown;
    };
    // The hex string is four address bytes, so c0, a8, 01 and 64 become 192, 168, 1 and 100. Empty
    // input shows the fallback and returns true. A non-hex digit, or ten digits instead of eight,
    // returns false and also shows the fallback.
    const Address addresses[] = {{"c0a80164", true, "192.168.1.100"},
                                 {"", true, "0.0.0.0"},
                                 {"zz000001", false, "0.0.0.0"},
                                 {"c0a8016400", false, "0.0.0.0"}};
    for (const Address& a : addresses) {
        EXPECT_EQ(SetAddressControl(Controls(), TestControl::Address, a.hex, "0.0.0.0"), a.ok)
            << a.hex.toStdString();
        EXPECT_EQ(AddressControlText(Controls(), TestControl::Address), a.shown) << a.hex.toStdString();
    }
    // An address with an empty part reads back as an empty string, not as a partial address.
    Controls().Get<ui::IpAddressEdit>(TestControl::Address)->SetAddress("10.0..1");
    EXPECT_EQ(AddressControlText(Controls(), TestControl::Address), "") << "a part left empty";

    // Each pair holds the text id of a combo entry and the text id of the other control's text;
    // 7751 is the "Disable" text. With the Http button still showing its starting text, no pair
    // matches and the result is -1. After it shows "disable", pair 1 matches even though the case
    // differs. A missing control gives -2.
    const TextPair pairs[] = {{7543, 7752}, {7546, 7751}};
    Combo()->setCurrentIndex(Combo()->findText("Spanish"));
    EXPECT_EQ(FindTextPair(Controls(), TestControl::Language, TestControl::Http, pairs, texts), -1);
    ui::SetControlText(Controls().Find(TestControl::Http), "disable");
    EXPECT_EQ(FindTextPair(Controls(), TestControl::Language, TestControl::Http, pairs, texts), 1);
    EXPECT_EQ(FindTextPair(Controls(), TestControl::Language, 4711, pairs, texts), -2);
}

// Every builder: the value as read sends nothing; a changed value sends its command once the control shows
// it; a missing control or an unreadable value sends nothing and leaves the remembered value alone.
TEST_F(Helpers, CommandBuildersSendOnlyChangedReadableValues) {
    auto* edit = Controls().Get<QLineEdit>(TestControl::Asset);
    auto* check = Controls().Get<QCheckBox>(TestControl::Http);
    auto* address = Controls().Get<ui::IpAddressEdit>(TestControl::Address);
    struct Case {
        const char* what;
        std::function<void()> show;
        std::function<QString(SettingState&)> build;
        QString remembered;
        QString command; // empty: nothing is sent
    };
    // remembered is the value as last read. The combo compares keywords in any case, so french
    // against FRENCH sends nothing, but the edit compares exactly, so a1 against A1 is sent. Text
    // with a line break is refused. "00001010" goes out as 10, and a digit 2 is not binary.
    // Addresses go out as eight lowercase hex digits but match the remembered value in any case.
    // Loopback, and a mask whose ones are not contiguous, send nothing.
    const Case cases[] = {
        {"combo as read", [&] { SelectComboByKeyword(Controls(), TestControl::Language, "FRENCH", ""); },
         [&](SettingState& s) { return BuildFromValueCombo(Controls(), TestControl::Language, u"L=%s", s); },
         "french", ""},
        {"combo changed", [&] { SelectComboByKeyword(Controls(), TestControl::Language, "DUTCH", ""); },
         [&](SettingState& s) { return BuildFromValueCombo(Controls(), TestControl::Language, u"L=%s", s); },
         "FRENCH", "L=DUTCH"},
        {"combo without selection", [&] { Combo()->setCurrentIndex(-1); },
         [&](SettingState& s) { return BuildFromValueCombo(Controls(), TestControl::Language, u"L=%s", s); },
         "FRENCH", ""},
        {"edit as read", [&] { edit->setText("A1"); },
         [&](SettingState& s) { return BuildFromEdit(Controls(), TestControl::Asset, u"A=%s", s); }, "A1",
         ""},
        {"edit differs only in case", [&] { edit->setText("a1"); },
         [&](SettingState& s) { return BuildFromEdit(Controls(), TestControl::Asset, u"A=%s", s); }, "A1",
         "A=a1"},
        {"edit with a line break", [&] { edit->setText("A1\r\n@PJL DEFAULT X=1"); },
         [&](SettingState& s) { return BuildFromEdit(Controls(), TestControl::Asset, u"A=%s", s); }, "A1",
         ""},
        {"length in millimetres", [&] { edit->setText("254"); },
         [&](SettingState& s) {
             // With factor 1, 254 converts to 60000, which differs from the remembered 59999, so
             // the command is sent.
             return BuildFromEditConverted(Controls(), TestControl::Asset, 1, u"W=%s", s);
         },
         "59999", "W=60000"},
        {"length unreadable", [&] { edit->setText("25x"); },
         [&](SettingState& s) {
             // "25x" does not parse as a number, so nothing is sent and the remembered value is
             // kept.
             return BuildFromEditConverted(Controls(), TestControl::Asset, 1, u"W=%s", s);
         },
         "59999", ""},
        {"binary", [&] { edit->setText("00001010"); },
         [&](SettingState& s) { return BuildFromBinaryEdit(Controls(), TestControl::Asset, u"B=%s", s); },
         "00001011", "B=10"},
        {"binary as read", [&] { edit->setText("00001010"); },
         [&](SettingState& s) { return BuildFromBinaryEdit(Controls(), TestControl::Asset, u"B=%s", s); },
         "00001010", ""},
        {"not binary", [&] { edit->setText("00002010"); },
         [&](SettingState& s) { return BuildFromBinaryEdit(Controls(), TestControl::Asset, u"B=%s", s); },
         "00001010", ""},
        {"check", [&] { check->setChecked(true); },
         [&](SettingState& s) { return BuildFromCheck(Controls(), TestControl::Http, u"H=%s", s); }, "off",
         "H=ON"},
        {"address", [&] { address->SetAddress("10.0.0.1"); },
         [&](SettingState& s) { return BuildFromAddress(Controls(), TestControl::Address, u"IP=%s", s); },
         "0a000002", "IP=0a000001"},
        {"address as read, any case", [&] { address->SetAddress("192.168.0.1"); },
         [&](SettingState& s) { return BuildFromAddress(Controls(), TestControl::Address, u"IP=%s", s); },
         "C0A80001", ""},
        {"loopback is no address", [&] { address->SetAddress("127.0.0.1"); },
         [&](SettingState& s) { return BuildFromAddress(Controls(), TestControl::Address, u"IP=%s", s); },
         "0a000001", ""},
        {"mask", [&] { address->SetAddress("255.255.0.0"); },
         [&](SettingState& s) { return BuildFromMask(Controls(), TestControl::Address, u"M=%s", s); },
         "ffffff00", "M=ffff0000"},
        {"broken mask", [&] { address->SetAddress("255.0.255.0"); },
         [&](SettingState& s) { return BuildFromMask(Controls(), TestControl::Address, u"M=%s", s); },
         "ffffff00", ""},
        {"missing control", [] {},
         [&](SettingState& s) { return BuildFromEdit(Controls(), 4711, u"A=%s", s); }, "A1", ""},
    };
    // Each case first puts its value into the control, then builds against a fresh state that
    // holds the remembered value with changed false.
    for (const Case& c : cases) {
        c.show();
        SettingState state{c.remembered, false};
        EXPECT_EQ(c.build(state), c.command) << c.what;
        // changed must be set exactly when a command is built; when none is built, the remembered
        // value must stay as given.
        EXPECT_EQ(state.changed, !c.command.isEmpty()) << c.what;
        if (c.command.isEmpty()) {
            EXPECT_EQ(state.remembered, c.remembered) << c.what;
        }
    }
}

TEST_F(Helpers, ReportListsShowValuesByLabel) {
    // Each row pairs a label text id with a value text id and becomes one item: the label goes in
    // column 0, and the value text, "--" for NoValue, goes in column 1.
    const ReportRow rows[] = {{7029, ValueTextId::NoValue}, {7031, ValueTextId::NoValue}};
    const ui::TextSource& source = context->resources.texts;
    ASSERT_TRUE(FillReportList(Controls(), TestControl::Report, rows, -1, -1, -20, source));
    auto* list = Controls().Get<ReportList>(TestControl::Report);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Printer Serial Number");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "--");
    struct Case {
        int label;
        QString value;
        bool blankIfEmpty;
        bool found;
        QString shown;
    };
    // The row is found by its label text id. An empty value shows "--" unless blankIfEmpty asks
    // for a blank, and a label that is not in the list returns false.
    const Case cases[] = {{7029, "7PX3K2Q", false, true, "7PX3K2Q"},
                          {7029, "", false, true, "--"},
                          {7029, "", true, true, ""},
                          {7032, "COLOR", false, false, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(SetReportValue(Controls(), TestControl::Report, c.label, c.value, c.blankIfEmpty, source),
                  c.found)
            << c.label;
        if (c.found) {
            EXPECT_EQ(list->topLevelItem(0)->text(1), c.shown) << c.label;
        }
    }
    // The call fails when the control is not a report list.
    EXPECT_FALSE(FillReportList(Controls(), TestControl::Asset, rows, -1, -1, -20, source)) << "not a list";
}

TEST_F(Helpers, DateAndTimeZoneParts) {
    // A standalone picker and the page's combo are put into a local map under ids 1 and 2, so the
    // helpers can run outside the page's own map.
    QDateTimeEdit picker(QDateTime(QDate(2013, 6, 14), QTime(9, 5, 7)));
    ui::ControlMap controls;
    controls.Add(1, &picker);
    controls.Add(2, Combo());
    // Part numbers traced on the picker: 0 gives 2013, 1 gives 6, 2 gives 14, 5 gives 9, 6 gives 5
    // and 7 gives 7. Part 3 builds nothing, and each part uses a default state.
    const std::pair<int, QString> parts[] = {{0, "Y=2013"}, {1, "Y=6"}, {2, "Y=14"}, {5, "Y=9"},
                                             {6, "Y=5"},    {7, "Y=7"}, {3, ""}};
    for (const auto& [part, command] : parts) {
        SettingState state;
        EXPECT_EQ(BuildFromDatePart(controls, 1, part, u"Y=%s", state), command) << "part " << part;
    }
    Combo()->clear();
    // The combo is refilled from TimeZoneValues, and text id 7469 selects UTC +05:30.
    ASSERT_TRUE(FillChoices(controls, 2, TimeZoneValues, 7469, texts));
    EXPECT_EQ(Combo()->currentText(), "UTC +05:30");
    SettingState hour{"-5", false};
    SettingState minute{"0", false};
    // Part 5 of the selected entry is the hour, 5, which differs from the remembered -5; part 6 is
    // the minute, 30.
    EXPECT_EQ(BuildFromComboPart(controls, 2, 5, u"TZ_HOUR=%s", hour), "TZ_HOUR=5");
    EXPECT_EQ(BuildFromComboPart(controls, 2, 6, u"TZ_MIN=%s", minute), "TZ_MIN=30");
    // After the zero zone is selected, an hour equal to the remembered 0 sends nothing. The minute
    // state, reused from the earlier call, still yields TZ_MIN=0.
    SelectComboByKeyword(controls, 2, "0:00", "");
    SettingState zeroHour{"0", false};
    EXPECT_EQ(BuildFromComboPart(controls, 2, 5, u"TZ_HOUR=%s", zeroHour), "");
    EXPECT_EQ(BuildFromComboPart(controls, 2, 6, u"TZ_MIN=%s", minute), "TZ_MIN=0") << "still marked changed";
}

} // namespace
} // namespace tavo::toolbox::testing
