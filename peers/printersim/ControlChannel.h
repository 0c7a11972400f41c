#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

namespace printersim {

class PrinterSimulator;

// The tests' line protocol (TCP on the printer's address): one command per line, answered by zero or more
// data lines and then "OK" or "ERR <reason>". Commands are listed by "help" and in README.md.
class ControlChannel : public QObject {
    Q_OBJECT
public:
    explicit ControlChannel(PrinterSimulator& simulator, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return server_.errorString(); }

    // Runs one command line; the answer's lines, the last being "OK" or "ERR ...".
    QList<QByteArray> execute(const QByteArray& line);

private:
    static constexpr qsizetype MaxLineLength = 64 * 1024;
    void acceptClients();

    PrinterSimulator& simulator_;
    QTcpServer server_;
};

} // namespace printersim
