// Against the simulated printer, a page's whole query set ends complete by its structure over TCP and over
// the simulated USB device: the printer's echoes are exactly the query lines the completion rule expects.
#include "platform/Timing.h"
#include "support/PrinterSim.h"
#include "toolbox/comm/transport/TcpPrinterPort.h"
#include "toolbox/comm/transport/UsbPrinterPort.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

const QStringList Queries{
    QStringLiteral("@PJL INFO IWADEVICE\r\n"),  QStringLiteral("@PJL INFO IWADEFAULTCOUNTRY\r\n"),
    QStringLiteral("@PJL INFO IWAOPTIONS\r\n"), QStringLiteral("@PJL DINQUIRE IWAPANELLOCK\r\n"),
    QStringLiteral("@PJL INQUIRE LANG\r\n"),    QStringLiteral("@PJL ECHO READY\r\n")};

void ExpectOneItemPerQuery(const PjlReplyItems& items) {
    ASSERT_EQ(items.size(), Queries.size());
    for (qsizetype i = 0; i < Queries.size(); ++i)
        EXPECT_EQ(items.at(i).key, Queries.at(i)) << "item " << i;
}

class SimulatorReplyEndTest : public testing::Test {
protected:
    // 1.5 s of silence and 6 x 250 ms of empty USB reads: a reply that fell back to them would still parse,
    // so only LastReplyWasComplete tells the two apart.
    void SetUp() override {
        Timing::setScale(0.5);
        qputenv("TAVO_USB_READ_TIMEOUT_MS", "250");
        qunsetenv("TAVO_PJL_PORT");
    }
    void TearDown() override { Timing::setScale(1.0); }
};

TEST_F(SimulatorReplyEndTest, QuerySetEndsCompleteOverTcp) {
    test::PrinterSim sim;
    ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
    TcpPrinterPort port;
    ASSERT_TRUE(port.Connect(sim.address()));
    ASSERT_TRUE(port.SendCommand(Queries.join(QString())));
    ASSERT_TRUE(port.Receive());
    EXPECT_TRUE(port.LastReplyWasComplete());
    ExpectOneItemPerQuery(port.Exchange().Items());
}

TEST_F(SimulatorReplyEndTest, QuerySetEndsCompleteOverUsb) {
    test::PrinterSim sim(test::PrinterSimOptions().withUsb());
    ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
    qputenv("TAVO_USB_SIM_DIR", QFile::encodeName(sim.usbDir()));
    UsbPrinterPort port;
    ASSERT_TRUE(port.Open(QStringLiteral("USB001")));
    ASSERT_TRUE(port.SendCommand(Queries.join(QString())));
    ASSERT_TRUE(port.Receive());
    EXPECT_TRUE(port.LastReplyWasComplete());
    ASSERT_TRUE(port.Parse());
    ExpectOneItemPerQuery(port.Exchange().Items());
}

} // namespace
} // namespace tavo::toolbox
