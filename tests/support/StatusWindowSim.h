#pragma once

// Where a status window test runs the library: the registry and the runtime folder inside the test's own
// folder, a spooler file that puts the printers on one port of the simulated printer, and the status manager
// (libQVSRM.so from TAVO_BIN_DIR) polling it quickly. Header-only; needs tavo_platform.

#include "platform/spooler/FileSpooler.h"
#include "support/PrinterSim.h"

#include <QStringList>
#include <QTemporaryDir>

namespace tavo::test {

// A standard TCP/IP port on the simulated printer's address, read over SNMP.
inline platform::SpoolerFilePort SimulatorTcpPort(const PrinterSim& sim,
                                                  const QString& name = QStringLiteral("IP_sim")) {
    return {name, QStringLiteral("TCPMON.DLL"), {{QStringLiteral("IPAddress"), sim.address()}}};
}

// A USB port; the status comes through the simulated printer's USB device.
inline platform::SpoolerFilePort SimulatorUsbPort(const QString& name = QStringLiteral("USB001")) {
    return {name, QStringLiteral("USBMON.DLL"), {}};
}

// Sets the environment; returns what went wrong, or an empty text. Undo with ClearStatusWindowSim.
inline QString UseStatusWindowSim(const QTemporaryDir& folder, const PrinterSim& sim,
                                  const QStringList& printers, const platform::SpoolerFilePort& port,
                                  int pollMilliseconds = 200) {
    if (!folder.isValid())
        return QStringLiteral("no temporary folder");
    if (!sim.isRunning())
        return QStringLiteral("the simulated printer is not running: ") + sim.error();
    qputenv("TAVO_REGISTRY_ROOT", folder.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
    platform::SpoolerFileContent content;
    for (const QString& printer : printers)
        content.printers.append({printer, port.name, 0});
    content.ports.append(port);
    const QString spooler = folder.filePath(QStringLiteral("spooler.json"));
    if (!platform::WriteSpoolerFile(spooler, content))
        return QStringLiteral("cannot write ") + spooler;
    qputenv("TAVO_SPOOLER_FILE", spooler.toLocal8Bit());
    qputenv("QVSRM_SNMP_PORT", QByteArray::number(sim.snmpPort()));
    qputenv("QVSRM_POLL_MS", QByteArray::number(pollMilliseconds));
    qputenv("QVSRM_SNMP_TIMEOUT_MS", "3000");
    qputenv("QVSRM_SNMP_RETRIES", "0");
    qputenv("TAVO_QVSRM_LIBRARY",
            (qEnvironmentVariable("TAVO_BIN_DIR") + QStringLiteral("/libQVSRM.so")).toLocal8Bit());
    if (!sim.usbDir().isEmpty())
        qputenv("TAVO_USB_SIM_DIR", sim.usbDir().toLocal8Bit());
    return {};
}

// What a later test must not inherit: the library choice and the USB device folder.
inline void ClearStatusWindowSim() {
    qunsetenv("TAVO_QVSRM_LIBRARY");
    qunsetenv("TAVO_USB_SIM_DIR");
}

} // namespace tavo::test
