/*
 * Tests PrinterConnection, which sits over a USB port and a TCP port and sends each call to the
 * transport that Open or SetTarget chose. SetUp sets up everything through environment variables
 * before the connection is built: a fake USB provider with two devices, a loopback server that
 * answers one request per connection with DeviceReply, and a spooler file that maps a web-services
 * port to the loopback host. The tests cover a closed connection, a USB exchange, switching from
 * USB to the network, and reopening a remembered or replaced target. They also check that the
 * network model comes over SNMP, not over the socket.
 */
#include "toolbox/comm/transport/PrinterConnection.h"

#include "LoopbackServer.h"
#include "platform/Timing.h"
#include "support/FakeUsb.h"
#include "toolbox/comm/transport/TcpPrinterPort.h"
#include "toolbox/comm/transport/UsbPrinterPort.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

using testing_support::FakeUsbProvider;
using testing_support::LoopbackServer;
using testing_support::SentReplies;

// The status bytes travel base64-encoded in the STS field of the fake device ID; the USB test
// expects GetStatus to return them as eight hex digits.
const QByteArray StatusBase64 = QByteArray("\x00\x00\x01\x20", 4).toBase64();
// MDL is the model GetModel returns; the trailing semicolon closes the STS field.
const QByteArray UsbDeviceId = "MFG:Tavo;MDL:P7315ex Color Laser;STS:" + StatusBase64 + ";";
// A complete block: the echoed query line, one body line, and the form feed that ends it.
const QByteArray DeviceReply("@PJL INFO IWADEVICE\r\nMODEL=P7315ex Color Laser\r\n\f");

class PrinterConnectionTest : public testing::Test {
protected:
    void SetUp() override {
        // A 30 ms silence ends each network read. Every test reads only once its reply waits in the socket
        // (sent_), so the silence has to outlast the gap between two recv calls, never the server's thread.
        Timing::setScale(0.01);
        // A spooler with one web-services port whose device sits on the loopback printer's address.
        const QString spoolerFile = spoolerDir_.filePath(QStringLiteral("spooler.json"));
        QFile file(spoolerFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The port's DeviceID matches the WSD entry whose location host is the loopback address;
        // the Reopen test names this port in lower case and still reaches the server.
        file.write(R"({"ports": [{"name": "WSD-0001", "monitor": "WSD Port Monitor",
                                  "config": {"DeviceID": "uuid:5e1f"}}],
                       "wsdDevices": [{"devicePath": "\\?\swd#wsd#uuid:5e1f",
                                       "location": "http://127.0.0.1:5357/printer"}]})");
        file.close();
        qputenv("TAVO_SPOOLER_FILE", QFile::encodeName(spoolerFile));
        // Device 1 carries the full ID; device 2's ID has only a model, which the Reopen test
        // reads after it retargets to USB002.
        usbDevice_ = provider_->Add(1);
        usbDevice_->deviceId = UsbDeviceId;
        provider_->Add(2)->deviceId = QByteArray("MDL:Second;");
        // Each accepted connection reads one request, sends DeviceReply, counts it in sent_, then
        // keeps the socket open until the client closes, so no reply here ends by EOF.
        server_ = std::make_unique<LoopbackServer>("127.0.0.1", [this](int fd) {
            LoopbackServer::ReadRequest(fd);
            LoopbackServer::SendAll(fd, DeviceReply);
            sent_.Add();
            LoopbackServer::WaitPeerClose(fd);
        });
        ASSERT_TRUE(server_->Listening());
        // The listener took a free port; TCP ports find it through this variable.
        qputenv("TAVO_PJL_PORT", QByteArray::number(server_->Port()));
        connection_ = std::make_unique<PrinterConnection>(std::make_unique<UsbPrinterPort>(provider_),
                                                          std::make_unique<TcpPrinterPort>());
    }
    // The connection is dropped first, before the server and sent_ that it talks to.
    void TearDown() override { connection_.reset(); }

    QTemporaryDir spoolerDir_;
    std::shared_ptr<FakeUsbProvider> provider_ = std::make_shared<FakeUsbProvider>();
    std::shared_ptr<testing_support::FakeUsbScript> usbDevice_;
    SentReplies sent_; // outlives the server whose handler counts into it
    std::unique_ptr<LoopbackServer> server_;
    std::unique_ptr<PrinterConnection> connection_;
};

