// The simulator as a process, driven the way the Tool Box and the tests drive it.

#include "support/PrinterSim.h"

#include <QProcess>
#include <QTemporaryFile>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavo::test {
namespace {

using namespace std::chrono_literals;

// Starts the printer simulator as a separate process through PrinterSim and drives it the way
// clients do: over the PJL TCP port with raw sockets, and through the control channel with
// command, control, events and log queries. Requests are framed by the Exit sequence defined here.
// Each reply block the printer sends ends in a form feed, so readers count form feeds to know when
// an answer is complete. The tests cover reply content and order, keep-alives, split and withheld
// replies, reboots, raw job recording, malformed input, the command line, and several simulators
// running side by side.
const QByteArray Exit("\x1b%-12345X");

// Reads whatever arrives on fd until it has `count` form feeds or the printer closed; the wait is generous.
QByteArray readFormFeeds(int fd, int count, std::chrono::milliseconds wait = 10s) {
    QByteArray data;
    char buffer[4096];
    // Loops until the data read so far holds count form feeds. The wait applies to each poll
    // separately, so the total time can exceed it when data trickles in.
    while (data.count('\f') < count) {
        pollfd poller{fd, POLLIN, 0};
        // A result of zero means the wait ran out, and a negative value means a poll error. Either
        // way, the bytes gathered so far are returned.
        if (::poll(&poller, 1, static_cast<int>(wait.count())) <= 0)
            break;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read of 0 is end of stream, meaning the printer has closed its side.
        if (got <= 0)
            break;
        data.append(buffer, got);
    }
    return data;
}

bool printerClosed(int fd) {
    char byte = 0;
    pollfd poller{fd, POLLIN, 0};
    // Returns true only when the socket becomes readable within ten seconds and the read then
    // finds end of stream or an error. If data arrives instead, or nothing arrives at all, it
    // returns false.
    return ::poll(&poller, 1, 10000) == 1 && ::read(fd, &byte, 1) <= 0;
}

class SimulatedPrinter : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString(); }
    PrinterSim sim;
};

TEST_F(SimulatedPrinter, AnswersAFramedRequestByteForByte) {
    // Two commands in one frame produce two reply blocks. Each block echoes its command line and
    // ends in a form feed.
    const QByteArray reply =
        sim.exchange(Exit + "@PJL INFO IWAENVIRONMENT\r\n@PJL DINQUIRE IWAPANELLOCK\r\n" + Exit, 2);
    EXPECT_EQ(reply, "@PJL INFO IWAENVIRONMENT\r\nTEMP=23\r\nHUMIDITY=40\r\n\f"
                     "@PJL DINQUIRE IWAPANELLOCK\r\nOFF\r\n\f");
    const QList<QByteArray> requests = sim.requests();
    // The whole frame, both exit sequences included, is recorded as a single request.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first(), Exit + "@PJL INFO IWAENVIRONMENT\r\n@PJL DINQUIRE IWAPANELLOCK\r\n" + Exit);
}

TEST_F(SimulatedPrinter, DefaultChangesALaterInquiryAndUnknownKeysAnswerQuestionMark) {
    // One connection, two requests: the order in which the printer handles them is the order sent.
    const QByteArray requests = PrinterSim::frame("@PJL DEFAULT IWAERRTIMEOUT=120\r\n") +
                                PrinterSim::frame("@PJL DINQUIRE IWAERRTIMEOUT\r\n@PJL DINQUIRE NOPE\r\n");
    EXPECT_EQ(sim.exchange(requests, 2),
              "@PJL DINQUIRE IWAERRTIMEOUT\r\n120\r\n\f@PJL DINQUIRE NOPE\r\n?\r\n\f");
    // A later connection reads the changed default too.
    EXPECT_EQ(sim.exchange(PrinterSim::frame("@PJL DINQUIRE IWAERRTIMEOUT\r\n")),
              "@PJL DINQUIRE IWAERRTIMEOUT\r\n120\r\n\f");
}

TEST_F(SimulatedPrinter, KeepAliveGetsNoAnswerButTheNextRequestDoes) {
    // Two exit sequences in a row make an empty frame, which acts as the keep-alive here.
    const int fd = connectLoopback(sim.address(), sim.pjlPort(), 5s);
    ASSERT_GE(fd, 0);
    const QByteArray keepAliveThenQuery = Exit + Exit + PrinterSim::frame("@PJL DINQUIRE LANG\r\n");
    ASSERT_EQ(::send(fd, keepAliveThenQuery.constData(), keepAliveThenQuery.size(), 0),
              keepAliveThenQuery.size());
    // Had the keep-alive been answered, its block would come first.
    EXPECT_EQ(readFormFeeds(fd, 1), "@PJL DINQUIRE LANG\r\nENGLISH\r\n\f");
    ::close(fd);
}

