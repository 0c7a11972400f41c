#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QStringList>

class QWidget;

namespace statushost {

// The printer whose status window has this title: the longest printer name the title contains (window titles
// name their printer), or -1.
int PrinterOfWindowTitle(const QString& title, const QStringList& printers);

// Watches the application's top-level windows. A status window (or toner alert) that shows while the host did
// not ask for it was popped up by the library's rules: its printer needs attention.
class AttentionWatcher : public QObject {
    Q_OBJECT
public:
    explicit AttentionWatcher(QStringList printers, QObject* parent = nullptr);

    // Windows shown inside this scope, or within a second after it, are the user's own requests.
    class UserRequest {
    public:
        explicit UserRequest(AttentionWatcher& watcher) : watcher_(watcher) { ++watcher_.userRequests_; }
        ~UserRequest() {
            --watcher_.userRequests_;
            watcher_.sinceUserRequest_.start();
        }
        UserRequest(const UserRequest&) = delete;
        UserRequest& operator=(const UserRequest&) = delete;

    private:
        AttentionWatcher& watcher_;
    };

    // The host's own windows (the printer list) are never status windows.
    void Ignore(const QWidget* window) { ignored_.insert(window); }

signals:
    void NeedsAttention(int printer, const QString& windowTitle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList printers_;
    QSet<const QWidget*> ignored_;
    int userRequests_ = 0;
    // A window may show a moment after the request that asked for it.
    QElapsedTimer sinceUserRequest_;
};

} // namespace statushost
