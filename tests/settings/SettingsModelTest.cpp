// What a settings page derives from its rows: reading a reply, what a control shows, and the lines a write
// job holds (a setting the user did not touch is never written).
#include "toolbox/settings/SettingsModel.h"

#include "../values/QtPrinting.h"
#include "toolbox/settings/NetworkSettings.h"
#include "toolbox/settings/PanelLanguageSettings.h"
#include "toolbox/settings/SystemSettings.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// Built once on first use and shared by every test in this file.
const ValueTexts& Texts() {
    static const ValueTexts texts = ValueTexts::ForLanguage(1033);
    return texts;
}

// Linear lookup by name. A missing name records a test failure but returns a static empty row, so
// the test keeps running and its later expectations fail instead of the test crashing.
const SettingRow& RowOf(const SettingsDeclaration& declaration, QStringView name) {
    for (const SettingRow& row : declaration.rows) {
        if (row.name == name)
            return row;
    }
    static const SettingRow none;
    ADD_FAILURE() << "no row " << name.toString().toStdString();
    return none;
}

// Every row is read from a query the page sends, so no value can be left unread.
TEST(SettingsDeclarations, EveryRowIsReadFromOneOfThePagesQueries) {
    // Covers the system and panel-language pages. Composite rows are skipped because SourceQuery
    // is checked only for rows that are not Composite.
    for (const SettingsDeclaration* declaration :
         {&system_settings::Declaration(), &panel_language::Declaration()}) {
        const QString queries = BuildQueryText(declaration->queries);
        for (const SettingRow& row : declaration->rows) {
            if (row.kind != SettingKind::Composite) {
                EXPECT_TRUE(queries.contains(SourceQuery(row))) << row.name.toString().toStdString();
            }
        }
    }
    // Pins the system page at 35 queries, so adding or dropping one makes this test fail.
    EXPECT_EQ(system_settings::Declaration().queries.size(), 35u);
}

TEST(SettingsModel, ReadTakesDinquireBlocksWholeAndInfoItemsAndKeepsWrittenValues) {
    const SettingsDeclaration& declaration = system_settings::Declaration();
    // Replies are keyed by the exact query text, including its CRLF. An INFO reply holds several
    // KEY=VALUE lines separated by CRLF.
    const PjlReplyItems items = {
        {"@PJL DINQUIRE POWERSAVETIME\r\n", "15"},
        {"@PJL INFO CLOCKSETTING\r\n", "DATE_FORMAT=MDY\r\nTIME_FORMAT=12H\r\nTZ_HOUR=5\r\nTZ_MIN=30"},
        {"@PJL INFO IWADEVICE\r\n", "SERVICETAG=X\r\nRAMDISKDEF=0"},
        {"@PJL DINQUIRE IWAAUTOLOG\r\n", "ON"},
    };
    SettingValues values;
    // A value flagged as written survives the read: the printer answers ON, yet OFF is kept.
    values.State(u"IWAAUTOLOG") = {"OFF", true}; // written by the last job
    ReadSettings(declaration.rows, items, values);
    EXPECT_EQ(values.Value(u"POWERSAVETIME"), "15");
    EXPECT_EQ(values.Value(u"DATE_FORMAT"), "MDY");
    EXPECT_EQ(values.Value(u"TZ_MIN"), "30");
    EXPECT_EQ(values.Value(u"RAMDISKDEF"), "0");
    EXPECT_EQ(values.Value(u"IWAAUTOLOG"), "OFF");
    // A row whose query got no reply keeps an empty value.
    EXPECT_EQ(values.Value(u"IWADEEPSLEEPTIME"), ""); // no block: nothing stored
}