TEST_F(SimulatedPrinter, ControlChangesStateAndRejectsNonsense) {
    struct Case {
        QString command;
        bool accepted;
    };
    const Case cases[] = {
        {"status 0x116", true},      {"status xyz", false},
        {"paper 6", true},           {"panel-lock on", true},
        {"panel-lock maybe", false}, {"panel-password 12a4", false},
        {"snmp v3", true},           {"snmp v2", false},
        {"mac 0011223344", false},   {"reply next split 3 50", true},
        {"reply sometimes", false},  {"reboot-address 192.168.0.1", false},
        {"set IWANEWKEY 7", true},   {"device-id MDL:" + QString(2000, 'M') + ";", true},
        {"frobnicate", false},
    };
    // The commands are applied in order on the same simulator. Accepted ones change its state for
    // the checks after the loop, and rejected ones must leave it still able to answer.
    for (const Case& c : cases)
        EXPECT_EQ(sim.command(c.command), c.accepted) << c.command.toStdString();
    // The control reply lists the value followed by an OK line.
    EXPECT_EQ(sim.control("get IWANEWKEY"), (QStringList{"7", "OK"}));
    EXPECT_EQ(sim.exchange(PrinterSim::frame("@PJL DINQUIRE IWAPANELLOCK\r\n"), 1, 10s).count('\f'), 1);
}

TEST_F(SimulatedPrinter, SplitReplyArrivesInSeveralReadsAndSilentReplyNever) {
    // Parts far enough apart that even a busy machine reads the first before the next one comes.
    ASSERT_TRUE(sim.command("reply next split 3 300"));
    const QByteArray expected = "@PJL INFO IWADEFAULTCOUNTRY\r\nUNITEDKINGDOM\r\n\f";
    const int fd = connectLoopback(sim.address(), sim.pjlPort(), 5s);
    ASSERT_GE(fd, 0);
    const QByteArray request = PrinterSim::frame("@PJL INFO IWADEFAULTCOUNTRY\r\n");
    ASSERT_EQ(::send(fd, request.constData(), request.size(), 0), request.size());
    // readPieces collects the reply read by read until the expected number of bytes has arrived.
    // Getting at least two pieces shows the split was kept.
    const QList<QByteArray> pieces = readPieces(fd, expected.size());
    EXPECT_GE(pieces.size(), 2);
    EXPECT_EQ(pieces.join(), expected);

    ASSERT_TRUE(sim.command("reply next silent"));
    // This request falls under the one-shot silence and gets no reply.
    ASSERT_EQ(::send(fd, request.constData(), request.size(), 0), request.size());
    // The one-shot silence covers one reply only: the next request is answered, and only once.
    ASSERT_EQ(::send(fd, request.constData(), request.size(), 0), request.size());
    EXPECT_EQ(readFormFeeds(fd, 1), expected);
    ::close(fd);
    // The event log is what proves the first reply was held back, rather than just arriving
    // together with the second.
    EXPECT_TRUE(sim.events().contains("reply withheld"));
}

TEST_F(SimulatedPrinter, RebootRefusesConnectionsThenComesBack) {
    // Down for 5 s where the drop and the refused connect take milliseconds; should a loaded machine take
    // longer still, a connection may be accepted only once the printer's own log says it is back.
    ASSERT_TRUE(sim.command("reboot-time 5000"));
    const int held = connectLoopback(sim.address(), sim.pjlPort(), 5s);
    ASSERT_GE(held, 0);
    // Sends the reboot on a second connection without waiting for any reply.
    sim.exchange(PrinterSim::frame("@PJL REBOOT\r\n"), 0, 0ms);
    EXPECT_TRUE(printerClosed(held)); // the open connection is dropped
    ::close(held);
    // A zero wait makes this a single connection attempt.
    const int early = connectLoopback(sim.address(), sim.pjlPort(), 0ms); // and new ones are refused
    // If the connect got through anyway, that is only acceptable when the simulator's events
    // already record it as being back.
    if (early >= 0) {
        ::close(early);
        EXPECT_FALSE(sim.events().filter(QStringLiteral("back on")).isEmpty())
            << "a connection was accepted while the printer restarts";
    }
    // Allows up to thirty seconds for the printer to listen again after its five-second restart.
    const int back = connectLoopback(sim.address(), sim.pjlPort(), 30s);
    EXPECT_GE(back, 0);
    if (back >= 0)
        ::close(back);
    EXPECT_EQ(sim.exchange(PrinterSim::frame("@PJL DINQUIRE LANG\r\n")),
              "@PJL DINQUIRE LANG\r\nENGLISH\r\n\f");
}

