#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A cupsd of the test's own: configuration, state, spool and logs in a temporary folder, listening on a free
// loopback port and on a local socket. Runs as the current user; as root it drops to lp for its helpers.
class PrivateCupsd {
public:
    PrivateCupsd() = default;
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Empty on success, else why the server could not run here.
    QString Start();
    void Stop();

    // lpadmin -h SOCKET -p NAME -E -v URI -m raw; empty on success, else lpadmin's message.
    QString AddQueue(const QString& name, const QString& deviceUri) const;

    QString SocketPath() const { return dir_.filePath(QStringLiteral("cups.sock")); }
    int Port() const { return port_; }

private:
    bool PrepareServerBin();
    bool WriteConfiguration();
    bool WaitUntilServing();
    QString ErrorLog() const;

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
};