TEST(SettingsModel, ShownKeywordFallsBackToTheDefaultForUnknownEmptyAndOutOfRangeValues) {
    const SettingsDeclaration& declaration = system_settings::Declaration();
    const PrinterFacts facts{"DUPLEX TRAY2", "UNITEDKINGDOM", true};
    struct Case {
        QStringView row;
        QString stored;
        QString shown;
    };
    // 65536 nines, far beyond any integer range, must fall back to the default instead of
    // overflowing.
    const QString huge(65536, u'9');
    // For IWAERRTIMEOUT, 0, 3 and 300 are shown as they are, while 2, 301, "060", the huge value
    // and empty fall back to 60. For SYS_SET_AT_RST, lowercase is uppercased, and T9MIN falls back
    // to T45SEC. For IWATEXTPRINT, empty falls back to ON, but "maybe" shows OFF.
    const Case cases[] = {
        {u"IWAERRTIMEOUT", "2", "60"},
        {u"IWAERRTIMEOUT", "0", "0"},
        {u"IWAERRTIMEOUT", "3", "3"},
        {u"IWAERRTIMEOUT", "300", "300"},
        {u"IWAERRTIMEOUT", "301", "60"},
        {u"IWAERRTIMEOUT", "060", "60"},
        {u"IWAERRTIMEOUT", huge, "60"},
        {u"IWAERRTIMEOUT", "", "60"},
        {u"POWERSAVETIME", "30", "30"},
        {u"SYS_SET_AT_RST", "t1min", "T1MIN"},
        {u"SYS_SET_AT_RST", "T9MIN", "T45SEC"},
        {u"IWATEXTPRINT", "", "ON"},
        {u"IWATEXTPRINT", "on", "ON"},
        {u"IWATEXTPRINT", "maybe", "OFF"},
        {u"OFFMODETIME", "", "180"},
        {u"OFFMODETIME", "59", "59"},
    };
    // The trace prints only 20 characters of the stored value, so the huge case stays readable.
    for (const Case& c : cases) {
        EXPECT_EQ(ShownKeyword(RowOf(declaration, c.row), c.stored, facts, Texts()), c.shown)
            << c.row.toString().toStdString() << " " << c.stored.left(20).toStdString();
    }
    // Older firmware offers On and Off only, with "On" as the default; no tray 2 leaves "MPF" and "Tray 1".
    const SettingRow& powerOff = RowOf(declaration, u"IWAOFFMODESW");
    // With the third fact true, AUTO is a choice. With it false, the older-firmware case described
    // above, AUTO is shown as ON.
    EXPECT_EQ(ShownKeyword(powerOff, "AUTO", facts, Texts()), "AUTO");
    EXPECT_EQ(ShownKeyword(powerOff, "AUTO", {"", "", false}, Texts()), "ON");
    const SettingRow& bannerTray = RowOf(declaration, u"IWABANNERTRAY");
    EXPECT_EQ(ShownKeyword(bannerTray, "TRAY2", facts, Texts()), "TRAY2");
    // Known options without TRAY2 turn TRAY2 into TRAY1. Empty options leave TRAY2 as it is.
    EXPECT_EQ(ShownKeyword(bannerTray, "TRAY2", {"DUPLEX", "", true}, Texts()), "TRAY1");
    EXPECT_EQ(ShownKeyword(bannerTray, "TRAY2", {"", "", true}, Texts()), "TRAY2");
}

// The lines of one job for a page showing what it read, after these edits.
struct JobCase {
    const char* what;
    PrinterFacts facts;
    QHash<QString, QString> stored;
    QHash<QString, QString> edits; // the user's edits: name -> keyword now shown
    QStringList lines;
};

// Stores every row's value, empty for names absent from c.stored, and seeds each control with what
// ShownKeyword would display. It then overlays the edits, and only those are marked touched.
// values belongs to the caller, so the written flags the job leaves can be checked afterwards.
QStringList RunJob(const SettingsDeclaration& declaration, const JobCase& c, SettingValues& values) {
    SettingInputs inputs;
    for (const SettingRow& row : declaration.rows) {
        const QString stored = c.stored.value(row.name.toString());
        values.Set(row.name, stored);
        inputs.current.insert(row.name.toString(), ShownKeyword(row, stored, c.facts, Texts()));
    }
    for (auto it = c.edits.cbegin(); it != c.edits.cend(); ++it) {
        inputs.current.insert(it.key(), it.value());
        inputs.touched.insert(it.key());
    }
    // Composite rows are built by system_settings::BuildComposite. CommandLines splits the job
    // into its lines.
    return CommandLines(
        BuildWriteJob(declaration.rows, inputs, c.facts, values, Texts(), system_settings::BuildComposite));
}

