// What one question to the CUPS spooler costs: the USB devices stay ports without a server, and a device is
// opened only to match a usb:// queue, once per operation however many questions the operation asks.
#include "PrivateCupsd.h"
#include "platform/spooler/CupsSpooler.h"
#include "toolbox/comm/spooler/SpoolerPorts.h"
#include "toolbox/comm/transport/UsbPrinterPort.h"

#include <QTemporaryDir>
#include <atomic>
#include <cups/cups.h>
#include <gtest/gtest.h>

namespace {

using namespace tavo::platform;
using namespace tavo::toolbox;

// A USB device that can only report the device ID it was built with. Write and Read always fail,
// so a spooler can identify it but never print through it.
class IdOnlyDevice final : public UsbDevice {
public:
    explicit IdOnlyDevice(QByteArray id) : id_(std::move(id)) {}
    bool Write(const char*, qint64, qint64*) override { return false; }
    bool Read(QByteArray*, qint64) override { return false; }
    // left(maxLen) cuts the ID to the requested length, as a real device read into a buffer of
    // that size would.
    std::optional<QByteArray> DeviceId(int maxLen) override { return id_.left(maxLen); }

private:
    QByteArray id_;
};

// Three present printers; counts every open.
class CountingUsbProvider final : public UsbDeviceProvider {
public:
    explicit CountingUsbProvider(std::shared_ptr<std::atomic<int>> opens) : opens_(std::move(opens)) {}

    // Ids 1 to 3 are the devices the spooler lists as USB001 to USB003. Listing them never calls
    // Open, so it does not touch the counter.
    QList<UsbDeviceInfo> PresentDevices() const override {
        return {{1, "/dev/usb/lp0"}, {2, "/dev/usb/lp1"}, {3, "/dev/usb/lp2"}};
    }
    std::unique_ptr<UsbDevice> Open(const QString& path) const override {
        ++*opens_;
        const QByteArray serial = "SER" + path.right(1).toLatin1();
        return std::make_unique<IdOnlyDevice>("MFG:Tavo;MDL:P7315ex Color Laser;SN:" + serial + ";");
    }

private:
    std::shared_ptr<std::atomic<int>> opens_;
};

// Sets the server both in the environment and in the library's current setting, so later CUPS
// calls in this process use it either way.
void UseServer(const QString& server) {
    qputenv("CUPS_SERVER", server.toUtf8());
    cupsSetServer(server.toUtf8().constData());
}

TEST(CupsSpoolerUnreachableTest, PresentUsbPrintersAreStillListed) {
    QTemporaryDir dir;
    // A socket path in a fresh temporary folder, where nothing listens, so every request to a
    // server fails.
    UseServer(dir.filePath("no-server.sock"));
    auto opens = std::make_shared<std::atomic<int>>(0);
    auto spooler = std::make_shared<CupsSpooler>(std::make_unique<CountingUsbProvider>(opens));

    // Reading queues fails, yet Ports still succeeds with the present USB devices alone.
    EXPECT_FALSE(spooler->Printers()) << "the queues cannot be read";
    const std::optional<QList<SpoolerPort>> ports = spooler->Ports();
    ASSERT_TRUE(ports);
    QStringList names;
    for (const SpoolerPort& port : *ports)
        names.append(port.name + " " + port.monitor);
    EXPECT_EQ(names, QStringList({"USB001 USBMON.DLL", "USB002 USBMON.DLL", "USB003 USBMON.DLL"}));
    EXPECT_EQ(opens->load(), 0) << "listing ports opens no device";

    // The selection window's USB list comes from these ports.
    UsbPrinterPort usb(std::make_shared<CountingUsbProvider>(opens), spooler);
    // UsbPrinterPort builds its device list from the spooler's ports, so it still finds all three
    // printers with no server.
    ASSERT_TRUE(usb.EnumerateDevices());
    EXPECT_EQ(usb.FoundDevices().size(), 3);
}

class CupsSpoolerLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without a usable cupsd skips these tests instead of failing them.
        const QString failure = cupsd_.Start();
        if (!failure.isEmpty())
            GTEST_SKIP() << "a private cupsd cannot run here: " << failure.toStdString();
        UseServer(cupsd_.SocketPath());
    }
    void TearDown() override { cupsd_.Stop(); }

    void AddQueue(const QString& name, const QString& uri) {
        const QString failure = cupsd_.AddQueue(name, uri);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    PrivateCupsd cupsd_;
};

TEST_F(CupsSpoolerLoadTest, DevicesAreOpenedOnlyToMatchAUsbQueueAndOncePerOperation) {
    AddQueue("Tavo_Socket", "socket://127.0.0.1:9100");
    AddQueue("Tavo_Ipp", "ipp://127.0.0.1:631/ipp/print");

    auto opens = std::make_shared<std::atomic<int>>(0);
    {
        const CupsSpooler spooler(std::make_unique<CountingUsbProvider>(opens));
        const std::optional<PrinterQueueTarget> queue = ResolvePrinterQueue("Tavo_Socket", spooler);
        ASSERT_TRUE(queue);
        EXPECT_EQ(queue->target, "127.0.0.1");
        EXPECT_EQ(ResolveWsdPortHost("WSD-ipp://127.0.0.1:631/ipp/print", spooler), "127.0.0.1");
        EXPECT_EQ(opens->load(), 0) << "no usb:// queue: no device is opened";
    }

    AddQueue("Tavo_Usb", "usb://Tavo/P7315ex%20Color%20Laser?serial=SER2");
    const CupsSpooler spooler(std::make_unique<CountingUsbProvider>(opens));
    const std::optional<PrinterQueueTarget> queue = ResolvePrinterQueue("Tavo_Usb", spooler);
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->target, "USB003");
    EXPECT_EQ(queue->type, QueueTypeUsb);
    // The operation asked for the printer, its port's address and the port list: one load, each of the
    // three devices opened once.
    EXPECT_EQ(opens->load(), 3);
}

} // namespace
