/*
 * Tests the browser launcher and the HTTP probe. CommandFor turns an address into an xdg-open
 * command whose only argument is the address, or into an empty program when the address is
 * refused. BrowserLauncher is built from a start function and a probe function, so the tests
 * record what would be started and fake the probe's answer. Open sets the address, Run probes
 * where needed and starts at once, and Start does the same on another thread. ProbeUrl is tested
 * against TinyServer, a loopback QTcpServer that sends a fixed reply or never answers.
 */
#include "toolbox/ui/utilities/BrowserLauncher.h"

#include "UiTestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <future>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

using namespace std::chrono_literals;
using ui::test::App;

TEST(BrowserLauncher, TheAddressIsTheHandlersOnlyArgument) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"http://192.168.0.10/setting/rptsvr.htm", true},
        {"https://[fe80::1]:8443/a?b=c&d=e", true},
        // Shell characters travel as they are, in one argument; characters no address may hold are refused.
        {"http://printer/x?a=1;b=$(id)&c='d'", true},
        {"http://printer/`id`|cat", false},
        {"file:///usr/share/doc/tavo/help.html", true},
        {"HTTP://PRINTER/", true},
        {"-h", false}, // would be an option of the handler
        {"--version http://x/", false},
        {"javascript:alert(1)", false}, // only web and file addresses
        {"smb://server/share", false},
        {"http://", false},                      // no host
        {"printer/setting", false},              // relative
        {"http://printer/\nfile:///etc", false}, // a line break could split it
        {"", false},
    };
    for (const Case& c : cases) {
        const LaunchCommand command = BrowserLauncher::CommandFor(QString::fromUtf8(c.url));
        if (c.opens) {
            // An accepted address is passed unchanged as the single argument, never split or
            // quoted.
            EXPECT_EQ(command.program, QStringLiteral("xdg-open")) << c.url;
            EXPECT_EQ(command.arguments, QStringList{QString::fromUtf8(c.url)}) << c.url;
        } else {
            // A refused address yields an empty program rather than an error value.
            EXPECT_TRUE(command.program.isEmpty()) << c.url;
        }
    }
}

TEST(BrowserLauncher, TheProbeMovesBetweenHttpAndHttpsOnlyWhenAllowed) {
    struct Case {
        const char* url;
        ProbeResult probe;
        bool allow;
        const char* opened;
    };
    // Read together, these rows say that with switching allowed a Good answer opens the http form
    // and a Bad one opens the https form, with the query kept. When switching is not allowed, or
    // the probe cannot connect or times out, the address stays as given.
    const Case cases[] = {
        {"http://p/a?x", ProbeResult::Bad, true, "https://p/a?x"},
        {"http://p/a", ProbeResult::Bad, false, "http://p/a"},
        {"https://p/a", ProbeResult::Good, true, "http://p/a"},
        {"https://p/a", ProbeResult::Bad, true, "https://p/a"},
        {"http://p/a", ProbeResult::Good, true, "http://p/a"},
        {"http://p/a", ProbeResult::CannotConnect, true, "http://p/a"},
        {"https://p/a", ProbeResult::TimedOut, true, "https://p/a"},
    };
    for (const Case& c : cases) {
        QStringList started;
        // The start function records the arguments and reports success; the probe gives the row's
        // answer for any address.
        BrowserLauncher launcher(
            [&](const LaunchCommand& command) {
                started.append(command.arguments);
                return true;
            },
            [&](const QString&) { return c.probe; });
        launcher.SetAllowSchemeSwitch(c.allow);
        launcher.Open(QString::fromUtf8(c.url), -1, 10);
        // Run passes on the start function's result, which is true in every row.
        EXPECT_TRUE(launcher.Run()) << c.url;
        EXPECT_EQ(started, QStringList{QString::fromUtf8(c.opened)}) << c.url;
    }
}

TEST(BrowserLauncher, FilesAreNotProbedAndFailuresAreReported) {
    int probes = 0;
    bool startResult = true;
    int starts = 0;
    BrowserLauncher launcher(
        [&](const LaunchCommand&) {
            ++starts;
            return startResult;
        },
        [&](const QString&) {
            ++probes;
            return ProbeResult::Good;
        });
    launcher.Open(QStringLiteral("file:///tmp/help.html?topic=1"));
    // Only the query is cut: "?topic=1" goes and the file path stays.
    EXPECT_EQ(launcher.UrlWithoutQuery(), QStringLiteral("file:///tmp/help.html"));
    EXPECT_TRUE(launcher.Run());
    // A file address is opened without any probe.
    EXPECT_EQ(probes, 0);
    startResult = false;
    // A second Run with the same address starts again and reports the start function's false.
    EXPECT_FALSE(launcher.Run()) << "the handler did not start";
    launcher.Open(QStringLiteral("-x"));
    // "-x" is refused, so Run fails without calling the start function, and the count stays at
    // two.
    EXPECT_FALSE(launcher.Run());
    EXPECT_EQ(starts, 2) << "nothing is started for an address that is not one";
}

