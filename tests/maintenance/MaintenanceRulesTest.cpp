// The maintenance pages' rules without a screen: the registration lines, the sensor texts and the chart file
// lookup.
#include "toolbox/pages/maintenance/ChartFiles.h"
#include "toolbox/pages/maintenance/RegistrationAdjustment.h"
#include "toolbox/pages/maintenance/SensorReading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tavo::toolbox {
namespace {

// Each step maps to its two's-complement byte, so -9 gives 256 - 9 = 247 = 0xF7; only -128 to 127
// fit, and 128 or -129 give an empty keyword.
TEST(Registration, StepsAreTwosComplementBytes) {
    const std::vector<std::pair<int, QString>> cases = {
        {-9, "0xF7"}, {-8, "0xF8"},  {-2, "0xFE"},   {-1, "0xFF"}, {0, "0x00"}, {1, "0x01"},
        {9, "0x09"},  {127, "0x7F"}, {-128, "0x80"}, {128, ""},    {-129, ""},
    };
    for (const auto& [step, keyword] : cases)
        EXPECT_EQ(registration::StepKeyword(step), keyword) << step;
}

// Keywords holds nine entries in the order of the two commands: indices 0 to 5 are ADJLY, ADJLM,
// ADJLC, ADJRY, ADJRM, ADJRC and 6 to 8 are ADJY, ADJM, ADJC, as the with(1), with(6) and k[5]
// cases show.
TEST(Registration, AnyOffsetSendsBothLinesWithEveryPart) {
    const QString zeros = "0x00";
    struct Case {
        const char* name;
        registration::Keywords keywords;
        QString expected;
    };
    // Builds keywords that are all "0x00" but one index, showing that a single nonzero part still
    // sends both lines in full.
    auto with = [&](int index, const QString& keyword) {
        registration::Keywords k;
        k.fill(zeros);
        k[index] = keyword;
        return k;
    };
    registration::Keywords none;
    none.fill(zeros);
    // A default-constructed Keywords holds empty strings, which BuildCommands reads as zero, so
    // both all-empty and all-"0x00" send nothing.
    registration::Keywords unselected; // no item selected counts as 0
    // A keyword with a carriage return, or one above 0xFF, empties the whole result, not just that
    // part.
    const std::vector<Case> cases = {
        {"left magenta +2", with(1, "0x02"),
         "@PJL REGIADJUSTMENT DIRECTION=LATERAL ADJLY=0x00 ADJLM=0x02 ADJLC=0x00 ADJRY=0x00 ADJRM=0x00 "
         "ADJRC=0x00\r\n@PJL REGIADJUSTMENT DIRECTION=PROCESS ADJY=0x00 ADJM=0x00 ADJC=0x00\r\n"},
        {"process yellow -9", with(6, "0xF7"),
         "@PJL REGIADJUSTMENT DIRECTION=LATERAL ADJLY=0x00 ADJLM=0x00 ADJLC=0x00 ADJRY=0x00 ADJRM=0x00 "
         "ADJRC=0x00\r\n@PJL REGIADJUSTMENT DIRECTION=PROCESS ADJY=0xF7 ADJM=0x00 ADJC=0x00\r\n"},
        {"right cyan -1, others unselected",
         [] {
             // Only index 5 is set; the eight empty entries come out as 0x00 in the expected
             // lines.
             registration::Keywords k;
             k[5] = "0xFF";
             return k;
         }(),
         "@PJL REGIADJUSTMENT DIRECTION=LATERAL ADJLY=0x00 ADJLM=0x00 ADJLC=0x00 ADJRY=0x00 ADJRM=0x00 "
         "ADJRC=0xFF\r\n@PJL REGIADJUSTMENT DIRECTION=PROCESS ADJY=0x00 ADJM=0x00 ADJC=0x00\r\n"},
        {"all zero", none, ""},
        {"nothing selected", unselected, ""},
        {"a keyword that could add a line", with(2, "0x0\r"), ""},
        {"a keyword that is no byte", with(8, "0x100"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registration::BuildCommands(c.keywords), c.expected) << c.name;
}

// Only the integer part counts, then F = C × 9/5 + 32 rounded: "22.8" takes 22, giving 71.6 and
// then 72; "-18" gives -0.4 and then 0; text with no leading number counts as 0 and gives 32,
// while leading digits count, so "12abc" gives 53.6 and then 54.
TEST(Sensor, FahrenheitFromTheIntegerPartRounded) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"23", "73"},
        {"-5", "23"},
        {"22.8", "72"},
        {"25", "77"},
        {"0", "32"},
        {"-40.5", "-40"},
        {"abc", "32"},
        {"", "32"},
        {" +37", "99"},
        {"100", "212"},
        {"-17", "1"},
        {"-18", "0"},
        {"12abc", "54"},
        {"99999999999999999999", "3865470597"},
        {"-99999999999999999999", "-3865470534"},
    };
    // The two twenty-digit cases match 2147483647 and -2147483648, the 32-bit int limits,
    // converted: 3865470564.6 + 32 rounds to 3865470597.
    for (const auto& [celsius, fahrenheit] : cases)
        EXPECT_EQ(sensor::FahrenheitText(celsius), fahrenheit) << celsius.toStdString();
}

