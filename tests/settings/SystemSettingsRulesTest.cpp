// The display rules report and settings pages share: dates, times, the RAM disk, the power-off timer.
#include "../values/QtPrinting.h"
#include "toolbox/settings/DisplayRules.h"
#include "toolbox/settings/SettingsModel.h"
#include "toolbox/settings/SystemSettings.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tavo::toolbox {
namespace {

// Each date that is not a real calendar day in a four-digit year falls back to 1 January 2001, and
// each time outside 0–23 hours or 0–59 minutes, or with an empty part, falls back to midnight.
TEST(DisplayRules, PrinterDatesAndTimesOutsideTheirRangeShowTheFallback) {
    // The printer's year, month and day strings, and the date the picker is expected to hold for
    // them.
    struct DateCase {
        QString y, m, d;
        QDate shown;
    };
    // Both parts of "2024", "2", "31" are in range on their own, yet February has no 31st, so the
    // whole date falls back; "99" falls back as a two-digit year, and the 65536-digit year must
    // not parse as valid.
    const DateCase dates[] = {
        {"2013", "6", "14", {2013, 6, 14}},
        {"2024", "13", "45", {2001, 1, 1}},
        {"2024", "2", "31", {2001, 1, 1}},
        {"99", "1", "1", {2001, 1, 1}},
        {"", "1", "1", {2001, 1, 1}},
        {"20x4", "1", "1", {2001, 1, 1}},
        {QString(65536, u'1'), "1", "1", {2001, 1, 1}},
    };
    for (const DateCase& c : dates)
        EXPECT_EQ(ClockDate(c.y, c.m, c.d), c.shown) << c.y.left(8).toStdString();
    EXPECT_EQ(ClockTime("25", "0"), QTime(0, 0));
    EXPECT_EQ(ClockTime("23", "59"), QTime(23, 59));
    // A minute of 60 resets the whole time to 0:00, not only the minute part.
    EXPECT_EQ(ClockTime("9", "60"), QTime(0, 0));
    EXPECT_EQ(ClockTime("", ""), QTime(0, 0));
}

// An unknown date order such as "XYZ" takes the year-first format, and a time zone keyword keeps
// the hour's sign and writes the minutes in two digits, so "-5", "0" gives "-5:00".
TEST(DisplayRules, FormatsZonesAndGroups) {
    EXPECT_EQ(DatePickerFormat("MDY"), "MM/dd/yy");
    EXPECT_EQ(DatePickerFormat("DMY"), "dd/MM/yy");
    EXPECT_EQ(DatePickerFormat("XYZ"), "yy/MM/dd");
    // Qt writes a twelve-hour hour only beside an AM/PM marker.
    EXPECT_EQ(QTime(13, 5).toString(TimePickerFormat("12H")).left(5), "01:05");
    // left(5) keeps only the hours and minutes, so this check does not depend on the marker text
    // Qt appends.
    EXPECT_EQ(QTime(13, 5).toString(TimePickerFormat("24H")), "13:05");
    EXPECT_EQ(TimeZoneKeyword("-5", "0"), "-5:00");
    EXPECT_EQ(TimeZoneKeyword("5", "30"), "5:30");
    // With no hour there is no keyword at all, even when minutes are given.
    EXPECT_EQ(TimeZoneKeyword("", "30"), "");

    // Facts are given as {options, country, firmware is new}: an empty country shows the power-off
    // timer, "unitedkingdom" shows it, "FRANCE" hides it.
    EXPECT_TRUE(PowerOffShown({"", "", true}));
    EXPECT_TRUE(PowerOffShown({"", "unitedkingdom", true}));
    EXPECT_FALSE(PowerOffShown({"", "FRANCE", true}));
    // Showing and writing are separate decisions: with no country read the row is shown but its
    // value is not writable.
    EXPECT_FALSE(PowerOffWritable({"", "", true}));
    // Empty options show the duplex rows, while options read without DUPLEX hide them.
    EXPECT_TRUE(DuplexShown({"", "", true}));
    EXPECT_FALSE(DuplexShown({"TRAY2", "", true}));
    // Arguments are facts, RAM disk default, on/off switch, size: an empty switch takes the size,
    // "OFF" gives OFF, an HDD option forces OFF, and a default of "0" forces OFF even when the
    // switch is "ON".
    EXPECT_EQ(RamDiskKeyword({"DUPLEX", "", true}, "100", "", "100"), "100");
    EXPECT_EQ(RamDiskKeyword({"DUPLEX", "", true}, "100", "OFF", "100"), "OFF");
    EXPECT_EQ(RamDiskKeyword({"DUPLEX HDD", "", true}, "100", "ON", "100"), "OFF");
    EXPECT_EQ(RamDiskKeyword({"DUPLEX", "", true}, "0", "ON", "100"), "OFF");
}

// A report page shows the date and time by the same rules the pickers of the settings page take them: a
// printer value the picker would replace by its fallback shows nothing in a report.
TEST(DisplayRules, ReportedDatesAndTimesAreWhatThePickersShow) {
    struct DateCase {
        QString y, m, d, format, shown;
    };
    // The order keyword is matched in either case ("ymd" works like "YMD"); an empty or unknown
    // order such as "DAY" gives no text even for a valid date, and so does any date the picker
    // would replace.
    const DateCase dates[] = {
        {"2013", "2", "5", "DMY", "05/02/13"},
        {"2013", "2", "5", "MDY", "02/05/13"},
        {"2013", "6", "14", "YMD", "13/06/14"},
        {"2013", "6", "14", "ymd", "13/06/14"},
        {"2009", "12", "31", "DMY", "31/12/09"},
        {"2013", "6", "14", "", ""},
        {"2013", "6", "14", "DAY", ""},
        {"2024", "13", "45", "YMD", ""},
        {"2024", "2", "30", "YMD", ""},
        {"99", "1", "1", "YMD", ""},
        {"", "", "", "YMD", ""},
        {QString(65536, u'1'), "1", "1", "YMD", ""},
    };
    for (const DateCase& c : dates) {
        SCOPED_TRACE((c.y.left(8) + u' ' + c.m + u' ' + c.d + u' ' + c.format).toStdString());
        EXPECT_EQ(ClockDateText(c.y, c.m, c.d, c.format), c.shown);
        // A report value exists exactly when ClockDate keeps the printer's date instead of its
        // fallback, which ties the report to the picker.
        EXPECT_EQ(ReportedClockDate(c.y, c.m, c.d).has_value(),
                  ClockDate(c.y, c.m, c.d) != QDate(2001, 1, 1));
        // Only shown texts are compared with the picker's own rendering; an empty report has no
        // picker text to match.
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(ClockDate(c.y, c.m, c.d).toString(DatePickerFormat(c.format)), c.shown);
        }
    }

