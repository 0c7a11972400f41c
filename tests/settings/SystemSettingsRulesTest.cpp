// The display rules report and settings pages share: dates, times, the RAM disk, the power-off timer.
#include "../values/QtPrinting.h"
#include "toolbox/settings/DisplayRules.h"
#include "toolbox/settings/SystemSettings.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

TEST(DisplayRules, PrinterDatesAndTimesOutsideTheirRangeShowTheFallback) {
    struct DateCase {
        QString y, m, d;
        QDate shown;
    };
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
    EXPECT_EQ(ClockTime("9", "60"), QTime(0, 0));
    EXPECT_EQ(ClockTime("", ""), QTime(0, 0));
}

TEST(DisplayRules, FormatsZonesAndGroups) {
    EXPECT_EQ(DatePickerFormat("MDY"), "MM/dd/yy");
    EXPECT_EQ(DatePickerFormat("DMY"), "dd/MM/yy");
    EXPECT_EQ(DatePickerFormat("XYZ"), "yy/MM/dd");
    // Qt writes a twelve-hour hour only beside an AM/PM marker.
    EXPECT_EQ(QTime(13, 5).toString(TimePickerFormat("12H")).left(5), "01:05");
    EXPECT_EQ(QTime(13, 5).toString(TimePickerFormat("24H")), "13:05");
    EXPECT_EQ(TimeZoneKeyword("-5", "0"), "-5:00");
    EXPECT_EQ(TimeZoneKeyword("5", "30"), "5:30");
    EXPECT_EQ(TimeZoneKeyword("", "30"), "");

    EXPECT_TRUE(PowerOffShown({"", "", true}));
    EXPECT_TRUE(PowerOffShown({"", "unitedkingdom", true}));
    EXPECT_FALSE(PowerOffShown({"", "FRANCE", true}));
    EXPECT_FALSE(PowerOffWritable({"", "", true}));
    EXPECT_TRUE(DuplexShown({"", "", true}));
    EXPECT_FALSE(DuplexShown({"TRAY2", "", true}));
    EXPECT_EQ(RamDiskKeyword({"DUPLEX", "", true}, "100", "", "100"), "100");
    EXPECT_EQ(RamDiskKeyword({"DUPLEX", "", true}, "100", "OFF", "100"), "OFF");
    EXPECT_EQ(RamDiskKeyword({"DUPLEX HDD", "", true}, "100", "ON", "100"), "OFF");
    EXPECT_EQ(RamDiskKeyword({"DUPLEX", "", true}, "0", "ON", "100"), "OFF");
}

TEST(DisplayRules, PowerOffMinutes) {
    for (const char* good : {"60", "180", "1440"})
        EXPECT_TRUE(PowerOffMinutesValid(good)) << good;
    for (const char* bad : {"59", "1441", "", "12ab", "01440", "-60", " 60"})
        EXPECT_FALSE(PowerOffMinutesValid(bad)) << bad;
}

TEST(SystemSettingsRules, TimeZonePartsAndRestartQuestion) {
    using system_settings::TimeZoneParts;
    EXPECT_EQ(TimeZoneParts("5:30"), (std::pair<QString, QString>{"5", "30"}));
    EXPECT_EQ(TimeZoneParts("0:00"), (std::pair<QString, QString>{"0", "0"}));
    EXPECT_EQ(TimeZoneParts("-12:00"), (std::pair<QString, QString>{"-12", "0"}));
    EXPECT_FALSE(TimeZoneParts("530"));
    EXPECT_TRUE(system_settings::JobAsksRestart("@PJL DEFAULT IWAAUTOLOG=ON\r\n"));
    EXPECT_TRUE(system_settings::JobAsksRestart("@PJL DEFAULT IWAMEMFS_SIZE=100\r\n"));
    EXPECT_FALSE(system_settings::JobAsksRestart("@PJL DEFAULT TIMEOUT=30\r\n"));
}

} // namespace
} // namespace tavo::toolbox
