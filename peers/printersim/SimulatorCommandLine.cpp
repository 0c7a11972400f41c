/*
 * Turns the simulator's argument list into a CommandLine and reports the first wrong argument as
 * text in its error field instead of ending the program. Arguments are read left to right; the two
 * bare flags stand alone, every other flag takes the next argument as its value, and a repeated
 * flag replaces the earlier value. --help ends parsing at once, so arguments after it are not
 * checked.
 */
#include "SimulatorCommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace printersim {
namespace {

// Accepts 1 to 65535; "0", "65536" and text that toUInt cannot read all give no port.
std::optional<quint16> portNumber(const QString& text) {
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<quint16>(value);
}

} // namespace

QString usageText() {
    return QStringLiteral(
        "usage: printersim --address ADDR [--pjl-port P] [--snmp-port P] [--no-snmp] [--state FILE]\n"
        "                  [--usb-dir DIR] [--control-port P] [--log FILE] [--exit-with-parent]\n"
        "Serves one simulated P7315ex printer on the loopback address ADDR until killed and prints\n"
        "\"ready\" once every listener is up.\n"
        "  --address ADDR      loopback address to serve on (127.0.0.0/8 or ::1)\n"
        "  --pjl-port P        raw PJL TCP port (default 9100)\n"
        "  --snmp-port P       SNMP UDP port (default 161)\n"
        "  --no-snmp           no SNMP agent\n"
        "  --state FILE        printer state to start from (see README.md)\n"
        "  --usb-dir DIR       also serve the printer as the USB device DIR/lp0\n"
        "  --control-port P    TCP port of the control channel on ADDR\n"
        "  --log FILE          append every request, job and event to FILE\n"
        "  --exit-with-parent  end when the program that started it ends (tests)\n");
}

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool haveAddress = false;
    // Index 0 is the program name and is skipped.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& flag = arguments.at(i);
        if (flag == QLatin1String("--help") || flag == QLatin1String("-h")) {
            line.help = true;
            return line;
        }
        if (flag == QLatin1String("--no-snmp")) {
            line.options.snmp = false;
            continue;
        }
        if (flag == QLatin1String("--exit-with-parent")) {
            line.exitWithParent = true;
            continue;
        }
        // A flag in last place reaches here whether it is unknown or lacks its value, so one
        // message covers both cases.
        if (i + 1 >= arguments.size()) {
            line.error = QStringLiteral("%1 needs a value or is unknown").arg(flag);
            return line;
        }
        // The next argument is taken as the value even when it starts with "--", so "--address
        // --no-snmp" fails as an unusable address and does not turn SNMP off.
        const QString value = arguments.at(++i);
        if (flag == QLatin1String("--address")) {
            line.options.address = QHostAddress(value);
            // Text that QHostAddress cannot read gives a null address, which is refused here along
            // with any address outside loopback.
            if (line.options.address.isNull() || !line.options.address.isLoopback()) {
                line.error = QStringLiteral("--address must be a loopback address, not \"%1\"").arg(value);
                return line;
            }
            haveAddress = true;
        } else if (flag == QLatin1String("--pjl-port") || flag == QLatin1String("--snmp-port") ||
                   flag == QLatin1String("--control-port")) {
            const auto port = portNumber(value);
            if (!port) {
                line.error = QStringLiteral("%1: \"%2\" is not a port number (1-65535)").arg(flag, value);
                return line;
            }
            if (flag == QLatin1String("--pjl-port"))
                line.options.pjlPort = *port;
            else if (flag == QLatin1String("--snmp-port"))
                line.options.snmpPort = *port;
            else
                line.options.controlPort = *port;
        } else if (flag == QLatin1String("--state")) {
            line.stateFile = value;
        } else if (flag == QLatin1String("--usb-dir")) {
            if (!QFileInfo(value).isDir()) {
                line.error = QStringLiteral("--usb-dir: \"%1\" is not a folder").arg(value);
                return line;
            }
            // Stored as an absolute path, so a later change of the working folder does not change
            // which folder is served.
            line.options.usbDir = QDir(value).absolutePath();
        } else if (flag == QLatin1String("--log")) {
            line.options.logFile = value;
        } else {
            line.error = QStringLiteral("unknown option %1").arg(flag);
            return line;
        }
    }
    // Checked only after every argument was read, so a wrong argument is reported before a missing
    // address; --help returns earlier and needs no address.
    if (!haveAddress)
        line.error = QStringLiteral("--address is required");
    return line;
}

} // namespace printersim
