/*
 * Lets one process of a user hold a named guard and lets later processes ask the holder to come
 * forward. TryClaim takes a lock file without waiting, and only then does Listen open a local
 * server on the socket path. Serve hands each connection to Answer, which reads one title line,
 * asks the probe handler and replies "1" or "0". Probe is the asking side: it connects, sends the
 * title and reads the reply line. Lock and socket share the hashed stem in one folder, so
 * processes using the same name and folder meet at the same files.
 */
#include "toolbox/app/InstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tavo::toolbox {

namespace {

// The name of a window title travels like a global atom's: at most 260 characters.
constexpr int MaxTitleLength = 260;
// Up to four UTF-8 bytes for each character of a full title, plus its newline: 4 × 260 + 1 = 1041
// bytes, the cap on a probe line.
constexpr qint64 MaxProbeBytes = 4 * MaxTitleLength + 1;
// Each of Probe's waits, for connecting, writing and each read, gives up after three seconds.
constexpr int ProbeTimeoutMs = 3000;

QString LockPath(const QString& folder, const QString& name) {
    return folder + u'/' + InstanceGuard::FileStem(name) + QStringLiteral(".lock");
}

QString SocketPath(const QString& folder, const QString& name) {
    return folder + u'/' + InstanceGuard::FileStem(name) + QStringLiteral(".sock");
}

bool EnsurePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        return false;
    }
    // The folder is limited to its owner; if it cannot be made or limited, TryClaim reports
    // Unavailable.
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray ReadProbeLine(QLocalSocket& socket) {
    QByteArray line;
    while (!line.endsWith('\n') && line.size() < MaxProbeBytes) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(ProbeTimeoutMs)) {
            break;
        }
        // Reads no more than the cap still allows, so the line never grows past it; a peer that
        // stays silent ends the loop with what has arrived.
        line += socket.read(MaxProbeBytes - line.size());
    }
    return line;
}

} // namespace

QString InstanceGuard::DefaultFolder() {
    const QString configured = qEnvironmentVariable("TAVO_INSTANCE_DIR");
    if (!configured.isEmpty()) {
        return configured;
    }
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        runtime = QDir::tempPath();
    }
    return runtime + QStringLiteral("/tavo-toolbox");
}

QString InstanceGuard::FileStem(const QString& guardName) {
    const QByteArray digest = QCryptographicHash::hash(guardName.toUtf8(), QCryptographicHash::Sha256);
    // 32 hex characters, the first 128 bits of the SHA-256 digest.
    return QStringLiteral("qvtoolbox-") + QString::fromLatin1(digest.toHex().left(32));
}

InstanceGuard::InstanceGuard(QString guardName, QString folder)
    : name_(std::move(guardName)), folder_(std::move(folder)) {}

InstanceGuard::~InstanceGuard() {
    Release();
}

InstanceGuard::Claim InstanceGuard::TryClaim() {
    if (IsHeld()) {
        return Claim::Claimed;
    }
    if (!EnsurePrivateFolder(folder_)) {
        return Claim::Unavailable;
    }
    auto lock = std::make_unique<QLockFile>(LockPath(folder_, name_));
    // Staleness is judged by the holder's process only, never by age: a Tool Box may run for days.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // LockFailedError means another process holds the lock; any other error, such as a missing
        // permission, makes the guard unusable.
        return lock->error() == QLockFile::LockFailedError ? Claim::HeldElsewhere : Claim::Unavailable;
    }
    lock_ = std::move(lock);
    // The server opens only once the lock is ours, so only the holder removes and recreates the
    // socket file.
    Listen();
    return Claim::Claimed;
}

void InstanceGuard::Release() {
    if (server_) {
        // The server closes before the lock is released, so this process stops answering before
        // another can claim the guard.
        server_->close();
        server_.reset();
    }
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
}

void InstanceGuard::Listen() {
    // Whoever holds the lock owns the socket name; a socket file left by a crashed holder goes first.
    const QString path = SocketPath(folder_, name_);
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    // Connections are restricted to the same user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceGuard::Serve);
    if (!server_->listen(path)) {
        // Without the socket the guard still excludes; later processes only cannot bring us forward.
        server_.reset();
    }
}

void InstanceGuard::Serve() {
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (socket == nullptr) {
            return;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the context: the answer cannot run after it is gone.
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { Answer(*socket); });
    }
}

void InstanceGuard::Answer(QLocalSocket& socket) {
    // A sender that has buffered more than one probe line can hold is cut off.
    if (socket.bytesAvailable() > MaxProbeBytes) {
        socket.abort();
        return;
    }
    if (!socket.canReadLine()) {
        // Until a whole line has arrived, the next readyRead calls again.
        return;
    }
    const QString title = QString::fromUtf8(socket.readLine(MaxProbeBytes)).trimmed().left(MaxTitleLength);
    const bool answer = handler_ && handler_(title);
    socket.write(answer ? "1\n" : "0\n");
    socket.flush();
    socket.disconnectFromServer();
}

std::optional<bool> InstanceGuard::Probe(const QString& title) const {
    QLocalSocket socket;
    socket.connectToServer(SocketPath(folder_, name_));
    if (!socket.waitForConnected(ProbeTimeoutMs)) {
        return std::nullopt;
    }
    socket.write(title.left(MaxTitleLength).toUtf8() + '\n');
    if (!socket.waitForBytesWritten(ProbeTimeoutMs)) {
        return std::nullopt;
    }
    const QByteArray answer = ReadProbeLine(socket).trimmed();
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    // Only the exact reply "1" counts as yes; any other nonempty reply is a no.
    return answer == "1";
}

} // namespace tavo::toolbox