TEST(SettingsModel, WriteJobHoldsTheEditedRowsInTableOrderAndOnlyThose) {
    // United Kingdom, duplex and tray-2 options, and the third fact true: both the power-off rows
    // and the duplex rows may be written.
    const PrinterFacts uk{"DUPLEX TRAY2 MPC", "UNITEDKINGDOM", true};
    // IWAERRTIMEOUT "2" is out of range and shown as 60. Untouched, it must still not be written.
    const QHash<QString, QString> stored = {{"IWAERRTIMEOUT", "2"},
                                            {"IWAOFFMODESW", "ON"},
                                            {"TIMEOUT", "30"},
                                            {"IWACBANNER", "OFF"},
                                            {"SYS_SET_AT_RST", "T1MIN"}};
    // In the clock cases, a new zone writes the zone line and the whole clock line even though the
    // date and time match what was read. A changed hour alone writes only the time half. A changed
    // year alone writes only the date half. A zone of 0:00 writes TZ_MIN as two digits.
    const JobCase cases[] = {
        {"nothing touched: nothing written, not even the unknown fault time-out", uk, stored, {}, {}},
        {"touched back to what was read", uk, stored, {{"TIMEOUT", "30"}}, {}},
        {"out-of-range value: written once the user picks one",
         uk,
         stored,
         {{"IWAERRTIMEOUT", "60"}},
         {"@PJL DEFAULT IWAERRTIMEOUT=60"}},
        {"order is the table's, not the edits'",
         uk,
         stored,
         {{"USEANOTHERTRAY", "ON"}, {"POWERSAVETIME", "5"}, {"SYS_SET_AT_RST", "T2MIN"}},
         {"@PJL DEFAULT POWERSAVETIME=5", "@PJL DEFAULT SYS_SET_AT_RST=T2MIN",
          "@PJL DEFAULT USEANOTHERTRAY=ON"}},
        {"duplex rows skipped when the options are empty",
         {"", "UNITEDKINGDOM", true},
         stored,
         {{"IWACBANNER", "START"}},
         {}},
        {"duplex rows written with DUPLEX",
         uk,
         stored,
         {{"IWACBANNER", "START"}},
         {"@PJL DEFAULT IWACBANNER=START"}},
        {"power-off rows only for the United Kingdom",
         {"DUPLEX", "FRANCE", true},
         stored,
         {{"IWAOFFMODESW", "OFF"}, {"OFFMODETIME", "200"}},
         {}},
        {"power-off rows never with an unknown country",
         {"DUPLEX", "", true},
         stored,
         {{"IWAOFFMODESW", "OFF"}},
         {}},
        {"minutes not written while the mode is Off",
         uk,
         stored,
         {{"IWAOFFMODESW", "OFF"}, {"OFFMODETIME", "200"}},
         {"@PJL DEFAULT IWAOFFMODESW=OFF"}},
        {"mode and minutes",
         uk,
         stored,
         {{"IWAOFFMODESW", "AUTO"}, {"OFFMODETIME", "200"}},
         {"@PJL DEFAULT IWAOFFMODESW=AUTO", "@PJL DEFAULT OFFMODETIME=200"}},
        {"time zone: the zone line and the whole clock line",
         uk,
         {{"TZ_HOUR", "-5"},
          {"TZ_MIN", "0"},
          {"YEAR", "2013"},
          {"MON", "6"},
          {"MDAY", "14"},
          {"HOUR", "9"},
          {"MIN", "30"}},
         {{"TZ", "5:30"}, {"YEAR", "2013"}, {"MON", "6"}, {"MDAY", "14"}, {"HOUR", "9"}, {"MIN", "30"}},
         {"@PJL IWACLOCKSETTING TZ_HOUR=5 TZ_MIN=30",
          "@PJL IWACLOCKSETTING YEAR=2013 MON=6 MDAY=14 HOUR=9 MIN=30 SEC=00"}},
        {"UTC 00:00 writes two-digit minutes",
         uk,
         {{"TZ_HOUR", "-5"},
          {"TZ_MIN", "0"},
          {"YEAR", "2013"},
          {"MON", "6"},
          {"MDAY", "14"},
          {"HOUR", "9"},
          {"MIN", "30"}},
         {{"TZ", "0:00"}, {"YEAR", "2013"}, {"MON", "6"}, {"MDAY", "14"}, {"HOUR", "9"}, {"MIN", "30"}},
         {"@PJL IWACLOCKSETTING TZ_HOUR=0 TZ_MIN=00",
          "@PJL IWACLOCKSETTING YEAR=2013 MON=6 MDAY=14 HOUR=9 MIN=30 SEC=00"}},
        {"only the time changed: the time half alone",
         uk,
         {{"YEAR", "2013"}, {"MON", "6"}, {"MDAY", "14"}, {"HOUR", "9"}, {"MIN", "30"}},
         {{"YEAR", "2013"}, {"MON", "6"}, {"MDAY", "14"}, {"HOUR", "0"}, {"MIN", "30"}},
         {"@PJL IWACLOCKSETTING HOUR=0 MIN=30 SEC=00"}},
        {"formats first, then the clock",
         uk,
         {{"YEAR", "2013"}, {"MON", "6"}, {"MDAY", "14"}, {"HOUR", "9"}, {"MIN", "30"}},
         {{"DATE_FORMAT", "DMY"}, {"TIME_FORMAT", "12H"}, {"YEAR", "2014"}},
         {"@PJL IWACLOCKSETTING DATE_FORMAT=DMY", "@PJL IWACLOCKSETTING TIME_FORMAT=12H",
          "@PJL IWACLOCKSETTING YEAR=2014 MON=6 MDAY=14"}},
        {"RAM disk off",
         uk,
         {{"IWAMEMFSSW", "ON"}, {"IWAMEMFS_SIZE", "50"}, {"RAMDISKDEF", "100"}},
         {{"RAMDISK", "OFF"}},
         {"@PJL DEFAULT IWAMEMFSSW=OFF"}},
        {"RAM disk size after Off sends ON, then the size",
         {"DUPLEX", "", true},
         {{"IWAMEMFSSW", "OFF"}, {"IWAMEMFS_SIZE", "50"}, {"RAMDISKDEF", "100"}},
         {{"RAMDISK", "100"}},
         {"@PJL DEFAULT IWAMEMFSSW=ON", "@PJL DEFAULT IWAMEMFS_SIZE=100"}},
        {"RAM disk: an empty switch counts as on",
         {"DUPLEX", "", true},
         {{"IWAMEMFS_SIZE", "50"}, {"RAMDISKDEF", "100"}},
         {{"RAMDISK", "100"}},
         {"@PJL DEFAULT IWAMEMFS_SIZE=100"}},
        {"RAM disk never with a hard disk",
         {"DUPLEX HDD", "", true},
         {{"IWAMEMFSSW", "ON"}, {"IWAMEMFS_SIZE", "50"}, {"RAMDISKDEF", "100"}},
         {{"RAMDISK", "OFF"}},
         {}},
        {"older firmware reporting AUTO: the control shows On, the mode is not written untouched",
         {"DUPLEX", "UNITEDKINGDOM", false},
         {{"IWAOFFMODESW", "AUTO"}, {"OFFMODETIME", "180"}},
         {{"POWERSAVETIME", "5"}, {"OFFMODETIME", "200"}},
         {"@PJL DEFAULT POWERSAVETIME=5", "@PJL DEFAULT OFFMODETIME=200"}},
        {"older firmware reporting AUTO: On written once the user picks it",
         {"DUPLEX", "UNITEDKINGDOM", false},
         {{"IWAOFFMODESW", "AUTO"}},
         {{"IWAOFFMODESW", "ON"}},
         {"@PJL DEFAULT IWAOFFMODESW=ON"}},
        {"RAM disk never with RAMDISKDEF 0",
         {"DUPLEX", "", true},
         {{"IWAMEMFSSW", "ON"}, {"IWAMEMFS_SIZE", "50"}, {"RAMDISKDEF", "0"}},
         {{"RAMDISK", "OFF"}},
         {}},
    };
    // Fresh values for each case, so written flags from one case cannot leak into the next.
    for (const JobCase& c : cases) {
        SettingValues values;
        EXPECT_EQ(RunJob(system_settings::Declaration(), c, values), c.lines) << c.what;
    }
}

