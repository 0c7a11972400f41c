/*
 * Runs one request on its own thread: Start launches a CommWorker on this request, and Wait or the
 * destructor joins it, so the thread never outlives the request.
 */
#include "toolbox/comm/worker/CommRequest.h"

#include "toolbox/comm/worker/CommWorker.h"

#include <system_error>

namespace tavo::toolbox {

CommRequest::~CommRequest() {
    if (thread_.joinable())
        thread_.join();
}

void CommRequest::SetConnection(PrinterConnection* printerConnection, const QString& newTarget, int type) {
    connection = printerConnection;
    if (type != 0)
        connectionType = type;
    if (!newTarget.isEmpty())
        target = newTarget;
}

void CommRequest::SetCommand(const QString& newCommand, quint32 newStatusOption, quint32 newFlags,
                             int delayMs, const QString& second) {
    command = newCommand;
    statusOption = newStatusOption;
    flags = newFlags;
    delayAfterSendMs = delayMs;
    secondCommand = second;
}

bool CommRequest::Start() {
    if (connection == nullptr || !finished_.load())
        return false;
    // Joins the previous, already finished run first, because assigning a new thread to a joinable
    // std::thread would terminate the program.
    if (thread_.joinable())
        thread_.join();
    finished_.store(false);
    cancel_.Reset();
    try {
        thread_ = std::thread([this] { CommWorker(*this).Run(); });
    } catch (const std::system_error&) {
        // No thread started, so the run is marked finished again and a later Start may retry.
        finished_.store(true);
        return false;
    }
    return true;
}

int CommRequest::Wait() {
    if (thread_.joinable())
        thread_.join();
    return result_.load();
}

} // namespace tavo::toolbox
