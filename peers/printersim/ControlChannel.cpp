/*
 * Runs the tests' control commands against the simulator. acceptClients gives each new socket a
 * reader that cuts its stream into lines, passes each trimmed line to execute, and writes back the
 * answer lines, each ended by a newline. execute first calls settleConnections, then answers
 * commands about the simulator, the log and the fault itself. Every other word goes to
 * applyStateCommand inside a model write. Data lines from that path are passed through
 * PrinterModel::escape before the closing OK.
 */
#include "ControlChannel.h"

#include "StatusObjects.h"

#include "PrinterSimulator.h"
#include "StateCommands.h"

#include <QTcpSocket>

namespace printersim {
namespace {

// One usage line per group of commands; help splits this text on newlines, adds the status
// commands' own help, then appends OK.
const char HelpText[] =
    "model TEXT | manufacturer TEXT | device-id TEXT|auto | sysobjectid OID\n"
    "status HEX | paper CODE | panel-lock on|off | panel-password DDDD | enforce-lock on|off\n"
    "reply next|always split N [GAPMS] | reply next|always delay MS | reply next|always silent | reply "
    "normal\n"
    "reboot | reboot-time MS | reboot-address ADDR|none | follow-address on|off\n"
    "snmp both|v1|v3|off | mac HEX12|fail|ok | toner C M Y K\n"
    "set KEYWORD VALUE | unset KEYWORD | get KEYWORD\n"
    "info SECTION KEY VALUE | info-body SECTION TEXT | info-get SECTION | info-remove SECTION\n"
    "options TEXT | country TEXT | registration | log | log-clear | connections | address | ping | help\n"
    "fault none|drip MS|flood BYTES|stop-reading|reset|never-answer | fault";

// "fault" alone answers the standing fault; with arguments it replaces it.
QList<QByteArray> pjlFaultCommand(PrinterModel& model, const QByteArray& arguments) {
    // Only blanks after the word count as no arguments, so "fault   " still reports the standing
    // fault as a data line before OK.
    if (arguments.trimmed().isEmpty())
        return {model.pjlFault().describe(), "OK"};
    const std::optional<PjlFault> fault = PjlFault::parse(arguments);
    // A rejected argument leaves the standing fault unchanged.
    if (!fault)
        return {"ERR expected: fault none|drip MS|flood BYTES|stop-reading|reset|never-answer"};
    model.setPjlFault(*fault);
    return {"OK"};
}

} // namespace

ControlChannel::ControlChannel(PrinterSimulator& simulator, QObject* parent)
    : QObject(parent), simulator_(simulator) {
    connect(&server_, &QTcpServer::newConnection, this, &ControlChannel::acceptClients);
}

bool ControlChannel::listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

void ControlChannel::acceptClients() {
    // Loops because one newConnection signal can stand for several pending clients; each socket
    // deletes itself once it disconnects.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                // The size cap keeps one read bounded even when a very long line has already
                // arrived.
                QByteArray line = socket->readLine(MaxLineLength + 2);
                QByteArray answer;
                for (const QByteArray& reply : execute(line.trimmed()))
                    answer += reply + '\n';
                socket->write(answer);
            }
            // After every whole line is answered, more than MaxLineLength bytes still waiting
            // means a line with no newline that has grown too long; the client is told and dropped
            // instead of the buffer growing without limit.
            if (socket->bytesAvailable() > MaxLineLength) {
                socket->write("ERR line too long\n");
                socket->disconnectFromHost();
            }
        });
    }
}

QList<QByteArray> ControlChannel::execute(const QByteArray& line) {
    const qsizetype space = line.indexOf(' ');
    // Only the command word is lower-cased; the arguments keep the case the test sent.
    const QByteArray name = (space < 0 ? line : line.left(space)).toLower();
    const QByteArray arguments = space < 0 ? QByteArray() : line.mid(space + 1);
    PrinterModel& model = simulator_.model();
    // Called before every command, including ones that never touch connections.
    simulator_.settleConnections();

    if (name == "ping")
        return {"OK"};
    if (name == "help")
        return QByteArray(HelpText).split('\n') + statusCommandHelp() << "OK";
    if (name == "reboot") {
        simulator_.reboot();
        return {"OK"};
    }
    if (name == "connections")
        return {QByteArray::number(simulator_.openConnections()), "OK"};
    if (name == "address")
        return {simulator_.address().toString().toLatin1(), "OK"};
    if (name == "log") {
        QList<QByteArray> lines;
        for (const LogEntry& entry : model.log())
            lines.append(PrinterModel::formatLogEntry(entry));
        lines.append("OK");
        return lines;
    }
    if (name == "fault")
        return pjlFaultCommand(model, arguments);
    if (name == "log-clear") {
        model.clearLog();
        return {"OK"};
    }
    // An empty optional means the word is not a state command at all; a result whose ok is false
    // carries its own error text instead.
    const auto result =
        model.write([&](PrinterState& state) { return applyStateCommand(state, name, arguments); });
    if (!result)
        return {"ERR unknown command " + name};
    if (!result->ok)
        return {"ERR " + result->error};
    QList<QByteArray> lines = result->lines;
    // Escaping happens only on this path; the log, address and fault answers above are returned as
    // they are.
    for (QByteArray& data : lines)
        data = PrinterModel::escape(data);
    lines.append("OK");
    return lines;
}

} // namespace printersim
