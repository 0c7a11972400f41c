#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tavo::toolbox {

// A named guard held by at most one process of the user: a lock file gives the exclusion (a lock left by a
// crashed process is taken over), a local socket beside it lets a later process ask the holder to come
// forward. Both are named after a hash of the guard name, so any name is safe as a file name.
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Claim { Claimed, HeldElsewhere, Unavailable };

    // Answers a probe: true when the asking process's title is ours (the window has then been brought
    // forward).
    using ProbeHandler = std::function<bool(const QString& title)>;

    // The folder for the guards: TAVO_INSTANCE_DIR, else a "tavo-toolbox" folder in the user's runtime
    // folder.
    static QString DefaultFolder();
    // The file name stem of a guard name, the same in every process.
    static QString FileStem(const QString& guardName);

    InstanceGuard(QString guardName, QString folder);
    ~InstanceGuard() override;

    const QString& Name() const { return name_; }

    // Unavailable when the folder cannot be used at all; the caller then runs without the guard.
    Claim TryClaim();
    void Release();
    bool IsHeld() const { return lock_ != nullptr; }

    void SetProbeHandler(ProbeHandler handler) { handler_ = std::move(handler); }

    // Asks the holder of the guard about the title; its answer, or nullopt when no holder answered.
    std::optional<bool> Probe(const QString& title) const;

private:
    void Listen();
    void Serve();
    void Answer(QLocalSocket& socket);

    QString name_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    ProbeHandler handler_;
};

} // namespace tavo::toolbox
