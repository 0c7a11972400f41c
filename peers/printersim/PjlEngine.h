#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QList>

namespace printersim {

// What a connection remembers between its requests.
struct SessionContext {
    QByteArray channel;         // "tcp" or "usb", for the log
    bool panelUnlocked = false; // the right panel password was presented on this connection
};

struct EngineResult {
    QByteArray reply;    // the reply blocks of every query in the request, back to back
    bool reboot = false; // the request asked for a restart
};

// One PJL command line, split into its command word and its argument text.
struct PjlCommand {
    QByteArray line;      // the line as received, without its line end
    QByteArray command;   // upper case, e.g. "DINQUIRE"
    QByteArray arguments; // the rest of the line, trimmed
};

// Answers the PJL commands of one framed request: one handler per command, applied to the shared model.
class PjlEngine {
public:
    PjlEngine(PrinterModel& model, QByteArray panelLockKey);

    EngineResult handleRequest(const QByteArray& body, SessionContext& session);

    // The reply block of one query: echo line, body, CR LF, form feed.
    static QByteArray replyBlock(const QByteArray& echoLine, const QByteArray& body);
    static QList<PjlCommand> splitCommands(const QByteArray& body);
    // "A=1 B=2" -> pairs; quoted values keep their spaces and quotes.
    static QList<std::pair<QByteArray, QByteArray>> keyValuePairs(const QByteArray& text);
    // Decodes the presented panel password (Base64 of the 6 bytes XORed with the key).
    static QByteArray decodePanelPassword(const QByteArray& encoded, const QByteArray& key);

private:
    using Handler = void (PjlEngine::*)(const PjlCommand&, SessionContext&, EngineResult&);
    static Handler handlerFor(const QByteArray& command);

    void handleInfo(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handleInquire(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handleDefault(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handleSetTcpIp(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handleClockSetting(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handleTrayPriority(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handleReportPrint(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handleRegistration(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handleNvmInit(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handlePanelPassword(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handleEcho(const PjlCommand& command, SessionContext& session, EngineResult& result);
    void handleReboot(const PjlCommand& command, SessionContext& session, EngineResult& result);

    void setInInfoSection(const QByteArray& section, const PjlCommand& command);
    // Settings are refused while the panel is locked and this connection has not shown the password.
    bool mayChangeSettings(const PjlCommand& command, const SessionContext& session);
    void event(const SessionContext& session, const QByteArray& text);

    PrinterModel& model_;
    const QByteArray panelLockKey_;
};

} // namespace printersim