// A fresh connection has no transport, so every call fails or comes back empty. Open with the
// unknown type 3 fails but still records that type, and a USB name with no fake device fails too;
// neither of them touches device 1.
TEST_F(PrinterConnectionTest, ClosedConnectionAnswersFalseOrEmpty) {
    PrinterConnection& c = *connection_;
    EXPECT_EQ(c.Type(), PrinterConnection::TypeNone);
    EXPECT_FALSE(c.IsConnected());
    EXPECT_FALSE(c.Reopen());
    EXPECT_FALSE(c.SendCommand(QString()));
    EXPECT_FALSE(c.SendRaw(QByteArray("x")));
    EXPECT_FALSE(c.Receive());
    EXPECT_FALSE(c.Parse());
    EXPECT_TRUE(c.Items().isEmpty());
    EXPECT_EQ(c.GetDeviceId(), std::nullopt);
    EXPECT_EQ(c.GetModel(), std::nullopt);
    EXPECT_FALSE(c.Open(QStringLiteral("USB001"), 3));
    EXPECT_EQ(c.Type(), 3);
    EXPECT_FALSE(c.Open(QStringLiteral("USB009"), PrinterConnection::TypeUsb));
    EXPECT_FALSE(c.IsConnected());
    EXPECT_EQ(usbDevice_->readCalls + usbDevice_->writeRequests.size(), 0) << "the transport was not touched";
}

// Model and status come from the device ID without a read. Over USB the exchange needs an explicit
// Parse after Receive, and after Close the model is no longer asked for.
TEST_F(PrinterConnectionTest, UsbConnectionReadsModelStatusAndReplies) {
    PrinterConnection& c = *connection_;
    ASSERT_TRUE(c.Open(QStringLiteral("usb001"), PrinterConnection::TypeUsb));
    EXPECT_EQ(c.GetModel(), QStringLiteral("P7315ex Color Laser"));
    EXPECT_EQ(c.GetStatus(), QStringLiteral("00000120"));
    usbDevice_->reads = {DeviceReply};
    ASSERT_TRUE(c.SendCommand(QStringLiteral("@PJL INFO IWADEVICE\r\n")));
    ASSERT_TRUE(c.Receive());
    ASSERT_TRUE(c.Parse());
    EXPECT_EQ(c.Items().size(), 1);
    c.ClearItems();
    EXPECT_TRUE(c.Items().isEmpty());
    c.Close();
    EXPECT_FALSE(usbDevice_->open);
    EXPECT_EQ(c.GetModel(), std::nullopt) << "a closed USB port is not asked";
}

// Opening the network closes the USB handle. Over TCP, Receive has already parsed, so the later
// Parse still succeeds with one item.
TEST_F(PrinterConnectionTest, OpeningTheNetworkWhileUsbIsOpenClosesUsbFirst) {
    PrinterConnection& c = *connection_;
    ASSERT_TRUE(c.Open(QStringLiteral("USB001"), PrinterConnection::TypeUsb));
    ASSERT_TRUE(usbDevice_->open);
    ASSERT_TRUE(c.Open(QStringLiteral("127.0.0.1"), PrinterConnection::TypeNetwork));
    EXPECT_FALSE(usbDevice_->open);
    ASSERT_TRUE(c.SendCommand(QStringLiteral("@PJL INFO IWADEVICE\r\n")));
    ASSERT_TRUE(sent_.WaitFor(1)) << "the loopback printer never answered";
    ASSERT_TRUE(c.Receive());
    EXPECT_TRUE(c.Parse()) << "the network receive has parsed already";
    EXPECT_EQ(c.Items().size(), 1);
}