TEST(SettingsModel, AFailedWriteSendsItsRowsAgainAndASuccessfulOneClearsThem) {
    const SettingsDeclaration& declaration = system_settings::Declaration();
    // The first job should give five lines: the zone line and the whole clock line for the new
    // zone, POWERSAVETIME, and IWAMEMFSSW=ON followed by the size, because the switch was read as
    // OFF.
    const JobCase c{"",
                    {"DUPLEX", "UNITEDKINGDOM", true},
                    {{"TZ_HOUR", "-5"},
                     {"TZ_MIN", "0"},
                     {"YEAR", "2013"},
                     {"MON", "6"},
                     {"MDAY", "14"},
                     {"HOUR", "9"},
                     {"MIN", "30"},
                     {"IWAMEMFSSW", "OFF"},
                     {"IWAMEMFS_SIZE", "50"}},
                    {{"TZ", "1:00"},
                     {"YEAR", "2013"},
                     {"MON", "6"},
                     {"MDAY", "14"},
                     {"HOUR", "9"},
                     {"MIN", "30"},
                     {"POWERSAVETIME", "5"},
                     {"RAMDISK", "100"}},
                    {}};
    SettingValues values;
    const QStringList first = RunJob(declaration, c, values);
    ASSERT_EQ(first.size(), 5);
    // The write failed: the flags stay, and the same controls (untouched since) send the same lines.
    SettingInputs inputs;
    // No row is touched in this second pass, so only the written flags left by the first job can
    // make rows go again. Current values come from what the first job stored.
    for (const SettingRow& row : declaration.rows)
        inputs.current.insert(row.name.toString(), values.Value(row.name));
    // TZ and RAMDISK are put back by hand, as the controls would still show them.
    inputs.current.insert("TZ", "1:00");
    inputs.current.insert("RAMDISK", "100");
    const QStringList again = CommandLines(
        BuildWriteJob(declaration.rows, inputs, c.facts, values, Texts(), system_settings::BuildComposite));
    EXPECT_EQ(again, first);
    // Once the flags are cleared, the same untouched inputs produce an empty job.
    values.ClearWritten();
    EXPECT_TRUE(CommandLines(BuildWriteJob(declaration.rows, inputs, c.facts, values, Texts(),
                                           system_settings::BuildComposite))
                    .isEmpty());
}

