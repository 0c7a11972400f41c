// The worker's pure rules: readiness table, status word fields, password encoding, paper substitution.
#include "toolbox/comm/worker/DeviceStatus.h"
#include "toolbox/comm/worker/PanelPassword.h"
#include "toolbox/comm/worker/PaperSubstitution.h"
#include "toolbox/comm/worker/ReadyStatusTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// One row of the readiness check: a status option bit mask, a status code, and whether IsReady
// must call the printer ready for that pair.
struct ReadinessCase {
    quint32 option;
    quint32 code;
    bool ready;
};

// The same code can pass one option and fail another, for example 0x120 is ready under 0x01 but
// not under 0x02, so readiness comes from the option's row and not from the code alone.
TEST(ReadyStatusTableTest, RowsDecideReadiness) {
    const ReadinessCase cases[] = {
        {0x01, 0x120, true},
        {0x01, 0x131, true},
        {0x01, 0x132, false},
        {0x01, 0x136, false},
        {0x01, 0x13E, true},
        {0x01, 0x116, false},
        {0x02, 0x120, false},
        {0x04, 0x13E, false},
        {0x08, 0x116, false},
        {0x08, 0x117, true},
        {0x10, 0x116, true},
        {0x20, 0x117, false},
        {0x20, 0x118, false},
        {0x20, 0x13D, false},
        {0x20, 0x120, true},
        {0x40, 0x136, true},
        {0x40, 0x146, false},
        {0x40, 0x145, true},
        {0x40, 0x14D, true},
        {0x40, 0x14E, false},
        // The first matching row wins: 0x03 is row 0x01, 0x28 is row 0x08.
        {0x03, 0x120, true},
        {0x28, 0x117, true},
        {0x28, 0x116, false},
        // No row for the bits: ready; the paper bit alone selects no row.
        {0x8000, 0x116, true},
        {0x10000, 0x116, true},
    };
    // The hex message names the failing option and code, since the rows carry no names of their
    // own.
    for (const ReadinessCase& c : cases) {
        EXPECT_EQ(ReadyStatusTable::IsReady(c.option, c.code), c.ready)
            << std::hex << "option 0x" << c.option << " code 0x" << c.code;
    }
}

// The status word is 100 characters: eight hex digits of status code, 88 zeros, then four digits
// whose last byte holds the paper code.
TEST(DeviceStatusTest, CodeAndPaperComeFromTheirBytes) {
    QString word = QStringLiteral("00000116") + QString(88, u'0') + QStringLiteral("00C6");
    EXPECT_EQ(DeviceStatus::StatusCode(word), 0x116u);
    EXPECT_EQ(DeviceStatus::PaperCode(word), 6); // 0xC6 & 0x3F
    // One character short of 100 leaves no whole paper byte, so PaperCode gives nothing.
    EXPECT_EQ(DeviceStatus::PaperCode(word.left(99)), std::nullopt);
    // StatusCode takes exactly eight plain hex digits: seven digits, an embedded space or a
    // leading sign each give nullopt.
    EXPECT_EQ(DeviceStatus::StatusCode(QStringLiteral("0000011")), std::nullopt);
    EXPECT_EQ(DeviceStatus::StatusCode(QStringLiteral("0000 116")), std::nullopt);
    EXPECT_EQ(DeviceStatus::StatusCode(QStringLiteral("+0000116")), std::nullopt);
}

// The expected strings pin the exact output for two keys; the same digits give different results
// under each key, so the key enters the encoding.
TEST(PanelPasswordTest, EncodesTheDigitsTimesHundred) {
    const QByteArray key = QByteArray::fromHex("5A3C96E1");
    EXPECT_EQ(PanelPassword::Encode(QStringLiteral("0000"), key), QStringLiteral("agym0WoM")); // "000000"
    EXPECT_EQ(PanelPassword::Encode(QStringLiteral("1234"), key), QStringLiteral("aw6l1WoM")); // "123400"
    const QByteArray other = QByteArray::fromHex("01020304");
    EXPECT_EQ(PanelPassword::Encode(QStringLiteral("0000"), other), QStringLiteral("MTIzNDEy"));
    EXPECT_EQ(PanelPassword::Encode(QStringLiteral("1234"), other), QStringLiteral("MDAwMDEy"));
}

