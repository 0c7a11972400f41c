// The selection window's list rules, without a printer or a screen.
#include "toolbox/app/select/SearchData.h"

#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// Builds an entry the way a search would: an address containing a dot gets kind 1, any other gets
// kind 2, and the display name comes from the MAC suffix.
NetworkPrinterEntry Entry(const QString& mac, const QString& address, const QString& ports = {}) {
    NetworkPrinterEntry entry;
    entry.macSuffix = mac;
    entry.address = address;
    entry.addressKind = address.contains(u'.') ? 1 : 2;
    entry.portNames = ports;
    entry.displayName = DisplayNameFor(mac);
    return entry;
}

TEST(SearchDataTest, MacSuffixAndDisplayName) {
    struct Case {
        QByteArray octets;
        QString suffix;
        QString name;
    };
    // Suffixes are upper-case hex and are padded with zeros when the buffer is short: 01020304 has
    // only its fourth byte, 04, which gives 040000, and an empty buffer gives 000000, whose name
    // has nothing after the prefix.
    const Case cases[] = {
        {QByteArray::fromHex("0000aa5c3e71"), "5C3E71", "TavoP7315-5C3E71"},
        {QByteArray::fromHex("001122000000"), "000000", "TavoP7315-"},
        // The answer buffer is longer than the address; only bytes 4 to 6 count.
        {QByteArray::fromHex("0102030a0b0cffff"), "0A0B0C", "TavoP7315-0A0B0C"},
        {QByteArray::fromHex("01020304"), "040000", "TavoP7315-040000"},
        {QByteArray(), "000000", "TavoP7315-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.octets.toHex().toStdString());
        EXPECT_EQ(MacSuffix(c.octets), c.suffix);
        EXPECT_EQ(DisplayNameFor(MacSuffix(c.octets)), c.name);
    }
}

TEST(SearchDataTest, SpoolerPortsAttachToTheirExactAddress) {
    NetworkPrinterList list{Entry("AAAAAA", "10.0.0.1"), Entry("BBBBBB", "10.0.0.10"),
                            Entry("CCCCCC", "fe80::1")};
    AttachSpoolerPorts(list, {{"IP_10.0.0.1", "10.0.0.1"},
                              {"Office", "10.0.0.1"},
                              {"IP_10.0.0.100", "10.0.0.100"},
                              {"WSD-1", "FE80::1"}}); // not the same text
    // Several ports on one address are joined with a slash, in the order given.
    EXPECT_EQ(list[0].portNames, "IP_10.0.0.1/Office");
    EXPECT_EQ(list[1].portNames, "");
    EXPECT_EQ(list[2].portNames, "");
}

TEST(SearchDataTest, SamePrinterOverTwoAddressesIsListedOnce) {
    struct Case {
        const char* name;
        NetworkPrinterList input;
        QList<NetworkRow> rows;
    };
    // Entries are merged when their suffixes match regardless of case, except 000000. The merged
    // row takes the place of the first entry, puts the IPv4 address and its ports first, and
    // leaves out empty port texts when joining.
    const Case cases[] = {
        {"IPv6 after IPv4",
         {Entry("5C3E71", "10.0.0.5", "IP_10.0.0.5"), Entry("5c3e71", "fd00::5", "WSD-5")},
         {{"TavoP7315-5C3E71", "IP_10.0.0.5/WSD-5", "10.0.0.5/fd00::5"}}},
        {"IPv4 after IPv6 goes first",
         {Entry("5C3E71", "fd00::5", "WSD-5"), Entry("5C3E71", "10.0.0.5", "IP_10.0.0.5")},
         {{"TavoP7315-5C3E71", "IP_10.0.0.5/WSD-5", "10.0.0.5/fd00::5"}}},
        {"no slash next to an empty port text",
         {Entry("5C3E71", "10.0.0.5"), Entry("5C3E71", "fd00::5", "WSD-5")},
         {{"TavoP7315-5C3E71", "WSD-5", "10.0.0.5/fd00::5"}}},
        {"unknown MAC is never merged",
         {Entry("000000", "10.0.0.5"), Entry("000000", "10.0.0.6")},
         {{"TavoP7315-", "", "10.0.0.5"}, {"TavoP7315-", "", "10.0.0.6"}}},
        {"others keep their order",
         {Entry("111111", "10.0.0.1"), Entry("222222", "10.0.0.2"), Entry("111111", "fd00::1"),
          Entry("333333", "10.0.0.3")},
         {{"TavoP7315-111111", "", "10.0.0.1/fd00::1"},
          {"TavoP7315-222222", "", "10.0.0.2"},
          {"TavoP7315-333333", "", "10.0.0.3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MergeSamePrinters changes the list in place, so each case works on a copy of its input.
        NetworkPrinterList list = c.input;
        MergeSamePrinters(list);
        EXPECT_EQ(NetworkRows(list), c.rows);
    }
}

TEST(SearchDataTest, ChoosingARowPicksItsTarget) {
    EXPECT_EQ(TargetFromAddressColumn("10.0.0.5/fd00::5"), "10.0.0.5");
    EXPECT_EQ(TargetFromAddressColumn("fd00::5"), "fd00::5");

    // A USB printer without a serial number gets no row; the others keep the exact spelling of
    // their serial.
    const UsbPrinterList usb{{"USB001", "P7315ex Color Laser", ""},
                             {"USB002", "P7315ex Color Laser", "TVP1"},
                             {"USB003", "P7315ex Color Laser", "tvp1"}};
    EXPECT_EQ(UsbRows(usb),
              (QList<UsbRow>{{"TVP1", "P7315ex Color Laser"}, {"tvp1", "P7315ex Color Laser"}}));
    EXPECT_EQ(UsbPortOfSerial(usb, "TvP1"), "USB002") << "the first match, ignoring case";
    EXPECT_EQ(UsbPortOfSerial(usb, "TVP2"), std::nullopt);
}

TEST(SearchDataTest, SerialNumberFromTheIdentityReply) {
    // The identity query text is the key under which its reply is stored, so an item counts only
    // if its echo matches the query exactly, line end included.
    const QString key = QLatin1String(IdentityQuery);
    struct Case {
        const char* name;
        PjlReplyItems items;
        std::optional<QString> serial;
    };
    // The cases separate three results. The serial itself comes from the text after SERIALNUM= on
    // its CRLF-separated line. An empty string comes when that text is empty or when items came
    // but none under the identity query. nullopt comes when the reply lacks the key or no items
    // came at all.
    const Case cases[] = {
        {"middle line",
         {{key, "SERVICETAG=7PX\r\nSERIALNUM=TVP7315000123\r\nPRINTERTYPE=COLOR"}},
         "TVP7315000123"},
        {"last line", {{key, "SERIALNUM=ABC"}}, "ABC"},
        {"empty serial", {{key, "SERIALNUM=\r\nX=1"}}, ""},
        {"no serial key", {{key, "SERVICETAG=7PX\r\nPRINTERTYPE=COLOR"}}, std::nullopt},
        {"no items", {}, std::nullopt},
        {"only other items", {{"@PJL INFO IWAOPTIONS\r\n", "SERIALNUM=NOTOURS"}}, ""},
        {"echo without its line end is another query", {{"@PJL INFO IWADEVICE", "SERIALNUM=X"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SerialFromIdentityReply(c.items), c.serial);
    }
}

} // namespace
} // namespace tavo::toolbox