TEST(SettingsModel, OnNewerFirmwareThePowerOffModeIsDecidedByTheDifferenceOnly) {
    const SettingRow& row = RowOf(system_settings::Declaration(), u"IWAOFFMODESW");
    const PrinterFacts facts{"", "UNITEDKINGDOM", true};
    SettingValues values;
    // On newer firmware, a row that is marked but equal to its keyword is not sent again.
    values.State(u"IWAOFFMODESW") = {"AUTO", true}; // marked, but equal: not sent again
    SettingInputs inputs{{{"IWAOFFMODESW", "AUTO"}}, {"IWAOFFMODESW"}};
    EXPECT_EQ(BuildRowCommand(row, inputs, facts, values, Texts()), "");
    // A stored value that is not a choice counts as empty, so AUTO differs and is sent, ending in
    // CRLF.
    values.State(u"IWAOFFMODESW") = {"WHATEVER", false}; // not a choice: counts as empty
    EXPECT_EQ(BuildRowCommand(row, inputs, facts, values, Texts()), "@PJL DEFAULT IWAOFFMODESW=AUTO\r\n");
    // Older firmware follows the common rule: a marked row goes again.
    values.State(u"IWAOFFMODESW") = {"ON", true};
    inputs.current["IWAOFFMODESW"] = "ON";
    // With the third fact false, the marked row is sent again even though it equals the input.
    EXPECT_EQ(BuildRowCommand(row, inputs, {"", "UNITEDKINGDOM", false}, values, Texts()),
              "@PJL DEFAULT IWAOFFMODESW=ON\r\n");
}