TEST(BrowserLauncher, StartRunsOnItsOwnThreadWithTheAddressItWasGiven) {
    struct Launch {
        std::thread::id thread;
        QStringList arguments;
    };
    std::promise<Launch> launched;
    std::future<Launch> result = launched.get_future();
    std::promise<void> probing;
    std::future<void> mayAnswer = probing.get_future();
    {
        BrowserLauncher launcher(
            [&](const LaunchCommand& command) {
                launched.set_value({std::this_thread::get_id(), command.arguments});
                return true;
            },
            [&](const QString&) {
                // Hold the probe until the window has moved on to another address.
                mayAnswer.wait_for(30s);
                return ProbeResult::Good;
            });
        launcher.Open(QStringLiteral("http://printer/"));
        // Start returns while the probe is still held, so the next Open happens in the middle of
        // the launch.
        launcher.Start();
        launcher.Open(QStringLiteral("http://other/"));
        // The probe is released only after the second Open, which shows that the thread keeps the
        // address it had when Start was called.
        probing.set_value();
        // wait_for bounds the wait, so a launch thread that never starts fails the test instead of
        // hanging it.
        ASSERT_EQ(result.wait_for(30s), std::future_status::ready)
            << "the launch thread never started the handler";
    } // the destructor waits for the thread
    const Launch launch = result.get();
    EXPECT_NE(launch.thread, std::this_thread::get_id());
    EXPECT_EQ(launch.arguments, QStringList{QStringLiteral("http://printer/")});
}

// A web server on loopback that answers each request with a fixed status line, or never answers.
class TinyServer {
public:
    // One newConnection signal can bring several sockets, so the loop takes every pending one.
    explicit TinyServer(QByteArray reply) : reply_(std::move(reply)) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                if (reply_.isEmpty())
                    continue; // accept and stay silent
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The reply goes out only once the blank line that ends the request headers
                    // has arrived.
                    if (socket->readAll().contains("\r\n\r\n")) {
                        socket->write(reply_);
                        socket->disconnectFromHost();
                    }
                });
            }
        });
        // Port 0 lets the system choose a free port, and Url reads it back.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    }
    QString Url() const {
        return QStringLiteral("http://127.0.0.1:%1/setting/rptsvr.htm").arg(server_.serverPort());
    }

private:
    QByteArray reply_;
    QTcpServer server_;
};

TEST(ProbeUrl, ClassifiesWhatTheServerAnswers) {
    App();
    struct Case {
        const char* reply;
        ProbeResult result;
    };
    // Status 200, 302 and 399 count as Good; 404, 500 and a 204 without a body count as Bad.
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", ProbeResult::Good},
        {"HTTP/1.0 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n", ProbeResult::Good},
        {"HTTP/1.0 399 Odd\r\nContent-Length: 0\r\n\r\n", ProbeResult::Good},
        {"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n", ProbeResult::Bad},
        {"HTTP/1.0 500 Error\r\nContent-Length: 0\r\n\r\n", ProbeResult::Bad},
        {"HTTP/1.0 204 No Content\r\n\r\n", ProbeResult::Bad},
    };
    for (const Case& c : cases) {
        TinyServer server(c.reply);
        // The server answers through this thread's event loop, so a Good or Bad result needs
        // ProbeUrl to keep events flowing while it waits; the 60 seconds only bound a failing run.
        EXPECT_EQ(ProbeUrl(server.Url(), 60s), c.result) << c.reply;
    }
}

TEST(ProbeUrl, ASilentServerIsGivenUpAtTheLimit) {
    App();
    TinyServer silent({});
    // The limit is what ends the probe: without it this would wait for the silent server forever.
    EXPECT_EQ(ProbeUrl(silent.Url(), 300ms), ProbeResult::TimedOut);
}

TEST(ProbeUrl, NothingListeningLeavesTheAddressAlone) {
    App();
    quint16 port = 0;
    {
        // Listening and then closing yields a port number that nothing is bound to.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    } // closed again: nothing listens on that port now
    EXPECT_EQ(ProbeUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port), 60s), ProbeResult::CannotConnect);
    EXPECT_EQ(ProbeUrl(QStringLiteral("ftp://127.0.0.1/")), ProbeResult::Bad)
        << "only web addresses are probed";
}

} // namespace
} // namespace tavo::toolbox
