// TCP/IP rules: which interface the page writes and which address fields it accepts.
#include "toolbox/pages/settings/TcpIpRules.h"

#include "../values/QtPrinting.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

TEST(TcpIpRules, WiredOnlyWithMpc) {
    EXPECT_TRUE(UsesWiredInterface(u"DUPLEX HDD TRAY2 MPC"));
    EXPECT_FALSE(UsesWiredInterface(u"DUPLEX HDD TRAY2"));
    EXPECT_FALSE(UsesWiredInterface(u""));
    EXPECT_EQ(InterfaceKeys(true).addressCommand, u"@PJL IWASETTCPIP IPADDRESS=%s\r\n");
    EXPECT_EQ(InterfaceKeys(false).addressCommand, u"@PJL IWASETTCPIP WLIPADDRESS=%s\r\n");
    EXPECT_EQ(InterfaceKeys(false).modeKey, u"WLIPMODE=");
    EXPECT_TRUE(IsManualMode(u"manual"));
    EXPECT_FALSE(IsManualMode(u"DHCP"));
}

struct FieldCase {
    AddressField field;
    const char* dotted;
    bool acceptable;
};

TEST(TcpIpRules, FieldChecks) {
    const FieldCase cases[] = {
        {AddressField::Address, "192.168.0.1", true},
        {AddressField::Address, "", false},           // fewer than four parts filled
        {AddressField::Address, "127.0.0.1", false},  // loopback
        {AddressField::Address, "10.0.0.256", false}, // a part above 255
        {AddressField::Address, "10.0.0", false},
        {AddressField::Gateway, "0.0.0.0", true},
        {AddressField::Gateway, "127.1.1.1", false},
        {AddressField::Mask, "255.255.255.0", true},
        {AddressField::Mask, "0.0.0.0", true},
        {AddressField::Mask, "255.0.255.0", false},
        {AddressField::Mask, "255.255.255.255", false},
        {AddressField::Mask, "", false},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(IsAcceptableField(c.field, QString::fromLatin1(c.dotted)), c.acceptable) << c.dotted;
    // A simulated printer on a loopback address may move to another one; a mask is no address.
    EXPECT_TRUE(IsAcceptableField(AddressField::Address, u"127.0.0.61", true));
    EXPECT_TRUE(IsAcceptableField(AddressField::Gateway, u"127.0.0.1", true));
    EXPECT_FALSE(IsAcceptableField(AddressField::Address, u"127.0.0.256", true));
    EXPECT_FALSE(IsAcceptableField(AddressField::Mask, u"127.0.0.0", true));
    EXPECT_EQ(FieldErrorTextId(AddressField::Address), 7826);
    EXPECT_EQ(FieldErrorTextId(AddressField::Mask), 7827);
    EXPECT_EQ(FieldErrorTextId(AddressField::Gateway), 7828);
}

} // namespace
} // namespace tavo::toolbox