// After a write the printer's answer to the inquiry is compared with what was written: only rows the job
// carried, in any case, never the clock's date and time (the printer's clock moves on).
TEST(SettingsModel, VerificationComparesTheWrittenRowsWithTheReply) {
    const SettingsDeclaration& declaration = system_settings::Declaration();
    struct Case {
        const char* what;
        QHash<QString, QString> written; // name -> keyword of the job (flag set)
        PjlReplyItems reply;
        QStringList differences;
    };
    // MIN=31 differs from the written 30, but the date and time are never compared, so no
    // difference is reported.
    const PjlReplyItem clock{"@PJL INFO CLOCKSETTING\r\n",
                             "TZ_HOUR=5\r\nTZ_MIN=30\r\nYEAR=2013\r\nMON=6\r\nMDAY=14\r\nHOUR=9\r\nMIN=31"};
    // The comparison ignores case. Numbers are compared as written, so "030" against "30" is a
    // difference. Differences come out in table order, not in the order of the writes.
    const Case cases[] = {
        {"held", {{"POWERSAVETIME", "5"}}, {{"@PJL DINQUIRE POWERSAVETIME\r\n", "5"}}, {}},
        {"held in another case", {{"IWACBANNER", "start"}}, {{"@PJL DINQUIRE IWACBANNER\r\n", "START"}}, {}},
        {"not taken",
         {{"POWERSAVETIME", "5"}},
         {{"@PJL DINQUIRE POWERSAVETIME\r\n", "10"}},
         {"POWERSAVETIME"}},
        {"numbers compare as written",
         {{"TIMEOUT", "30"}},
         {{"@PJL DINQUIRE TIMEOUT\r\n", "030"}},
         {"TIMEOUT"}},
        {"rows not written are not compared",
         {{"IWAIDPRINT", "IDPRNUL"}},
         {{"@PJL DINQUIRE IWAIDPRINT\r\n", "IDPRNUL"}, {"@PJL DINQUIRE POWERSAVETIME\r\n", "25"}},
         {}},
        {"the zone is compared, the clock that moved on is not",
         {{"TZ_HOUR", "5"}, {"TZ_MIN", "30"}, {"MIN", "30"}, {"HOUR", "9"}},
         {clock},
         {}},
        {"a zone the printer did not take", {{"TZ_HOUR", "6"}, {"TZ_MIN", "30"}}, {clock}, {"TZ_HOUR"}},
        {"the RAM disk lines, differences in table order",
         {{"IWAMEMFSSW", "ON"}, {"IWAMEMFS_SIZE", "100"}, {"POWERSAVETIME", "5"}},
         {{"@PJL DINQUIRE IWAMEMFSSW\r\n", "OFF"},
          {"@PJL DINQUIRE IWAMEMFS_SIZE\r\n", "50"},
          {"@PJL DINQUIRE POWERSAVETIME\r\n", "6"}},
         {"POWERSAVETIME", "IWAMEMFSSW", "IWAMEMFS_SIZE"}},
    };
    for (const Case& c : cases) {
        // Labels every failure inside this iteration with the case name.
        SCOPED_TRACE(c.what);
        SettingValues written;
        // Each written name gets its flag set, as a finished job would leave it.
        for (auto it = c.written.cbegin(); it != c.written.cend(); ++it)
            written.State(it.key()) = {it.value(), true};
        SettingValues reported;
        ReadSettings(declaration.rows, c.reply, reported);
        EXPECT_EQ(VerifySettings(declaration.rows, written, reported), c.differences);
    }

    // Network Settings: the switch is read from whichever block the printer answers.
    SettingValues http;
    http.State(network_settings::HttpRow) = {"ON", true};
    SettingValues reported;
    // The lowercase "on" read from the wireless block matches the written ON.
    network_settings::ReadHttp({{"@PJL DINQUIRE IWAWIRELESSHTTP\r\n", "on"}}, reported);
    EXPECT_TRUE(VerifySettings(network_settings::Declaration().rows, http, reported).isEmpty());
    reported.Clear();
    network_settings::ReadHttp({{"@PJL DINQUIRE IWAHTTP\r\n", "OFF"}}, reported);
    // The difference is reported under the row's name, HTTP, not the block's.
    EXPECT_EQ(VerifySettings(network_settings::Declaration().rows, http, reported), QStringList{"HTTP"});
}

TEST(SettingsModel, NothingUnsafeGoesOnACommandLine) {
    const SettingRow& row = RowOf(system_settings::Declaration(), u"OFFMODETIME");
    SettingValues values;
    // IWAOFFMODESW is ON so the minutes are not dropped because the mode is Off. The only reason
    // left for refusal is the CRLF that carries a second PJL command.
    const SettingInputs inputs{{{"OFFMODETIME", "200\r\n@PJL REBOOT"}, {"IWAOFFMODESW", "ON"}},
                               {"OFFMODETIME"}};
    EXPECT_EQ(BuildRowCommand(row, inputs, {"", "UNITEDKINGDOM", true}, values, Texts()), "");
    // A refused value is not marked as written either.
    EXPECT_FALSE(values.Written(u"OFFMODETIME"));
}

