/*
 * Drives the notification service over D-Bus. Notify sends an asynchronous Notify call, and when
 * the reply arrives it records the returned id against the caller's key in keyOfId_. The service's
 * ActionInvoked and NotificationClosed signals reach slots that map an id back to its key or
 * forget it.
 */
#include "DesktopNotifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace statushost {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString ShowAction = QStringLiteral("show");
const QString DefaultAction = QStringLiteral("default");

} // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // Subscribing here delivers these signals for every notification on the service. The slots act
    // only on ids that are held in keyOfId_.
    bus_.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                 SLOT(OnActionInvoked(uint, QString)));
    bus_.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                 SLOT(OnClosed(uint, uint)));
}

bool DesktopNotifier::Available() const {
    const QDBusConnectionInterface* names = bus_.isConnected() ? bus_.interface() : nullptr;
    return names != nullptr && names->isServiceRegistered(Service).value();
}

void DesktopNotifier::Notify(int key, const QString& summary, const QString& body,
                             const QString& actionText) {
    // This is a reverse lookup that finds the id of the key's current notification. It gives 0
    // when there is none, which asks the service for a new notification.
    const uint replaces = keyOfId_.key(key, 0);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("com.tavo.P7315exStatus")},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    // Arguments follow the Notify method's order: app name, replaced id, icon, summary, body,
    // actions as key/label pairs, hints, and a timeout of -1 that leaves expiry to the server.
    call << QStringLiteral("P7315ex Printer Status") << replaces << QStringLiteral("com.tavo.P7315exStatus")
         << summary << body << QStringList{DefaultAction, actionText, ShowAction, actionText} << hints
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, replaces](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                if (reply.isError())
                    return;
                // The old id is removed before the new one is inserted, so if the service reuses
                // the same id, the entry survives.
                keyOfId_.remove(replaces);
                keyOfId_.insert(reply.value(), key);
            });
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& action) {
    const auto found = keyOfId_.constFind(id);
    // Only "show" or "default" on a known id emits Activated.
    if (found == keyOfId_.constEnd() || (action != ShowAction && action != DefaultAction))
        return;
    emit Activated(found.value());
}

// Forgetting the closed id makes the next Notify for that key start a fresh notification.
void DesktopNotifier::OnClosed(uint id, uint) {
    keyOfId_.remove(id);
}

} // namespace statushost
