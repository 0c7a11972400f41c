#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <sys/types.h>

namespace tavo::test {

// What the simulated printer of a test serves. PJL over TCP always; SNMP and USB only when asked for,
// so tests that need only PJL start fast.
struct PrinterSimOptions {
    bool snmp = false;
    bool usb = false;
    QString stateFile{};          // --state FILE
    QStringList extraArguments{}; // appended to the command line
    quint16 pjlPort = 9100;       // the Tool Box always connects to 9100
    quint16 snmpPort = 16161;     // reach it with QVSNMP_PORT
    quint16 controlPort = 9191;
    std::chrono::milliseconds startTimeout{30000};
    // Serve on this address (e.g. "::1") instead of a loopback address of its own; the caller then keeps the
    // ports apart from other processes.
    QString fixedAddress{};

    // Chainable: PrinterSim sim{PrinterSimOptions().withSnmp().withUsb()};
    PrinterSimOptions& withSnmp(bool on = true) {
        snmp = on;
        return *this;
    }
    PrinterSimOptions& withUsb(bool on = true) {
        usb = on;
        return *this;
    }
    PrinterSimOptions& withState(const QString& file) {
        stateFile = file;
        return *this;
    }
};

// One log entry of the simulated printer, as the control channel's "log" returns it.
struct PrinterSimLogEntry {
    qint64 sequence = 0;
    QByteArray channel; // "tcp" or "usb"
    QByteArray kind;    // "request", "raw" or "event"
    QByteArray data;    // unescaped: the framed request or raw bytes exactly as received, or the event text
};

// Starts $TAVO_BIN_DIR/printersim as a child process on a loopback address of its own (unique per process
// and fixture, so parallel tests never meet), waits for its "ready" line and kills it on destruction.
class PrinterSim {
public:
    explicit PrinterSim(PrinterSimOptions options = {});
    ~PrinterSim();
    PrinterSim(const PrinterSim&) = delete;
    PrinterSim& operator=(const PrinterSim&) = delete;

    bool isRunning() const { return pid_ > 0 && error_.isEmpty(); }
    QString error() const { return error_; } // why it did not start

    QString address() const { return address_; }
    quint16 pjlPort() const { return options_.pjlPort; }
    quint16 snmpPort() const { return options_.snmpPort; }
    quint16 controlPort() const { return options_.controlPort; }
    QString usbDir() const { return usbDir_; } // empty without USB
    QString usbSocketPath() const;             // usbDir()/lp0
    pid_t pid() const { return pid_; }

    // One control command (see peers/printersim/README.md). Returns the answer's lines; the last is "OK" or
    // "ERR <reason>" ("ERR no answer" when the channel failed).
    QStringList control(const QString& command);
    // True when the command answered "OK".
    bool command(const QString& command);

    QList<PrinterSimLogEntry> log();
    QList<QByteArray> requests(); // the framed requests received, oldest first (keep-alives included)
    QList<QByteArray> requestsWithoutKeepAlives(); // the same without the empty frames
    QList<QByteArray> rawJobs();                   // the print data received
    QStringList events();
    void clearLog() { command(QStringLiteral("log-clear")); }

    // Sends bytes to the PJL port on a fresh connection and reads until the given number of form feeds
    // arrived, the printer closed, or the wait ended. Returns what arrived.
    QByteArray exchange(const QByteArray& bytes, int formFeeds = 1,
                        std::chrono::milliseconds wait = std::chrono::milliseconds(10000));

    // A request framed with the Universal Exit Language sequence on both sides.
    static QByteArray frame(const QByteArray& pjl);
    static QByteArray unescape(const QByteArray& escaped);

private:
    bool start(const QString& address);
    void stop();

    PrinterSimOptions options_;
    QString address_;
    std::unique_ptr<QTemporaryDir> usbFolder_;
    QString usbDir_;
    QString error_;
    pid_t pid_ = -1;
};

// A loopback address no other process or fixture uses at the same time: 127.X.Y.Z with X.Y from the process
// id and Z from a counter.
QString uniqueLoopbackAddress();

// $TAVO_BIN_DIR/printersim; without the variable, printersim beside the running program (every binary of the
// build lands in one folder).
QByteArray simulatorProgram();

// Connects to a TCP port on a loopback address; -1 on failure. The caller closes the descriptor.
int connectLoopback(const QString& address, quint16 port, std::chrono::milliseconds wait);

// Every read on fd, each as it arrived, until `total` bytes came, the stream ended or 10 s passed silently.
QList<QByteArray> readPieces(int fd, qsizetype total);

} // namespace tavo::test
