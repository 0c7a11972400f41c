/*
 * Checks the platform USB layer on its own, below any printer port. It parses length-prefixed
 * device ID answers and checks how a usblp-style folder scan turns node names into port numbers.
 * Against a fake simulator that serves sockets in a temporary folder, it checks exclusive opening,
 * bytes in both directions, failure after the far end closes, and the bounded device ID request.
 * The last test sets an environment variable to a simulator folder and expects the system provider
 * to list the simulated device.
 */
#include "FakeUsbSim.h"
#include "platform/usb/FdUsbDevice.h"
#include "platform/usb/SimUsbProvider.h"
#include "platform/usb/UsblpProvider.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::platform {
namespace {

using testing_support::FakeUsbSim;
using namespace std::chrono_literals;

// One raw device ID answer and the ID it must yield; nullopt means DeviceIdFromAnswer must refuse
// the answer.
struct AnswerCase {
    const char* name;
    QByteArray answer;
    std::optional<QByteArray> expected;
};

// gtest uses this overload to print a parameter, so a failing case is reported by its name instead
// of by its raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceIdAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(DeviceIdAnswerTest, LengthPrefixIsHonouredAndBounded) {
    EXPECT_EQ(DeviceIdFromAnswer(GetParam().answer), GetParam().expected);
}

