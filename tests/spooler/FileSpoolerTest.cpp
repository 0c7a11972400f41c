/*
 * Tests FileSpooler, which reads printers, ports and web-services devices from a JSON file and
 * writes printer attributes back to it. Each test gets its own temporary folder. WriteText puts
 * raw text there, while WriteSpoolerFile and ReadSpoolerFile round-trip structured content. The
 * tests cover malformed entries, unreadable files, writes that keep the rest of the file, and
 * several writers at once.
 */
#include "platform/spooler/FileSpooler.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using namespace tavo::platform;

class FileSpoolerTest : public ::testing::Test {
protected:
    QString File() const { return dir_.filePath("spooler.json"); }
    // ASSERT inside this void helper only returns from the helper, so a failed open is reported
    // but the calling test goes on.
    void WriteText(const QByteArray& text) const {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir_;
};

TEST_F(FileSpoolerTest, ReadsTheDocumentedForm) {
    WriteText(R"({
      "printers": [
        {"name": "Tavo P7315ex", "port": "USB001", "attributes": 2048},
        {"name": "Office", "port": "127.0.0.5"},
        {"name": "Broken", "port": "x", "attributes": -1},
        {"port": "nameless"}
      ],
      "ports": [
        {"name": "USB001", "monitor": "USBMON.DLL"},
        {"name": "127.0.0.5", "monitor": "TCPMON.DLL", "config": {"IPAddress": "127.0.0.5", "Bad": 5}},
        {"name": "LPT1:"}
      ],
      "wsdDevices": [{"devicePath": "urn:uuid:1", "location": "http://[::1]/"}]
    })");
    // Of four printer entries only two survive: "Broken", with a negative attributes value, and
    // the nameless entry are dropped. A missing attributes field reads as 0, and 2048 equals
    // PrinterAttributeEnableBidi.
    const FileSpooler spooler(File());
    const auto printers = spooler.Printers();
    ASSERT_TRUE(printers);
    ASSERT_EQ(printers->size(), 2);
    EXPECT_EQ(printers->at(0).attributes, PrinterAttributeEnableBidi);
    EXPECT_EQ(printers->at(1).attributes, 0u);
    // Printer lookup ignores case ("office" finds "Office").
    EXPECT_EQ(spooler.Printer("office")->portName, "127.0.0.5");

    const auto ports = spooler.Ports();
    ASSERT_TRUE(ports);
    ASSERT_EQ(ports->size(), 3);
    // A port with no monitor field gets "Local Port".
    EXPECT_EQ(ports->at(2).monitor, "Local Port");
    EXPECT_EQ(spooler.XcvData("127.0.0.5", "IPAddress"), "127.0.0.5");
    // Only string configuration values are answered: "Bad" holds a number. Unknown keys and
    // unknown ports also give no value.
    EXPECT_FALSE(spooler.XcvData("127.0.0.5", "Bad"));
    EXPECT_FALSE(spooler.XcvData("127.0.0.5", "DeviceID"));
    EXPECT_FALSE(spooler.XcvData("USB002", "IPAddress"));
    ASSERT_EQ(spooler.WsdDeviceInterfaces().size(), 1);
    EXPECT_EQ(spooler.WsdDeviceInterfaces()[0].locationInformation, "http://[::1]/");
}

TEST_F(FileSpoolerTest, AnUnreadableFileFailsTheEnumerations) {
    // Invalid JSON, a top-level array and an empty file each fail Ports and Printers. The
    // web-services list is simply empty, since it returns a plain list with no failure state.
    for (const QByteArray& text : {QByteArray("not json"), QByteArray("[1, 2]"), QByteArray()}) {
        WriteText(text);
        const FileSpooler spooler(File());
        EXPECT_FALSE(spooler.Ports()) << text.constData();
        EXPECT_FALSE(spooler.Printers()) << text.constData();
        EXPECT_TRUE(spooler.WsdDeviceInterfaces().isEmpty());
    }
    EXPECT_FALSE(FileSpooler(dir_.filePath("missing.json")).Ports());
}

TEST_F(FileSpoolerTest, SetPrinterAttributesWritesTheFileBackKeepingTheRest) {
    // "First" starts with bidi plus 0x40; setting it to 0x40 must clear bidi there while "Second",
    // the port configuration and the device list are written back unchanged.
    const SpoolerFileContent content{
        {{"First", "USB001", PrinterAttributeEnableBidi | 0x40},
         {"Second", "USB001", PrinterAttributeEnableBidi}},
        {{"USB001", "USBMON.DLL", {}}, {"IP_x", "TCPMON.DLL", {{"IPAddress", "127.0.0.9"}}}},
        {{"urn:1", "http://127.0.0.1/"}}};
    ASSERT_TRUE(WriteSpoolerFile(File(), content));
    FileSpooler spooler(File());
    // The name is matched ignoring case, and an unknown printer returns false.
    ASSERT_TRUE(spooler.SetPrinterAttributes("first", 0x40));
    EXPECT_FALSE(spooler.SetPrinterAttributes("Third", 0));

    const auto reread = ReadSpoolerFile(File());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->printers[0].attributes, 0x40u);
    EXPECT_EQ(reread->printers[1].attributes, PrinterAttributeEnableBidi);
    EXPECT_EQ(reread->ports[1].config.value("IPAddress"), "127.0.0.9");
    ASSERT_EQ(reread->wsdDevices.size(), 1);
    EXPECT_EQ(reread->wsdDevices[0].devicePath, "urn:1");

    // The full 32-bit range is stored and read back unchanged.
    ASSERT_TRUE(spooler.SetPrinterAttributes("First", 0xffffffffu));
    EXPECT_EQ(spooler.Printer("First")->attributes, 0xffffffffu);
}

TEST_F(FileSpoolerTest, ConcurrentAttributeChangesAreAllKept) {
    SpoolerFileContent content;
    constexpr int Printers = 4;
    for (int i = 0; i < Printers; ++i) {
        content.printers.append({QStringLiteral("P%1").arg(i), "USB001", 0});
    }
    ASSERT_TRUE(WriteSpoolerFile(File(), content));
    std::vector<std::thread> threads;
    for (int i = 0; i < Printers; ++i) {
        // Each thread has its own FileSpooler on the same file and changes a different printer ten
        // times. Every printer ending at 10 shows that no write overwrote another thread's change
        // with stale content.
        threads.emplace_back([this, i] {
            FileSpooler spooler(File());
            for (quint32 round = 1; round <= 10; ++round) {
                spooler.SetPrinterAttributes(QStringLiteral("P%1").arg(i), round);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < Printers; ++i) {
        EXPECT_EQ(FileSpooler(File()).Printer(QStringLiteral("P%1").arg(i))->attributes, 10u) << i;
    }
}

} // namespace