TEST_F(SimulatedPrinter, RawFileIsRecordedExactly) {
    // The literal is split after \x1b so the E is not read as part of the hex escape. The explicit
    // length keeps the embedded zero byte and everything after it.
    QByteArray chart("\x1b%-12345X@PJL ENTER LANGUAGE=PCL\r\n\x1b"
                     "E\x00\x01\x02\xff chart",
                     44);
    chart += Exit;
    // The explicit length again keeps the bytes after the zero. This job has no exit-sequence
    // framing at all.
    const QByteArray unframed("%!PS\n\x00\x80 body\r\n", 15);
    sim.exchange(chart, 0, 0ms);
    sim.exchange(unframed, 0, 0ms);
    // Both connections are closed from our side; the printer has handled that before it answers the log.
    const QList<QByteArray> jobs = sim.rawJobs();
    // Two connections: either may be handled first.
    EXPECT_EQ(jobs.size(), 2);
    // contains compares each recorded job as a whole, so a truncated or merged recording fails.
    EXPECT_TRUE(jobs.contains(chart));
    EXPECT_TRUE(jobs.contains(unframed));
}

TEST_F(SimulatedPrinter, ControlNeverOvertakesWhatClientsAlreadySent) {
    // Runs twenty rounds of sending a default and then asking the control channel straight away.
    // If the control query were ever handled before the client's bytes, that round would show the
    // previous minute's value.
    for (int minutes = 1; minutes <= 20; ++minutes) {
        const QByteArray setting = "@PJL DEFAULT POWERSAVETIME=" + QByteArray::number(minutes) + "\r\n";
        sim.exchange(PrinterSim::frame(setting), 0, 0ms); // sent, closed, not waited for
        EXPECT_EQ(sim.control("get POWERSAVETIME").value(0), QString::number(minutes));
    }
}