// The two-byte prefix is read big-endian and counts itself. In the first case 0x0007 minus 2
// leaves 5 bytes, "MDL:x", and "junk" is dropped. 0x7fff is far beyond a 7-byte buffer, so only
// the 5 bytes present are taken. A prefix of 2 leaves an empty ID, while a prefix of 1 or an
// answer shorter than two bytes fails.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeviceIdAnswerTest,
    testing::Values(
        AnswerCase{"LengthCountsItself", QByteArray("\x00\x07MDL:xjunk", 11), QByteArray("MDL:x")},
        AnswerCase{"LengthBeyondBufferIsCut", QByteArray("\x7f\xffMDL:x", 7), QByteArray("MDL:x")},
        AnswerCase{"LengthOfPrefixOnlyIsEmpty", QByteArray("\x00\x02MDL", 5), QByteArray()},
        AnswerCase{"LengthBelowTwoFails", QByteArray("\x00\x01MDL", 5), std::nullopt},
        AnswerCase{"OneByteFails", QByteArray("\x00", 1), std::nullopt},
        AnswerCase{"NothingFails", QByteArray(), std::nullopt}),
    [](const testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

// Only "lp" followed by decimal digits counts, and the list comes back sorted by port. lp0 gives
// 1, lp3 gives 4 and lp0010 reads as 10 and gives 11, while lp12345 and the other names are left
// out.
TEST(UsbDeviceFolderTest, NodesNamedLpNumberArePortsNumberPlusOne) {
    QTemporaryDir dir;
    for (const char* name : {"lp3", "lp0", "lpx", "lp", "lp1a", "lp+1", "lp12345", "lp0010"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // UsblpProvider takes the time-out before the folder, but SimUsbProvider takes the folder
    // first.
    const QList<UsbDeviceInfo> devices = UsblpProvider(10ms, dir.path()).PresentDevices();
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[0].portNumber, 1);
    EXPECT_EQ(devices[0].path, dir.filePath("lp0"));
    EXPECT_EQ(devices[1].portNumber, 4);
    EXPECT_EQ(devices[2].portNumber, 11);
    EXPECT_TRUE(SimUsbProvider(dir.path(), 10ms).PresentDevices().isEmpty()) << "plain files are no sockets";
    // Opening a node that does not exist yields nullptr, not a device that fails later.
    EXPECT_EQ(UsblpProvider(10ms, dir.path()).Open(dir.filePath("absent")), nullptr);
}

// Members are built in declaration order, so dir_ exists before sim_ and provider_ use its path.
// The number given to FakeUsbSim matches the node name, as 0 here goes with path_ "lp0".
class SimUsbDeviceTest : public testing::Test {
protected:
    QTemporaryDir dir_;
    FakeUsbSim sim_{dir_.path(), 0};
    SimUsbProvider provider_{dir_.path(), 20ms};
    const QString path_ = dir_.filePath("lp0");
};

TEST_F(SimUsbDeviceTest, OpenIsExclusiveUntilClosed) {
    ASSERT_EQ(provider_.PresentDevices().size(), 1);
    auto first = provider_.Open(path_);
    ASSERT_NE(first, nullptr);
    // Waits until the simulator has accepted the connection, so the second Open really meets a
    // held device.
    ASSERT_TRUE(sim_.WaitOpened());
    EXPECT_EQ(provider_.Open(path_), nullptr) << "a second program finds the device busy";
    sim_.CloseOpen();
    first.reset();
    EXPECT_NE(provider_.Open(path_), nullptr);
}

TEST_F(SimUsbDeviceTest, BytesTravelBothWaysAndSilenceIsAnEmptyRead) {
    auto device = provider_.Open(path_);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(sim_.WaitOpened());
    qint64 written = 0;
    ASSERT_TRUE(device->Write("@PJL\r\n", 6, &written));
    EXPECT_EQ(written, 6);
    EXPECT_EQ(sim_.ReadFromOpen(6), QByteArray("@PJL\r\n"));

    // The chunk starts non-empty to prove that Read replaces its contents, so silence gives an
    // empty chunk and a true result.
    QByteArray chunk("stale");
    ASSERT_TRUE(device->Read(&chunk, 4096));
    EXPECT_TRUE(chunk.isEmpty());
    ASSERT_TRUE(sim_.SendToOpen("reply"));
    // Read returns at most the requested count, 3 of the 5 bytes waiting.
    ASSERT_TRUE(device->Read(&chunk, 3));
    EXPECT_EQ(chunk, QByteArray("rep"));
}

TEST_F(SimUsbDeviceTest, DeviceThatDisappearsFailsReadAndWrite) {
    auto device = provider_.Open(path_);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(sim_.WaitOpened());
    sim_.CloseOpen();
    QByteArray chunk;
    // Once the far end has closed, Read reports failure rather than the empty success that silence
    // gives.
    EXPECT_FALSE(device->Read(&chunk, 4096));
    qint64 written = 0;
    bool writeOk = true;
    for (int i = 0; i < 100 && writeOk; ++i) // the first writes may still land in the socket buffer
        writeOk = device->Write(QByteArray(4096, 'x').constData(), 4096, &written);
    EXPECT_FALSE(writeOk);
}

TEST_F(SimUsbDeviceTest, DeviceIdIsBoundedByTheRequestBuffer) {
    auto device = provider_.Open(path_);
    ASSERT_NE(device, nullptr);
    sim_.SetDeviceIdAnswer(FakeUsbSim::IoctlAnswer("MFG:Tavo;MDL:P7315ex Color Laser;"));
    EXPECT_EQ(device->DeviceId(260), QByteArray("MFG:Tavo;MDL:P7315ex Color Laser;"));

    sim_.SetDeviceIdAnswer(FakeUsbSim::IoctlAnswer(QByteArray(5000, 'A')));
    // A 260-byte request leaves room for 258 ID bytes after the two-byte length prefix, so a
    // 5000-byte answer is cut to 258.
    EXPECT_EQ(device->DeviceId(260), QByteArray(258, 'A'));

    sim_.SetDeviceIdAnswer(QByteArray("\x00", 1));
    EXPECT_EQ(device->DeviceId(260), std::nullopt);
}

TEST(SystemUsbProviderTest, SimulatorFolderSelectsSimulatedDevices) {
    QTemporaryDir dir;
    FakeUsbSim sim(dir.path(), 4);
    // The variable is set before CreateSystemUsbProvider is called. The simulator built with 4 is
    // then listed with port number 5, one above the node number.
    qputenv("TAVO_USB_SIM_DIR", QFile::encodeName(dir.path()));
    const auto provider = CreateSystemUsbProvider();
    const QList<UsbDeviceInfo> devices = provider->PresentDevices();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].portNumber, 5);
    EXPECT_NE(provider->Open(devices[0].path), nullptr);
}

} // namespace
} // namespace tavo::platform