// SetTarget with TypeNone and a USB name reopens on that device and closes device 1. SetTarget
// with TypeNetwork switches Type at once, and Reopen works again after Close.
TEST_F(PrinterConnectionTest, ReopenUsesTheRememberedOrReplacedTarget) {
    PrinterConnection& c = *connection_;
    ASSERT_TRUE(c.Open(QStringLiteral("USB001"), PrinterConnection::TypeUsb));
    ASSERT_TRUE(c.Reopen());
    EXPECT_EQ(usbDevice_->opens, 2);
    c.SetTarget(QStringLiteral("USB002"), PrinterConnection::TypeNone);
    ASSERT_TRUE(c.Reopen());
    EXPECT_FALSE(usbDevice_->open);
    EXPECT_EQ(c.GetModel(), QStringLiteral("Second"));

    c.SetTarget(QStringLiteral("127.0.0.1"), PrinterConnection::TypeNetwork);
    EXPECT_EQ(c.Type(), PrinterConnection::TypeNetwork);
    ASSERT_TRUE(c.Reopen());
    ASSERT_TRUE(c.SendCommand(QStringLiteral("@PJL INFO IWADEVICE\r\n")));
    ASSERT_TRUE(sent_.WaitFor(1)) << "the loopback printer never answered";
    EXPECT_TRUE(c.Receive());
    c.Close();
    EXPECT_FALSE(c.IsConnected());
    EXPECT_TRUE(c.Reopen());
    c.Close();

    // An unresolvable host fails, while a spooler port name is followed to the host of its device.
    c.SetTarget(QStringLiteral("no-such-host.invalid"), PrinterConnection::TypeNone);
    EXPECT_FALSE(c.Reopen());
    c.SetTarget(QStringLiteral("wsd-0001"), PrinterConnection::TypeNone);
    EXPECT_TRUE(c.Reopen()) << "a web-services port is followed to its device's host";
    c.Close();
    // Three connections: the reopen on the literal address, the reopen after Close, and the one
    // through the web-services port.
    EXPECT_EQ(server_->StopAndCountConnections(), 3);
}

// Over the network the model is asked for by SNMP. An agent that stays silent makes the answer
// nullopt, and each call sends again, even after Close.
TEST_F(PrinterConnectionTest, NetworkModelFailsWhenNoAgentAnswers) {
    QUdpSocket silentAgent; // bound, never answers
    ASSERT_TRUE(silentAgent.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    // Points the SNMP library at the silent socket and scales its timeouts down, so each
    // unanswered query gives up quickly.
    qputenv("QVSNMP_PORT", QByteArray::number(silentAgent.localPort()));
    qputenv("QVSNMP_TIMEOUT_SCALE", "0.01");
    // Takes what reached the agent; the SNMP library has given up on it by the time a call returns.
    const auto takeRequests = [&silentAgent] {
        int requests = 0;
        for (; silentAgent.hasPendingDatagrams(); ++requests)
            silentAgent.receiveDatagram();
        return requests;
    };
    PrinterConnection& c = *connection_;
    ASSERT_TRUE(c.Open(QStringLiteral("127.0.0.1"), PrinterConnection::TypeNetwork));
    EXPECT_EQ(c.GetModel(), std::nullopt);
    EXPECT_EQ(c.GetModel().value_or(QString()), QString());
    // Two GetModel calls were made, so at least two datagrams arrived.
    EXPECT_GE(takeRequests(), 2) << "the model is asked by SNMP, each time";
    c.Close();
    EXPECT_EQ(c.GetStatus(), std::nullopt);
    EXPECT_GE(takeRequests(), 1) << "asked by SNMP even while the socket is closed";
}

} // namespace
} // namespace tavo::toolbox
