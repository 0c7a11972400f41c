/*
 * Reads a printer's status as a status text id. It connects up to StatusOpenAttempts times, then
 * reads the device ID once to check the model and decode the status code. Any failure gives
 * PowerOff for USB and Unknown otherwise, and a cancel between attempts returns 0.
 */
#include "toolbox/ui/main/PrinterStatusReader.h"

#include "toolbox/comm/pjl/DeviceIdField.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/ui/main/PrinterStatusTexts.h"

namespace tavo::toolbox {

namespace {

// Only USB is opened here and can fail; other types just take the target, so for them any failure
// shows up later at GetDeviceId.
bool Connect(PrinterConnection& connection, const QString& target, int connectionType) {
    if (connectionType == PrinterConnection::TypeUsb)
        return connection.Open(target, connectionType);
    connection.SetTarget(target, connectionType);
    return true;
}

// One device ID read gives both model and status (a silent network printer costs one time-out, not two).
int StatusFromDevice(PrinterConnection& connection, int failureText) {
    const std::optional<QString> deviceId = connection.GetDeviceId();
    if (!deviceId)
        return failureText;
    const QString model = ModelFromDeviceId(*deviceId).trimmed();
    if (model.isEmpty())
        return failureText;
    // A readable but different model is reported as NotSupported rather than as a failure.
    if (model.compare(SupportedModel, Qt::CaseInsensitive) != 0)
        return StatusText::NotSupported;
    const std::optional<quint32> code = StatusCodeFromField(StatusHexFromDeviceId(*deviceId));
    return code ? StatusTextFor(*code) : failureText;
}

} // namespace

int ReadPrinterStatus(PrinterConnection& connection, const QString& target, int connectionType,
                      const std::atomic<bool>& cancelled,
                      const std::function<void(int textId)>& showInterim) {
    const bool usb = connectionType == PrinterConnection::TypeUsb;
    const int failureText = usb ? StatusText::PowerOff : StatusText::Unknown;
    bool connected = false;
    for (int attempt = 1; attempt <= StatusOpenAttempts && !connected; ++attempt) {
        connected = Connect(connection, target, connectionType);
        if (connected)
            break;
        // The interim text is skipped after the last attempt, because the caller then gets
        // failureText as the result.
        if (attempt < StatusOpenAttempts && showInterim)
            showInterim(failureText);
        if (cancelled.load())
            return 0;
    }
    if (!connected)
        return failureText;
    const int text = StatusFromDevice(connection, failureText);
    // Closed only for USB, matching Connect, which opens only USB.
    if (usb)
        connection.Close();
    return text;
}

} // namespace tavo::toolbox