// Only lines whose key is exactly TEMP or HUMIDITY are read, so "XTEMP=5" is skipped; a missing
// value prints as empty and its Fahrenheit as 32.
TEST(Sensor, ResultTextShowsTheValuesAsSent) {
    // U+00B0, the degree sign, built from its code point.
    const QString degree(QChar(0x00B0));
    struct Case {
        QString body;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"TEMP=25\r\nHUMIDITY=40", "T 25 " + degree + "C/  77 " + degree + "F\nH 40 %"},
        {"TEMP=22.8\r\nHUMIDITY=55.5", "T 22.8 " + degree + "C/  72 " + degree + "F\nH 55.5 %"},
        {"HUMIDITY=101", "T  " + degree + "C/  32 " + degree + "F\nH 101 %"},
        {"TEMP=", "T  " + degree + "C/  32 " + degree + "F\nH  %"},
        {"?", "T  " + degree + "C/  32 " + degree + "F\nH  %"},
        {"XTEMP=5\r\nTEMP=-40.5", "T -40.5 " + degree + "C/  -40 " + degree + "F\nH  %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sensor::ResultText(sensor::ParseEnvironment(c.body), "T", "H"), c.expected)
            << c.body.toStdString();
    // A 64 KiB value passes through the parser whole, and its Fahrenheit text is the same figure
    // as the twenty-digit case.
    const QString huge(64 * 1024, u'7');
    const sensor::Reading reading = sensor::ParseEnvironment("TEMP=" + huge + "\r\nHUMIDITY=" + huge);
    EXPECT_EQ(reading.temperature, huge);
    EXPECT_TRUE(sensor::ResultText(reading, "T", "H").contains("3865470597"));
}

// Each test gets a fresh temporary folder, removed with the fixture, and looks chart names up in
// it.
class ChartLookup : public ::testing::Test {
protected:
    // A failed open ends only this helper through ASSERT_TRUE and marks the test failed.
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // When a file is found the result is its path, whose file name the tests compare.
    std::optional<QString> Find(const QString& name) { return charts::FindChartFile(folder.path(), name); }

    QTemporaryDir folder;
};

// The lookup ignores case but skips empty files and directories; when names differ only in case,
// only an exact match is taken.
TEST_F(ChartLookup, FindsRegularNonEmptyFilesIgnoringCase) {
    Write("pitch_A4.prn", "job");
    Write("PITCH_LT.PRN", "job");
    // Empty, so it must not be found.
    Write("ghost_A4.prn", "");
    // A directory with a chart's name must not count as a file.
    ASSERT_TRUE(QDir(folder.path()).mkdir("banding_A4.prn"));
    // These two differ only in case, so "MQ_A4.PRN" matches neither exactly and finds none.
    Write("mq_a4.prn", "job");
    Write("MQ_A4.prn", "job");
    struct Case {
        QString name;
        QString found; // empty: none
    };
    const std::vector<Case> cases = {
        {"pitch_A4.prn", "pitch_A4.prn"},
        {"pitch_a4.PRN", "pitch_A4.prn"},
        {"pitch_LT.prn", "PITCH_LT.PRN"},
        {"ghost_A4.prn", ""},
        {"banding_A4.prn", ""},
        {"alignment_A4.prn", ""},
        {"MQ_A4.PRN", ""}, // two names differ only in case: neither is sure to be the one sent
        {"MQ_A4.prn", "MQ_A4.prn"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QString> found = Find(c.name);
        EXPECT_EQ(found ? QFileInfo(*found).fileName() : QString(), c.found) << c.name.toStdString();
    }
    // A folder that does not exist yields no file.
    EXPECT_FALSE(charts::FindChartFile(folder.filePath("missing"), u"pitch_A4.prn"));
}

TEST_F(ChartLookup, AnUnreadableFileIsNone) {
    // Root reads a file whatever its mode bits say, so the test could not make it unreadable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    Write("pitch_A4.prn", "job");
    // Leaves the owner write permission but no read permission.
    ASSERT_TRUE(QFile::setPermissions(folder.filePath("pitch_A4.prn"), QFileDevice::WriteOwner));
    EXPECT_FALSE(Find("pitch_A4.prn"));
}

TEST(Charts, PatternLiesInTheFolderOfTheFileFound) {
    // The pattern takes the place of the found file's name and keeps its folder.
    EXPECT_EQ(charts::PathPattern("/opt/tavo/CHARTFILE/pitch_LT.prn", u"pitch_%s.PRN"),
              "/opt/tavo/CHARTFILE/pitch_%s.PRN");
    // Counts charts whose A4 file has "_A4." and letter file "_LT."; exactly six do, and every
    // pattern has the "_%s." slot.
    int withA4AndLetter = 0;
    for (const charts::Chart& chart : charts::Charts()) {
        withA4AndLetter += chart.a4File.contains(u"_A4.") && chart.letterFile.contains(u"_LT.") ? 1 : 0;
        EXPECT_TRUE(chart.pattern.contains(u"_%s."));
    }
    EXPECT_EQ(withA4AndLetter, 6);
}

} // namespace
} // namespace tavo::toolbox