// Empty, too short, too long, a letter, a leading space or sign, and a first character outside
// ASCII are all refused.
TEST(PanelPasswordTest, RefusesAnythingButFourDigits) {
    const QByteArray key = QByteArray::fromHex("5A3C96E1");
    for (const char* typed : {"", "123", "12345", "12a4", " 123", "-123", "+123", "\xd9\xa1\x32\x33\x34"})
        EXPECT_EQ(PanelPassword::Encode(QString::fromUtf8(typed), key), std::nullopt) << typed;
    // A three-byte key is refused even with four valid digits.
    EXPECT_EQ(PanelPassword::Encode(QStringLiteral("1234"), QByteArray("abc")), std::nullopt);
}

// The encoded value is placed inside quotes on one PJL line ending in CR LF, so quotes, spaces,
// line breaks and empty input are refused; otherwise the value could close the quote or start a
// second PJL command.
TEST(PanelPasswordTest, PresentCommandTakesOnlyBase64) {
    EXPECT_EQ(PanelPassword::PresentCommand(QStringLiteral("aw6l1WoM")),
              QStringLiteral("@PJL IWAPWD PNLENCRYPTPWD=\"aw6l1WoM\"\r\n"));
    for (const char* bad : {"", "a\"b", "ab\r\n@PJL REBOOT", "a b"})
        EXPECT_EQ(PanelPassword::PresentCommand(QString::fromLatin1(bad)), std::nullopt) << bad;
}

// Only the first %s becomes the paper name: "%s/%s" turns into "LT/%s", and other percent
// sequences are left as they are.
TEST(PaperSubstitutionTest, ReplacesOnlyTheFirstPlaceholder) {
    const struct {
        const char* command;
        const char* expected;
    } cases[] = {
        {"pitch_%s.PRN", "pitch_LT.PRN"},
        {"%s/%s", "LT/%s"},
        {"100%d %n %x", "100%d %n %x"},
        {"no placeholder", "no placeholder"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaperSubstitution::Apply(QString::fromLatin1(c.command), QStringLiteral("LT")),
                  QString::fromLatin1(c.expected))
            << c.command;
}

TEST(PaperSubstitutionTest, FindsTheChartFileIgnoringCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Creates a one-byte file of the given name in the temporary folder.
    const auto touch = [&](const QString& name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    };
    touch(QStringLiteral("pitch_LT.prn"));
    touch(QStringLiteral("grid_a4.PRN"));
    touch(QStringLiteral("grid_A4.prn"));

    // The requested name differs from the file on disk only in case, and the name on disk is
    // returned.
    EXPECT_EQ(PaperSubstitution::ResolveFile(dir.filePath(QStringLiteral("pitch_LT.PRN"))),
              dir.filePath(QStringLiteral("pitch_LT.prn")));
    EXPECT_EQ(PaperSubstitution::ResolveFile(dir.filePath(QStringLiteral("pitch_LT.prn"))),
              dir.filePath(QStringLiteral("pitch_LT.prn")));
    // Two names differ only in case: the exact one is taken, a third spelling is ambiguous.
    EXPECT_EQ(PaperSubstitution::ResolveFile(dir.filePath(QStringLiteral("grid_A4.prn"))),
              dir.filePath(QStringLiteral("grid_A4.prn")));
    EXPECT_EQ(PaperSubstitution::ResolveFile(dir.filePath(QStringLiteral("GRID_A4.PRN"))), std::nullopt);
    // No file matches this name in any case, so nothing is returned.
    EXPECT_EQ(PaperSubstitution::ResolveFile(dir.filePath(QStringLiteral("pitch_A4.PRN"))), std::nullopt);
}

} // namespace
} // namespace tavo::toolbox
