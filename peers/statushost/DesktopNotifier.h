#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

namespace statushost {

// Desktop notifications through the freedesktop notification service on the session bus, for desktops without
// a system tray. Each notification carries a key of the caller's (a printer's index); choosing the
// notification or its "show" action hands that key back.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // A notification service is running on the bus.
    bool Available() const;
    // Shows one notification per key: a second one for the same key replaces the first.
    void Notify(int key, const QString& summary, const QString& body, const QString& actionText);

signals:
    void Activated(int key);

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
    QHash<uint, int> keyOfId_;
};

} // namespace statushost