    struct TimeCase {
        QString hour, minute, format, shown;
    };
    // Hour 0 shows as 12 AM and hour 12 as 12 PM in twelve-hour form; a 24-hour text, including
    // the empty format, ends in a space where the marker would stand, as in "09:30 ".
    const TimeCase times[] = {
        {"0", "5", "12H", "12:05 AM"},  {"11", "59", "12H", "11:59 AM"}, {"12", "30", "12H", "12:30 PM"},
        {"13", "5", "12H", "01:05 PM"}, {"23", "0", "12h", "11:00 PM"},  {"9", "30", "24H", "09:30 "},
        {"0", "0", "", "00:00 "},       {"23", "59", "24H", "23:59 "},   {"24", "0", "24H", ""},
        {"25", "0", "12H", ""},         {"9", "60", "24H", ""},          {"", "30", "24H", ""},
        {"9", "", "24H", ""},           {"x9", "30", "24H", ""},
    };
    for (const TimeCase& c : times) {
        SCOPED_TRACE((c.hour + u' ' + c.minute + u' ' + c.format).toStdString());
        // The AM and PM words are passed in, so the report uses the words it is given rather than
        // Qt's marker.
        EXPECT_EQ(ClockTimeText(c.hour, c.minute, c.format, "AM", "PM"), c.shown);
        // The picker shows the same hours and minutes (its marker is Qt's own).
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(ClockTime(c.hour, c.minute).toString(TimePickerFormat(c.format)).left(5),
                      c.shown.left(5));
        }
    }
}