TEST_F(SimulatedPrinter, SurvivesGarbageHalfFramesHugeLinesAndAbruptDisconnects) {
    // More than 200 KiB with no line end after the key.
    const QByteArray hugeLine = Exit + "@PJL DEFAULT LANG=" + QByteArray(200 * 1024, 'X');
    const QList<QByteArray> abuses{
        QByteArray("\x00\xff\x1b\x1b garbage \r\n\f", 16),
        Exit + "@PJL INFO IWADEV",           // half frame, then the client vanishes
        Exit + "@PJL DINQUIRE LANG\r\n",     // a whole line but no closing sequence
        hugeLine,                            // a PJL line over the limit: the printer hangs up
        QByteArray(3 * 1024 * 1024, '\x1b'), // escapes that never become an exit sequence
    };
    for (const QByteArray& abuse : abuses) {
        // Each abuse gets a fresh connection that is written to, shut down and closed at once.
        // MSG_NOSIGNAL keeps a write to an already closed socket from raising SIGPIPE in the test,
        // and the send result is ignored because the printer may hang up partway through.
        const int fd = connectLoopback(sim.address(), sim.pjlPort(), 5s);
        ASSERT_GE(fd, 0);
        ::send(fd, abuse.constData(), abuse.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    // After all of them, the printer must still answer a normal inquiry.
    EXPECT_EQ(sim.exchange(PrinterSim::frame("@PJL DINQUIRE LANG\r\n")),
              "@PJL DINQUIRE LANG\r\nENGLISH\r\n\f");
}

TEST_F(SimulatedPrinter, OverlongLineClosesThatConnection) {
    const int fd = connectLoopback(sim.address(), sim.pjlPort(), 5s);
    ASSERT_GE(fd, 0);
    const QByteArray start = Exit + "@PJL DEFAULT LANG=";
    ::send(fd, start.constData(), start.size(), MSG_NOSIGNAL);
    // Ten 8 KiB pieces, 80 KiB in all, extend the value of one unterminated line.
    const QByteArray filler(8192, 'Y');
    for (int i = 0; i < 10; ++i)
        ::send(fd, filler.constData(), filler.size(), MSG_NOSIGNAL);
    // The printer has to close the connection rather than keep buffering.
    EXPECT_TRUE(printerClosed(fd));
    ::close(fd);
}

TEST(PrinterSimCommandLine, RejectsBadArgumentsAndTakenPorts) {
    // The simulator binary is run directly here, without the PrinterSim wrapper, so its own
    // argument checks are what get tested.
    const QString program = QString::fromLocal8Bit(simulatorProgram());
    PrinterSim running;
    ASSERT_TRUE(running.isRunning()) << running.error().toStdString();
    // A UDP port someone else holds, for the SNMP agent.
    const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in taken{};
    taken.sin_family = AF_INET;
    ASSERT_EQ(::inet_pton(AF_INET, running.address().toLatin1().constData(), &taken.sin_addr), 1);
    ASSERT_EQ(::bind(udp, reinterpret_cast<const sockaddr*>(&taken), sizeof taken), 0);
    socklen_t length = sizeof taken;
    ASSERT_EQ(::getsockname(udp, reinterpret_cast<sockaddr*>(&taken), &length), 0);
    const QString takenUdpPort = QString::number(ntohs(taken.sin_port));
    // Each argument list must fail. Among them are no arguments at all, a port number above 65535,
    // an unknown option, a USB folder that does not exist, the PJL port the running simulator
    // already holds, and the taken UDP port for SNMP.
    const QStringList bad[] = {
        {},
        {"--address", "10.1.2.3"},
        {"--address", "127.0.0.1", "--pjl-port", "70000"},
        {"--address", "127.0.0.1", "--bogus"},
        {"--address", "127.0.0.1", "--usb-dir", "/nonexistent/folder"},
        {"--address", running.address(), "--pjl-port", QString::number(running.pjlPort()), "--no-snmp"},
        {"--address", running.address(), "--pjl-port", "9188", "--snmp-port", takenUdpPort},
    };
    for (const QStringList& arguments : bad) {
        QProcess process;
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        // A failed start must exit non-zero, explain why on stderr, and print no "ready".
        EXPECT_NE(process.exitCode(), 0) << arguments.join(' ').toStdString();
        EXPECT_FALSE(process.readAllStandardError().isEmpty());
        EXPECT_FALSE(process.readAllStandardOutput().contains("ready"));
    }
    ::close(udp);
    QProcess help;
    help.start(program, {"--help"});
    ASSERT_TRUE(help.waitForFinished(30000));
    EXPECT_EQ(help.exitCode(), 0);
}

TEST(PrinterSimFixture, ParallelPrintersHaveTheirOwnAddresses) {
    PrinterSim first;
    PrinterSim second;
    ASSERT_TRUE(first.isRunning() && second.isRunning());
    EXPECT_NE(first.address(), second.address());
    // The language is changed on the second printer only, so the first must keep its own defaults.
    ASSERT_TRUE(second.command("set LANG GERMAN"));
    EXPECT_TRUE(first.exchange(PrinterSim::frame("@PJL DINQUIRE LANG\r\n")).contains("ENGLISH"));
    EXPECT_TRUE(second.exchange(PrinterSim::frame("@PJL DINQUIRE LANG\r\n")).contains("GERMAN"));
}

TEST(PrinterSimFixture, LogFileHoldsWhatTheControlChannelShows) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    PrinterSimOptions options;
    // The --log option makes the simulator also write its log to the temporary file.
    options.extraArguments = {"--log", file.fileName()};
    PrinterSim sim(options);
    ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
    sim.exchange(PrinterSim::frame("@PJL DINQUIRE LANG\r\n"));
    const QStringList shown = sim.control("log");
    // The control reply has two lines, and the first one is the logged request.
    ASSERT_EQ(shown.size(), 2);
    // The file text, with its line end trimmed, must equal that first line.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), shown.first());
    // Non-printable bytes in the request are logged as backslash escapes such as \x1b, \r and \n.
    EXPECT_TRUE(shown.first().endsWith("tcp request \\x1b%-12345X@PJL DINQUIRE LANG\\r\\n\\x1b%-12345X"));
}

TEST(PrinterSimFixture, StartsFromAStateFile) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // The state file sets the status and a default language before the simulator starts.
    file.write("[printer]\nstatus = 0x131\n[defaults]\nLANG=SWEDISH\n");
    file.close();
    PrinterSimOptions options;
    options.stateFile = file.fileName();
    PrinterSim sim(options);
    ASSERT_TRUE(sim.isRunning()) << sim.error().toStdString();
    EXPECT_TRUE(sim.exchange(PrinterSim::frame("@PJL DINQUIRE LANG\r\n")).contains("SWEDISH"));
}

} // namespace
} // namespace tavo::test
