/*
 * Checks three parts of the status host: matching a window title to a printer index, an
 * AttentionWatcher that reports windows which appear without being asked for, and a
 * DesktopNotifier that talks over D-Bus. For the D-Bus test, the fixture starts its own
 * dbus-daemon for each test. A fake notification service is registered on one named connection and
 * the notifier uses another. Notifications are then checked as they reach the service, and action
 * signals are sent back from the service's connection.
 */
#include "../support/TestApplication.h"
#include "AttentionWatcher.h"
#include "DesktopNotifier.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace statushost {
namespace {

QApplication& App() {
    return ::tavo::test::EnsureApplication();
}

TEST(AttentionTest, AWindowTitleNamesItsPrinter) {
    const QStringList printers{"Office", "Office 2", "Lab"};
    const struct {
        const char* title;
        int printer;
    } cases[] = {
        {"Printer Status for Office", 0},
        {"Printer Status for Office 2", 1}, // the longest name wins
        {"Lab", 2},
        {"Printer Status for Hall", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrinterOfWindowTitle(QString::fromUtf8(c.title), printers), c.printer) << c.title;
    // With no printers to match, the result is -1 even when the title equals a printer name.
    EXPECT_EQ(PrinterOfWindowTitle(QStringLiteral("Office"), {}), -1);
}

TEST(AttentionTest, OnlyWindowsTheHostDidNotAskForNeedAttention) {
    App();
    AttentionWatcher watcher({"Office", "Lab"});
    // Installed on the application so that show events from every widget reach the watcher; it is
    // removed again at the end of the test.
    qApp->installEventFilter(&watcher);
    QSignalSpy spy(&watcher, &AttentionWatcher::NeedsAttention);
    QWidget list;
    list.setWindowTitle(QStringLiteral("Printer status: Office, Lab"));
    // The host's own list window is excluded up front, so showing it must not emit anything.
    watcher.Ignore(&list);
    list.show();
    QWidget asked;
    asked.setWindowTitle(QStringLiteral("Printer Status for Office"));
    {
        // Windows shown while this object lives count as asked for by the user; its scope ends at
        // the closing brace.
        const AttentionWatcher::UserRequest request(watcher);
        asked.show();
    }
    EXPECT_EQ(spy.count(), 0) << "the host's own list and a window the user asked for";
    // A little over a second passes after the user's request ends before the next window shows
    // itself unasked.
    QTest::qWait(1100);
    QWidget popped;
    popped.setWindowTitle(QStringLiteral("Printer Status for Lab"));
    popped.show();
    // The child is shown too, but only one signal is expected, so only the top-level window
    // counts.
    QWidget child(&popped);
    child.show();
    ASSERT_EQ(spy.count(), 1) << "one top-level window popped up by itself";
    // The first argument is the index in the watcher's list {"Office", "Lab"}, so Lab gives 1.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("Printer Status for Lab"));
    qApp->removeEventFilter(&watcher);
}

// A notification service as the desktop's daemon offers it, on the test's own bus.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
    };
    std::vector<Call> calls;

public slots:
    // Takes the arguments of the standard Notify call, keeping only those the test checks. It
    // returns 101 for the first call and 102 for the second, so the test knows which ids the
    // notifier should reuse.
    uint Notify(const QString&, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int) {
        calls.push_back({replaces, summary, body, actions});
        return static_cast<uint>(100 + calls.size());
    }
};

// A private session bus for one test.
class DesktopNotifierTest : public ::testing::Test {
protected:
    // The daemon runs in the foreground as a child process, so terminate() in TearDown stops it.
    // The first line it prints is the bus address that connections use.
    void SetUp() override {
        App();
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon_.waitForStarted(5000)) << "dbus-daemon (package dbus) is needed";
        ASSERT_TRUE(daemon_.waitForReadyRead(5000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty());
    }
    // Every named connection is dropped before the daemon goes away.
    void TearDown() override {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    // Names must differ: connectToBus with a name already in use returns that connection. Two
    // names give the server and the client separate connections over the bus.
    QDBusConnection Connect(const QString& name) {
        names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }

    QProcess daemon_;
    QString address_;
    QStringList names_;
};

TEST_F(DesktopNotifierTest, NotificationsReachTheServiceAndTheirActionShowsThePrinter) {
    QDBusConnection serverBus = Connect(QStringLiteral("server"));
    ASSERT_TRUE(serverBus.isConnected());
    DesktopNotifier notifier(Connect(QStringLiteral("client")));
    // No connection owns the notification service name yet.
    EXPECT_FALSE(notifier.Available()) << "no daemon yet: the host only lists its printers";

    FakeNotificationService service;
    ASSERT_TRUE(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                         QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    EXPECT_TRUE(notifier.Available());

    QSignalSpy activated(&notifier, &DesktopNotifier::Activated);
    notifier.Notify(1, QStringLiteral("Lab needs attention"), QStringLiteral("Printer Status for Lab"),
                    QStringLiteral("Show status"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.calls.size() == 1; }, 5000));
    EXPECT_EQ(service.calls[0].replaces, 0u);
    EXPECT_EQ(service.calls[0].summary, QStringLiteral("Lab needs attention"));
    EXPECT_EQ(service.calls[0].body, QStringLiteral("Printer Status for Lab"));
    // Actions come in key and label pairs: "default" and "show", both labelled with the given
    // text.
    EXPECT_EQ(service.calls[0].actions, (QStringList{"default", "Show status", "show", "Show status"}));
    // The reply carrying id 101 must arrive before the next Notify, which passes that id as the
    // notification to replace.
    QTest::qWait(100); // the reply with the id arrives

    // The same printer again replaces its notification instead of stacking another.
    notifier.Notify(1, QStringLiteral("Lab needs attention"), QStringLiteral("again"),
                    QStringLiteral("Show"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.calls.size() == 2; }, 5000));
    EXPECT_EQ(service.calls[1].replaces, 101u);
    QTest::qWait(100);

    // Sends ActionInvoked from the server's connection, as a notification daemon would.
    const auto invoke = [&](uint id, const QString& action) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << id << action;
        serverBus.send(signal);
    };
    invoke(999, QStringLiteral("show"));    // not ours
    invoke(102, QStringLiteral("dismiss")); // not an action of ours
    // 102 is the id the service returned for printer 1's second notification, so only this call
    // should emit Activated.
    invoke(102, QStringLiteral("show"));
    ASSERT_TRUE(activated.wait(5000));
    // Leaves time for any stray second emission before the count is checked.
    QTest::qWait(100);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 1);
}

} // namespace
} // namespace statushost

#include "StatusHostNotifyTest.moc"