// The power-off mode and the RAM disk: where the report names a value, the settings page's control shows the
// same; where the report shows nothing, the control shows its default.
TEST(DisplayRules, ReportedPowerOffModeAndRamDiskAgreeWithTheSettingsControls) {
    // The power-off row comes from the same System Settings declaration the page uses, so
    // ShownKeyword runs on the page's real row definition.
    const SettingRow* powerOff = nullptr;
    for (const SettingRow& row : system_settings::Declaration().rows) {
        if (row.name == u"IWAOFFMODESW")
            powerOff = &row;
    }
    // The row pointer is dereferenced below, so the test stops here if the row is absent.
    ASSERT_NE(powerOff, nullptr);
    const ValueTexts texts = ValueTexts::ForLanguage(1033);
    // Firmware flag, reported value, the report's keyword, the control's keyword, and whether the
    // minutes field is in use.
    struct ModeCase {
        bool firmwareNew;
        QString reported, mode, control;
        bool minutes;
    };
    // Reported values are upper-cased ("auto" gives "AUTO"); an unknown value gives no report
    // keyword and the control's default, which is AUTO on new firmware and ON on old.
    const ModeCase modes[] = {
        {true, "AUTO", "AUTO", "AUTO", true},
        {true, "auto", "AUTO", "AUTO", true},
        {true, "on", "ON", "ON", true},
        {true, "OFF", "OFF", "OFF", false},
        {true, "", "", "AUTO", true},
        {true, "SOMETIMES", "", "AUTO", true},
        // Older firmware has no automatic mode: a printer reporting it shows no mode in the report and the
        // default "On" in the settings page, which writes nothing until the user picks a mode.
        {false, "AUTO", "", "ON", true},
        {false, "ON", "ON", "ON", true},
        {false, "off", "OFF", "OFF", false},
        {false, "", "", "ON", true},
    };
    for (const ModeCase& c : modes) {
        SCOPED_TRACE((c.reported + (c.firmwareNew ? " new" : " old")).toStdString());
        const PrinterFacts facts{"DUPLEX", "UNITEDKINGDOM", c.firmwareNew};
        EXPECT_EQ(PowerOffModeKeyword(facts, c.reported), c.mode);
        EXPECT_EQ(ShownKeyword(*powerOff, c.reported, facts, texts), c.control);
        // Minutes are in use for every mode but OFF, judged on the reported text alone: old
        // firmware's "AUTO" still counts, though its report keyword is empty.
        EXPECT_EQ(PowerOffMinutesInUse(c.reported), c.minutes);
    }

    struct RamDiskCase {
        const char* what;
        QString options, ramDiskDefault, onOff, size;
        std::optional<QString> report;
        QString control;
    };
    // nullopt means the report shows nothing, unlike "on with no size", which reports an empty
    // string; options not read leave the report empty while the control shows the size.
    const RamDiskCase disks[] = {
        {"on", "DUPLEX", "100", "ON", "100", "100", "100"},
        {"on in any case", "DUPLEX", "100", "on", "50", "50", "50"},
        {"off", "DUPLEX", "100", "OFF", "100", "OFF", "OFF"},
        {"an empty switch counts as on for the control only", "DUPLEX", "100", "", "100", std::nullopt,
         "100"},
        {"an unknown switch likewise", "DUPLEX", "100", "MAYBE", "50", std::nullopt, "50"},
        {"a hard disk", "DUPLEX HDD", "100", "ON", "100", std::nullopt, "OFF"},
        {"no RAM disk", "DUPLEX", "0", "ON", "100", std::nullopt, "OFF"},
        {"no RAM disk, off", "DUPLEX", "0", "OFF", "100", std::nullopt, "OFF"},
        {"options not read", "", "100", "ON", "100", std::nullopt, "100"},
        {"on with no size", "DUPLEX", "100", "ON", "", "", ""},
    };
    for (const RamDiskCase& c : disks) {
        SCOPED_TRACE(c.what);
        const PrinterFacts facts{c.options, "", true};
        const std::optional<QString> report =
            ReportedRamDiskKeyword(facts, c.ramDiskDefault, c.onOff, c.size);
        EXPECT_EQ(report, c.report);
        const QString control = RamDiskKeyword(facts, c.ramDiskDefault, c.onOff, c.size);
        EXPECT_EQ(control, c.control);
        // Whenever the report names a value, it must be the keyword the control shows.
        if (report) {
            EXPECT_EQ(*report, control);
        }
    }

    // Only an upper-case DUPLEX among read options counts as fitted; unlike DuplexShown, empty
    // options do not.
    for (const auto& [options, fitted] : std::vector<std::pair<QString, bool>>{
             {"DUPLEX TRAY2", true}, {"TRAY2", false}, {"", false}, {"duplex", false}})
        EXPECT_EQ(DuplexFitted({options, "", true}), fitted) << options.toStdString();
}

TEST(DisplayRules, PowerOffMinutes) {
    for (const char* good : {"60", "180", "1440"})
        EXPECT_TRUE(PowerOffMinutesValid(good)) << good;
    // Valid minutes run from 60 to 1440 as plain digits: a leading zero, a sign, a space or
    // letters fail even when the number would be in range.
    for (const char* bad : {"59", "1441", "", "12ab", "01440", "-60", " 60"})
        EXPECT_FALSE(PowerOffMinutesValid(bad)) << bad;
}

TEST(SystemSettingsRules, TimeZonePartsAndRestartQuestion) {
    using system_settings::TimeZoneParts;
    // The time zone is split at the colon and its minutes come back as a number, so "0:00" gives
    // "0" and "0"; a keyword with no colon gives no parts.
    EXPECT_EQ(TimeZoneParts("5:30"), (std::pair<QString, QString>{"5", "30"}));
    EXPECT_EQ(TimeZoneParts("0:00"), (std::pair<QString, QString>{"0", "0"}));
    EXPECT_EQ(TimeZoneParts("-12:00"), (std::pair<QString, QString>{"-12", "0"}));
    EXPECT_FALSE(TimeZoneParts("530"));
    // Jobs that set IWAAUTOLOG or IWAMEMFS_SIZE ask for a restart; a TIMEOUT job does not.
    EXPECT_TRUE(system_settings::JobAsksRestart("@PJL DEFAULT IWAAUTOLOG=ON\r\n"));
    EXPECT_TRUE(system_settings::JobAsksRestart("@PJL DEFAULT IWAMEMFS_SIZE=100\r\n"));
    EXPECT_FALSE(system_settings::JobAsksRestart("@PJL DEFAULT TIMEOUT=30\r\n"));
}

} // namespace
} // namespace tavo::toolbox
