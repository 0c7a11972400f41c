// The real WKB8RSZ follows the printer to its new address: by keyboard alone (its key script) it sets the
// simulated printer's TCP/IP settings to "Panel" with a new loopback address and restarts it; the printer
// comes back there, and every later read reaches it there while the old address hears nothing more.
#include "ToolBoxEndToEnd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavo::test {
namespace {

QString Hex(const QString& dotted) {
    QString hex;
    for (const QString& part : dotted.split('.'))
        hex += QStringLiteral("%1").arg(part.toInt(), 2, 16, QLatin1Char('0'));
    return hex;
}

bool Listens(const QString& address, quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &target.sin_addr);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0;
    ::close(fd);
    return connected;
}

class TcpIpFollowEndToEndTest : public ToolBoxEndToEndTest {
protected:
    TcpIpFollowEndToEndTest() : ToolBoxEndToEndTest(150000) {}

    void SetUp() override {
        // A standard TCP/IP port named by its numeric address: the Tool Box may follow such a target.
        ASSERT_NO_FATAL_FAILURE(WriteQueueOnPort(sim.address()));
        // The printer reports the address it is reached at, and moves when restarted with a new one.
        ASSERT_TRUE(sim.command("info IWATCPIP IPADDRESS " + Hex(sim.address())));
        ASSERT_TRUE(sim.command("follow-address on"));
        const QStringList parts = sim.address().split('.');
        moved = QStringList{parts[0], parts[1], parts[2], QString::number(parts[3].toInt() + 100)}.join('.');
    }

    // The key script: to "Printer Maintenance" (the focus is then in its list), down to TCP/IP Settings, into
    // the page: the mode one down (DHCP to Panel), to the fourth part of the address and the new number, back
    // to "Restart printer to apply new settings" and press it; then back to the list, up to Panel Language
    // and down to TCP/IP Settings again (two reads after the restart).
    QString Keys() const {
        QStringList keys = {"Tab", "Right", "Down", "Down", "Down", "Down",
                            "Tab", "Down",  "Tab",  "Tab",  "Tab",  "Tab"};
        keys << "End"
             << "Backspace"
             << "Backspace"
             << "Backspace"; // the part as typed, whatever it held
        for (const QChar digit : moved.section('.', 3))
            keys.append(digit);
        keys << "Shift+Tab"
             << "Shift+Tab"
             << "Shift+Tab"
             << "Shift+Tab"
             << "Shift+Tab"
             << "Space";
        keys << "Shift+Tab"
             << "Up"
             << "Down";
        return keys.join(' ');
    }

    QString moved;
};

TEST_F(TcpIpFollowEndToEndTest, FollowsThePrinterToItsNewAddress) {
    const QString before = sim.address();
    ASSERT_TRUE(RunScript(Keys(), {{"TAVO_LOOPBACK_PRINTERS", "1"}}))
        << "the key script did not end; trace:\n"
        << ReadLines(tracePath()).join('\n').toStdString() << "\nmessages:\n"
        << ReadLines(messagePath()).join('\n').toStdString() << "\nlog:\n"
        << sim.control("log").join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(EndCleanly());
    EXPECT_TRUE(ReadLines(messagePath()).isEmpty()) << ReadLines(messagePath()).join(' ').toStdString();

    // The write: Panel mode and the three addresses of the wired interface, the new address in hexadecimal.
    const QStringList log = sim.control("log");
    const QString write = "IWASETTCPIP IPADDRESS=" + Hex(moved);
    const auto at = [&log](const QString& text) {
        for (qsizetype i = 0; i < log.size(); ++i) {
            if (log[i].contains(text))
                return i;
        }
        return qsizetype(-1);
    };
    ASSERT_GE(at(write), 0) << write.toStdString() << " not in\n" << log.join(QLatin1Char(10)).toStdString();
    EXPECT_GE(at("IWASETTCPIP IPMODE=MANUAL"), 0);
    const qsizetype back = at("back on " + moved);
    ASSERT_GT(back, at(write)) << log.join('\n').toStdString();
    EXPECT_EQ(sim.control("address").value(0), moved);

    // After the restart: the two reads reached the printer, which listens only on its new address.
    bool panelLanguage = false;
    bool tcpip = false;
    for (qsizetype i = back; i < log.size(); ++i) {
        panelLanguage = panelLanguage || log[i].contains("DINQUIRE LANG");
        tcpip = tcpip || (panelLanguage && log[i].contains("INFO IWATCPIP"));
    }
    EXPECT_TRUE(panelLanguage) << log.join('\n').toStdString();
    EXPECT_TRUE(tcpip);
    EXPECT_FALSE(Listens(before, sim.pjlPort()));
    EXPECT_TRUE(Listens(moved, sim.pjlPort()));
    EXPECT_TRUE(ReadLines(tracePath()).contains(QStringLiteral("main-window %1 2").arg(before)));
}

} // namespace
} // namespace tavo::test
