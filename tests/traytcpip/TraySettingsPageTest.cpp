// The Tray Settings page on the simulated printer: what a user's edits send, in order, in either unit; the
// forbidden MPF pairs in two languages; tray 2 by the options; the groups that follow the choices.
#include "toolbox/pages/settings/TraySettingsPage.h"

#include "SettingsPageFixture.h"
#include "toolbox/pages/settings/TraySettings.h"
#include "toolbox/pages/settings/TrayTcpIpTemplates.h"

#include <QLabel>
#include <algorithm>

namespace tavo::toolbox::testing {
namespace {

namespace C = tray_settings::Control;

// Each test shows the tray settings page against the simulated printer in sim and reads its
// controls through page. Tray casts the page only where TraySettingsPage's own members are needed.
class TraySettingsPageTest : public SettingsPageFixture {
protected:
    // Show reads the printer on every call, so a second Show after Apply displays what the printer
    // now holds rather than what was typed.
    void Show() { ShowAndRead(SettingsPageId::TraySettings); }
    TraySettingsPage* Tray() const { return static_cast<TraySettingsPage*>(page); }
    // A control id the page lacks counts as disabled, so a missing control fails the check instead
    // of dereferencing null.
    bool Enabled(int id) const {
        const QWidget* control = page->Controls().Find(id);
        return control != nullptr && control->isEnabled();
    }
};

// An edit: a combo picked by keyword, or a check box clicked (value empty).
struct Edit {
    int control;
    const char* value;
};

// One table row holds the simulator commands that set up the printer, the user's edits in order,
// and the exact lines Apply must send.
struct WriteCase {
    const char* name;
    std::vector<const char*> printerState; // control commands before the read
    std::vector<Edit> edits;
    std::vector<const char*> expected; // the command lines, in order
};

TEST_F(TraySettingsPageTest, EditsSendTheirLinesInOrder) {
    // The expected lines use 600 stored units to the inch, so 12.3 in gives 7380 and 8.5 in gives
    // 5100. In millimetres, 297 × 600 / 25.4 = 7015.7 is sent as 7016, and 210 mm gives 4960.6,
    // sent as 4961. A direction line follows each size line even when only the size was edited.
    const WriteCase cases[] = {
        {"MPF size: the line, then the direction as read",
         {"set IWAINMPTRAYDIRECTION LEF"},
         {{C::MpfSize, "LETTER"}},
         {"@PJL DEFAULT INSMHSIZE=LETTER", "@PJL DEFAULT IWAINMPTRAYDIRECTION=LEF"}},
        {"custom size in millimetres: 297 x 210 gives 7016 and 4961",
         {"set IWAINMPTRAYSIZE_HEIGHT 6000", "set IWAINMPTRAYSIZE_WIDTH 4000"},
         {{C::MpfSize, "UNIVERSAL"}, {C::MpfHeight, "297"}, {C::MpfWidth, "210"}},
         {"@PJL DEFAULT INSMHSIZE=UNIVERSAL", "@PJL DEFAULT IWAINMPTRAYDIRECTION=SEF",
          "@PJL DEFAULT IWAINMPTRAYSIZE_HEIGHT=7016", "@PJL DEFAULT IWAINMPTRAYSIZE_WIDTH=4961"}},
        {"custom size in inches truncates",
         {"set IWALENGTHUNIT INCH", "set INTRAY1SIZE UNIVERSAL"},
         {{C::Tray1Height, "12.3"}, {C::Tray1Width, "8.5"}},
         {"@PJL DEFAULT IWAINTRAY1SIZE_HEIGHT=7380", "@PJL DEFAULT IWAINTRAY1SIZE_WIDTH=5100"}},
        {"custom sizes only while the size is Custom Size",
         {},
         {{C::MpfHeight, "300"}, {C::MpfType, "RECYCLED"}},
         {"@PJL DEFAULT IWAINMPTRAYMEDIA=RECYCLED"}},
        {"a clamped size nobody touched is not written",
         {"set INSMHSIZE UNIVERSAL", "set IWAINMPTRAYSIZE_HEIGHT 999999"},
         {{C::MpfType, "THICK"}},
         {"@PJL DEFAULT IWAINMPTRAYMEDIA=THICK"}},
        {"mode, pop-up and tray 2 in write order",
         {},
         {{C::Tray2Type, "COLOR"}, {C::MpfPopup, ""}, {C::MpfMode, "ON"}, {C::Tray2Size, "UNIVERSAL"}},
         {"@PJL DEFAULT IWAMODE_MPFFEED=ON", "@PJL DEFAULT IWAMODE_MPFPOP=OFF",
          "@PJL DEFAULT INTRAY2SIZE=UNIVERSAL", "@PJL DEFAULT IWAINTRAY2DIRECTION=SEF",
          "@PJL DEFAULT IWAINTRAY2MEDIA=COLOR"}},
        {"priority with tray 2",
         {},
         {{C::Priority, "PRIORITY1=SMH PRIORITY2=TRAY1 PRIORITY3=TRAY2 PRIORITY4=TRAYNOASSIGN"}},
         {"@PJL IWASETTRAYPRIORITY PRIORITY1=SMH PRIORITY2=TRAY1 PRIORITY3=TRAY2 PRIORITY4=TRAYNOASSIGN"}},
        {"priority without tray 2, and nothing of tray 2",
         {"options DUPLEX HDD MPC", "set INTRAY2SIZE UNIVERSAL"},
         {{C::Priority, "PRIORITY1=SMH PRIORITY2=TRAY1 PRIORITY3=TRAYNOASSIGN"}, {C::Tray1Popup, ""}},
         {"@PJL DEFAULT IWATRAY1POP=OFF",
          "@PJL IWASETTRAYPRIORITY PRIORITY1=SMH PRIORITY2=TRAY1 PRIORITY3=TRAYNOASSIGN"}},
        {"the order the printer has already is not sent",
         {},
         {{C::Priority, "PRIORITY1=TRAY1 PRIORITY2=TRAY2 PRIORITY3=SMH PRIORITY4=TRAYNOASSIGN"}},
         {}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The printer state is set before Show, because Show is what reads it; setting it
        // afterwards would not reach the page.
        for (const char* command : c.printerState)
            ASSERT_TRUE(sim->command(command)) << command;
        // The language is set on every pass because SetUp at the end of the loop rebuilds the
        // fixture.
        UseLanguage(1033);
        Show();
        for (const Edit& edit : c.edits) {
            // An empty value marks a check box, which is edited by a click; in the factory state
            // one click on a pop-up box sends OFF.
            if (QString(edit.value).isEmpty())
                Click(edit.control);
            else
                Pick(edit.control, edit.value);
        }
        Click(PageControl::Apply);
        QStringList expected;
        for (const char* line : c.expected)
            expected.append(line);
        // The whole list is compared, so an extra line or a reordered line fails the row just as a
        // missing one does.
        EXPECT_EQ(SentLines(), expected);
        EXPECT_TRUE(boxes.empty());
        // Changes stay unapplied only in the last row, where an edit was made but nothing was sent
        // because the chosen order equals the printer's; every other row sends lines.
        EXPECT_EQ(page->HasUnappliedChanges(), expected.isEmpty() && !c.edits.empty());
        // Undo what the case set, so the next starts from the factory state.
        sim.reset();
        // SetUp is the fixture's own and is called by hand here because every row shares one test
        // body.
        SetUp();
    }
}

TEST_F(TraySettingsPageTest, CustomSizesShowInTheReportedUnit) {
    struct Case {
        const char* unit;
        const char* height;
        const char* width;
        const char* shownHeight;
        const char* shownWidth;
        const char* unitText;
    };
    // Each row writes raw stored values. 7016 reads back as 297 mm or 11.7 in, and 4961 as 210 mm
    // or 8.3 in. A zero height shows 127 and 999999 shows 14.0 in, while a negative, non-numeric
    // or overlong value shows 297 or 210, the A4 figures.
    const Case cases[] = {
        {"MILLIMETER", "7016", "4961", "297", "210", "Millimeters(mm)"},
        {"INCH", "7016", "4961", "11.7", "8.3", "Inches(\")"},
        {"CENTIMETER", "7016", "4961", "297", "210", "Millimeters(mm)"}, // any other unit: millimetres
        {"MILLIMETER", "0", "-5", "127", "210", "Millimeters(mm)"},
        {"INCH", "999999", "x", "14.0", "8.3", "Inches(\")"},
        {"MILLIMETER", "abc", "99999999999", "297", "210", "Millimeters(mm)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.height + " " + c.width);
        ASSERT_TRUE(sim->command(QStringLiteral("set IWALENGTHUNIT %1").arg(c.unit)));
        ASSERT_TRUE(sim->command(QStringLiteral("set IWAINMPTRAYSIZE_HEIGHT %1").arg(c.height)));
        ASSERT_TRUE(sim->command(QStringLiteral("set IWAINMPTRAYSIZE_WIDTH %1").arg(c.width)));
        Show();
        EXPECT_EQ(Shown(C::MpfHeight), c.shownHeight);
        EXPECT_EQ(Shown(C::MpfWidth), c.shownWidth);
        // The unit label is looked up by its control id and must name the unit the sizes are shown
        // in.
        EXPECT_EQ(page->Controls().Get<QLabel>(2404)->text(), c.unitText);
    }
}

TEST_F(TraySettingsPageTest, RoundTripThroughThePrinterInEitherUnit) {
    for (const char* unit : {"MILLIMETER", "INCH"}) {
        SCOPED_TRACE(unit);
        ASSERT_TRUE(sim->command(QStringLiteral("set IWALENGTHUNIT %1").arg(unit)));
        ASSERT_TRUE(sim->command("set INTRAY1SIZE UNIVERSAL"));
        Show();
        const bool inch = QString(unit) == "INCH";
        // 333 mm is stored as 7866 (333 × 600 / 25.4 = 7866.1) and comes back as 333, so the
        // values survive the conversion both ways.
        Pick(C::Tray1Height, inch ? "13.1" : "333");
        Pick(C::Tray1Width, inch ? "6.2" : "157");
        Click(PageControl::Apply);
        // Only height and width are sent, because the size was already Custom Size on the printer.
        ASSERT_EQ(SentLines().size(), 2) << SentLines().join('|').toStdString();
        Show(); // read back what the printer keeps
        EXPECT_EQ(Shown(C::Tray1Height), inch ? "13.1" : "333");
        EXPECT_EQ(Shown(C::Tray1Width), inch ? "6.2" : "157");
        if (!inch) {
            // Only the millimetre pass checks the stored number; the inch pass relies on the shown
            // text.
            EXPECT_TRUE(sim->control("get IWAINTRAY1SIZE_HEIGHT").join(' ').contains("7866"));
        }
    }
}

TEST_F(TraySettingsPageTest, ForbiddenPairsAreRefusedInTheCurrentLanguage) {
    for (const quint16 language : {quint16(1033), quint16(1031)}) {
        SCOPED_TRACE(language);
        // Each language starts from the factory state, so the first pass leaves nothing behind for
        // the second.
        sim.reset();
        SetUp(); // the printer as it left the factory
        UseLanguage(language);
        Show();
        Pick(C::MpfSize, "DL");
        Pick(C::MpfType, "NORMAL");
        Click(PageControl::Apply);
        // The refusal is a single box with id 7855, and it comes before anything is sent.
        ASSERT_EQ(boxes, std::vector<int>{7855});
        const QString size = context->resources.Text(7726);
        const QString type = context->resources.Text(7735);
        // The refusal text must hold both field labels in the current language, taken from the
        // resources the page uses, with every %s replaced.
        EXPECT_TRUE(Tray()->LastRefusal().contains(size)) << Tray()->LastRefusal().toStdString();
        EXPECT_TRUE(Tray()->LastRefusal().contains(type));
        EXPECT_FALSE(Tray()->LastRefusal().contains(u"%s"));
        EXPECT_TRUE(SentLines().isEmpty());
        // The refused edits stay pending, so the next Apply still has them.
        EXPECT_TRUE(page->HasUnappliedChanges());
        // Another type passes.
        boxes.clear();
        Pick(C::MpfType, "ENVELOPE");
        Click(PageControl::Apply);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(SentLines().size(), 3); // size, direction, type
    }
    // Exactly the 57 forbidden pairs are refused. The printer is out of reach meanwhile, so a pair that
    // passes fails to send instead of writing.
    UseLanguage(1033);
    Show();
    context->connectionType = 0;
    int refused = 0;
    auto* size = Control<QComboBox>(C::MpfSize);
    auto* type = Control<QComboBox>(C::MpfType);
    // Every size is paired with every type by item data, the keyword the page sends, so the count
    // covers the whole table of pairs.
    for (int s = 0; s < size->count(); ++s) {
        for (int t = 0; t < type->count(); ++t) {
            boxes.clear();
            Pick(C::MpfSize, size->itemData(s).toString());
            Pick(C::MpfType, type->itemData(t).toString());
            Click(PageControl::Apply);
            // A pair counts once when 7855 is among its boxes; any other box, such as one from a
            // send that cannot reach the printer, does not count.
            refused += std::count(boxes.begin(), boxes.end(), 7855) > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(refused, 57);
}

TEST_F(TraySettingsPageTest, GroupsFollowModeSizeAndOptions) {
    Show();
    EXPECT_TRUE(Enabled(C::MpfSize));
    EXPECT_FALSE(Enabled(C::MpfHeight)); // A4
    EXPECT_TRUE(Enabled(C::Tray2Size));
    // Six orders are offered with tray 2, as many as there are ways to order three sources;
    // without tray 2 only two remain.
    EXPECT_EQ(Control<QComboBox>(C::Priority)->count(), 6);
    EXPECT_EQ(Shown(C::Priority), "Tray1->Tray2->MPF");
    Pick(C::MpfSize, "UNIVERSAL");
    EXPECT_TRUE(Enabled(C::MpfHeight));
    Pick(C::MpfMode, "ON"); // Driver Specified
    // In driver-specified mode every MPF field is greyed, including the custom sizes that were
    // enabled just before.
    for (const int id : {C::MpfSize, C::MpfType, C::MpfPopup, C::MpfHeight, C::MpfWidth})
        EXPECT_FALSE(Enabled(id)) << id;
    Pick(C::MpfMode, "OFF");
    EXPECT_TRUE(Enabled(C::MpfHeight));
    Pick(C::Tray1Size, "UNIVERSAL");
    EXPECT_TRUE(Enabled(C::Tray1Width));

    // The printer is given a set of options without tray 2, and the page is read again.
    ASSERT_TRUE(sim->command("options DUPLEX HDD MPC"));
    Show();
    for (const int id : {C::Tray2Size, C::Tray2Type, C::Tray2Popup, 2415, 2416, 2421})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(Control<QComboBox>(C::Priority)->count(), 2);
    EXPECT_EQ(Shown(C::Priority), "Tray1->MPF"); // TRAY1, TRAY2 is no order without tray 2: the default
}

TEST_F(TraySettingsPageTest, AFailedReadShowsDefaultsAndGreysThePage) {
    ASSERT_TRUE(sim->command("info-remove IWADEVICE")); // no service tag: the reply never completes
    ASSERT_TRUE(sim->command("set IWALENGTHUNIT INCH"));
    Show();
    // A failed read greys both the MPF group and the priority list.
    EXPECT_FALSE(Enabled(C::MpfSize));
    EXPECT_FALSE(Enabled(C::Priority));
    EXPECT_EQ(Shown(C::MpfHeight), "297"); // nothing read: millimetres
    EXPECT_EQ(Shown(C::MpfSize), "A4 (210x297mm)");
}

TEST_F(TraySettingsPageTest, ShowsWholeInEveryLanguage) {
    for (const quint16 language : kLanguages) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        ASSERT_TRUE(
            sim->command(language == 1031 ? "set IWALENGTHUNIT INCH" : "set IWALENGTHUNIT MILLIMETER"));
        Show();
        EXPECT_TRUE(test::TextsFit(*page));
        for (const int id : {C::MpfMode, C::MpfSize, C::MpfHeight, C::MpfPopup, C::Tray1Popup, C::Tray2Popup,
                             C::Priority, C::Tray2Type})
            EXPECT_FALSE(page->Controls().Find(id)->accessibleName().isEmpty()) << id;
        // The pop-up box's accessible name must not be just resource text 7763 with its '&'
        // mnemonic removed.
        EXPECT_NE(page->Controls().Find(C::MpfPopup)->accessibleName(),
                  context->resources.Text(7763).remove('&'));
        if (language == 1033 || language == 1031) {
            // The page is made as tall as its content plus 10 pixels so that the screenshot holds
            // all of it.
            page->resize(page->width(), page->ContentHeight() + 10);
            SaveScreenshot(
                QStringLiteral("tray-%1-%2.png").arg(language).arg(language == 1031 ? "inch" : "mm"));
        }
    }
}

} // namespace
} // namespace tavo::toolbox::testing
