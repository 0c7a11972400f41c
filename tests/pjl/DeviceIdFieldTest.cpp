/*
 * Checks how a semicolon-separated device-id string is read. A field's value is taken from the
 * last segment that starts with the exact-case name and ends in a semicolon, and when asked it is
 * decoded from standard base64 into upper-case hex, with any bad input giving an empty string. The
 * status helpers then read a status code and a paper code from fixed positions in that hex, and
 * give nullopt when the hex is too short.
 */
#include "toolbox/comm/pjl/DeviceIdField.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

struct FieldCase {
    const char* name;
    QString deviceId;
    const char* field;
    bool decode;
    QString expected;
};

// gtest finds this overload and prints the case name in failures instead of the struct's raw
// bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceIdFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(DeviceIdFieldTest, GivesTheFieldValue) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(ParseDeviceIdField(c.deviceId, QString::fromLatin1(c.field), c.decode), c.expected);
}

// The naming lambda turns each case name into the test's suffix, so names must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, DeviceIdFieldTest,
    testing::Values(FieldCase{"ModelFollowedBySemicolon", "MFG:Tavo;MDL:P7315ex Color Laser;CMD:PJL;",
                              "MDL:", false, "P7315ex Color Laser"},
                    FieldCase{"ModelAsLastFieldWithoutSemicolonIsEmpty", "MFG:Tavo;MDL:P7315ex Color Laser",
                              "MDL:", false, ""},
                    FieldCase{"LastMatchWins", "MDL:first;MDL:second;", "MDL:", false, "second"},
                    FieldCase{"NameMustStartTheSegment", "XMDL:nope;", "MDL:", false, ""},
                    FieldCase{"NameIsMatchedWithItsCase", "mdl:lower;Mdl:mixed;", "MDL:", false, ""},
                    FieldCase{"NoSemicolonAtAll", "MDL:P7315ex Color Laser", "MDL:", false, ""},
                    FieldCase{"EmptyValue", "MDL:;", "MDL:", false, ""},
                    FieldCase{"EmptyDeviceId", "", "MDL:", false, ""},
                    FieldCase{"DecodedAsUpperHex", "STS:AAABFv8=;", "STS:", true, "00000116FF"},
                    FieldCase{"UnpaddedBase64Decodes", "STS:AAABFv8;", "STS:", true, "00000116FF"},
                    FieldCase{"InvalidCharacterFails", "STS:AAA*Fv8=;", "STS:", true, ""},
                    FieldCase{"UrlAlphabetFails", "STS:-_-_;", "STS:", true, ""},
                    FieldCase{"WhiteSpaceFails", "STS:AAAB Fv8=;", "STS:", true, ""},
                    FieldCase{"LoneTrailingCharacterFails", "STS:AAABF;", "STS:", true, ""},
                    FieldCase{"MisplacedPaddingFails", "STS:AA=BFv8=;", "STS:", true, ""},
                    FieldCase{"NonLatinTextFails", QStringLiteral("STS:AAAB\u00e9v8=;"), "STS:", true, ""},
                    FieldCase{"MissingDecodedFieldIsEmpty", "MDL:x;", "STS:", true, ""}),
    [](const testing::TestParamInfo<FieldCase>& param) { return std::string(param.param.name); });

// A 50-byte status whose code is 0x116 and whose tray paper word is 0x42 (0x42 & 0x3F = 2, A4) unless given.
QString StatusDeviceId(int statusBytes, char paperByte = 0x42) {
    // Zero-filled except for the code bytes, and the paper bytes are written only when the status
    // is long enough to hold them. A 4-byte status therefore has a code but no paper.
    QByteArray status(statusBytes, '\0');
    status[2] = 0x01;
    status[3] = 0x16;
    if (statusBytes >= 50) {
        status[48] = 0x00;
        status[49] = paperByte;
    }
    return QStringLiteral("MDL:P7315ex Color Laser;STS:%1;").arg(QString::fromLatin1(status.toBase64()));
}

TEST(DeviceIdStatusTest, StatusCodeAndPaperComeFromTheirHexPositions) {
    const QString hex = StatusHexFromDeviceId(StatusDeviceId(50));
    // Two hex digits per byte: 50 bytes give 100 digits.
    ASSERT_EQ(hex.size(), 100);
    EXPECT_EQ(StatusCodeFromStatusHex(hex), 0x116u);
    EXPECT_EQ(PaperCodeFromStatusHex(hex), PaperCodeA4);
    EXPECT_EQ(ModelFromDeviceId(StatusDeviceId(50)), SupportedModel);
}

// The paper code is the low six bits of its byte: bit 0x20 belongs to it, 0x40 and 0x80 do not.
TEST(DeviceIdStatusTest, PaperCodeIsTheLowSixBits) {
    // Worked masks: 0x62 & 0x3F = 0x22, 0xE1 & 0x3F = 0x21, and 0x40 & 0x3F = 0. 0xE1 needs the
    // cast because it does not fit a signed char.
    const std::pair<char, int> cases[] = {
        {0x42, 2}, {0x62, 0x22}, {0x3F, 0x3F}, {static_cast<char>(0xE1), 0x21}, {0x40, 0}};
    for (const auto& [byte, code] : cases)
        EXPECT_EQ(PaperCodeFromStatusHex(StatusHexFromDeviceId(StatusDeviceId(50, byte))), code)
            << static_cast<int>(static_cast<unsigned char>(byte));
}

TEST(DeviceIdStatusTest, ShortStatusGivesNoPaperAndNoCodeWhenTooShort) {
    // A 4-byte status gives 8 hex digits, which reach the code's bytes 2 and 3 but no paper. A
    // 4-digit hex or an empty one is too short for the code itself.
    const QString shortHex = StatusHexFromDeviceId(StatusDeviceId(4));
    EXPECT_EQ(StatusCodeFromStatusHex(shortHex), 0x116u);
    EXPECT_EQ(PaperCodeFromStatusHex(shortHex), std::nullopt);
    EXPECT_EQ(StatusCodeFromStatusHex(QStringLiteral("0116")), std::nullopt);
    EXPECT_EQ(StatusCodeFromStatusHex(QString()), std::nullopt);
}

TEST(DeviceIdStatusTest, HugeFieldIsReturnedWhole) {
    const QString value(1 << 20, QLatin1Char('A'));
    EXPECT_EQ(ParseDeviceIdField("MDL:" + value + ";", QStringLiteral("MDL:"), false), value);
    // Each 4 base64 characters decode to 3 bytes, which become 6 hex digits, so 2^20 characters
    // give 3·2^18 bytes and 3·2^19 digits, which is (3 << 20) / 2.
    EXPECT_EQ(ParseDeviceIdField("STS:" + value + ";", QStringLiteral("STS:"), true).size(), (3 << 20) / 2);
}

} // namespace
} // namespace tavo::toolbox