TEST(SettingsModel, PanelLanguageAndNetworkSettings) {
    const SettingsDeclaration& language = panel_language::Declaration();
    SettingValues values;
    values.Set(u"LANG", "ENGLISH");
    SettingInputs inputs{{{"LANG", "GERMAN"}}, {"LANG"}};
    // Without a composite builder the job comes back as one text with CRLF-ended lines. Once the
    // flags are cleared, the job is empty even though LANG is still touched.
    EXPECT_EQ(BuildWriteJob(language.rows, inputs, {}, values, Texts()), "@PJL DEFAULT LANG=GERMAN\r\n");
    values.ClearWritten();
    EXPECT_EQ(BuildWriteJob(language.rows, inputs, {}, values, Texts()), "");

    using namespace network_settings;
    // An empty IWAOPTIONS reply still counts as present. Without the IWADEVICE block, the reply is
    // not complete.
    EXPECT_TRUE(IsComplete({{"@PJL DINQUIRE IWAWIRELESSHTTP\r\n", "OFF"},
                            {"@PJL INFO IWADEVICE\r\n", "SERVICETAG=1"},
                            {"@PJL INFO IWAOPTIONS\r\n", ""}}));
    EXPECT_FALSE(
        IsComplete({{"@PJL DINQUIRE IWAWIRELESSHTTP\r\n", "OFF"}, {"@PJL INFO IWAOPTIONS\r\n", ""}}));
    SettingValues http;
    // With both blocks present, the value comes from IWAWIRELESSHTTP.
    ReadHttp({{"@PJL DINQUIRE IWAHTTP\r\n", "ON"}, {"@PJL DINQUIRE IWAWIRELESSHTTP\r\n", "OFF"}}, http);
    EXPECT_EQ(http.Value(HttpRow), "OFF");
    const SettingRow& row = Declaration().rows[0];
    const SettingInputs on{{{"HTTP", "ON"}}, {"HTTP"}};
    // With MPC options the switch is written to IWAHTTP. With DUPLEX options it is written to
    // IWAWIRELESSHTTP, once the stored OFF, which is not flagged, differs from ON.
    EXPECT_EQ(BuildComposite(row, on, {"MPC", "", true}, http), "@PJL DEFAULT IWAHTTP=ON\r\n");
    http.State(HttpRow) = {"OFF", false};
    EXPECT_EQ(BuildComposite(row, on, {"DUPLEX", "", true}, http), "@PJL DEFAULT IWAWIRELESSHTTP=ON\r\n");
    EXPECT_FALSE(DisplayEnabled("OFF"));
    EXPECT_FALSE(DisplayEnabled(""));
    EXPECT_TRUE(DisplayEnabled("ON"));
    // An IPv6 address loses its zone and prefix and is put in brackets. A host name with 4 is used
    // as it is.
    EXPECT_EQ(SettingsPageUrl("fe80::1%eth0/64", 6), "http://[fe80::1]/setting/rptsvr.htm");
    EXPECT_EQ(SettingsPageUrl("printer.local", 4), "http://printer.local/setting/rptsvr.htm");
}

} // namespace
} // namespace tavo::toolbox

namespace tavo::toolbox {
namespace {

// A key counts only where a line begins, as ExtractValue takes it: a reply with "VSIPADDRESS=" alone is not
// complete for "IPADDRESS=".
TEST(QueryTables, CompletenessUsesTheStartOfLineRuleOfExtractValue) {
    // One query, and the key its reply must contain for the reply to be complete.
    constexpr QueryRow tcpip[] = {{u"@PJL INFO IWATCPIP\r\n", {u"IPADDRESS="}}};
    EXPECT_FALSE(IsReplyComplete({{"@PJL INFO IWATCPIP\r\n", "VSIPADDRESS=\"::\"\r\nIPMODE=DHCP"}}, tcpip));
    // A line that begins with IPADDRESS= counts whether it comes after other lines or stands
    // alone.
    EXPECT_TRUE(
        IsReplyComplete({{"@PJL INFO IWATCPIP\r\n", "VSIPADDRESS=\"::\"\r\nIPADDRESS=0a000001"}}, tcpip));
    EXPECT_TRUE(IsReplyComplete({{"@PJL INFO IWATCPIP\r\n", "IPADDRESS=0a000001"}}, tcpip));
}

} // namespace
} // namespace tavo::toolbox
