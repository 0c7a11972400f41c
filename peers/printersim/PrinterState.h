#pragma once

#include "PrinterStatusItems.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <cstdint>
#include <utility>

namespace printersim {

// Which SNMP versions the agent answers; anything else is dropped without a reply.
enum class SnmpAccess { Both, V1Only, V3Only, Off };

// How the next reply, or every reply, leaves the printer.
struct ReplyShape {
    int parts = 1;       // the reply is cut into this many writes
    int delayMs = 0;     // before the first write
    int gapMs = 0;       // between two writes
    bool silent = false; // nothing is sent at all
    bool isPlain() const { return parts <= 1 && delayMs == 0 && !silent; }
};

// One INFO section: an ordered body of lines, most of them KEY=VALUE.
class InfoSection {
public:
    InfoSection() = default;
    explicit InfoSection(QList<QByteArray> lines) : lines_(std::move(lines)) {}

    QByteArray body() const;              // the lines joined by CR LF
    void setBody(const QByteArray& text); // one line per "\n" or "\r\n"
    QByteArray value(const QByteArray& key) const;
    bool contains(const QByteArray& key) const;
    void setValue(const QByteArray& key, const QByteArray& value); // replaces KEY=, or appends it
    const QList<QByteArray>& lines() const { return lines_; }

private:
    QList<QByteArray> lines_;
};

// Everything the simulated P7315ex knows about itself. Plain data: the lock lives in PrinterModel.
struct PrinterState {
    // Identity as the network and USB device ID show it.
    QByteArray manufacturer = "Tavo";
    QByteArray model = "P7315ex Color Laser";
    QByteArray sysObjectId = "1.3.6.1.4.1.59321.10898.2.100.10.51.1094473295";
    QByteArray deviceIdOverride; // when set, served instead of the device ID built from the fields
    QByteArray macAddress = QByteArray::fromHex("0000AA5C3E71");
    bool macFails = false;

    // Status word of the device ID: status code in bytes 0-3, tray paper code in bytes 48-49.
    std::uint32_t statusCode = 0x120;
    std::uint16_t paperCode = 2;

    // Operator panel lock.
    bool panelLocked = false;
    QByteArray panelPassword = "0000";

    // Settings answered by DINQUIRE and changed by DEFAULT; sections answered by INFO.
    QMap<QByteArray, QByteArray> defaults;
    QMap<QByteArray, InfoSection> info;
    // Colour registration offsets set with REGIADJUSTMENT (ADJLY=0x00 ...).
    QMap<QByteArray, QByteArray> registration;
    // Pages printed (reports and print jobs); NVMINIT AUDITRONPV sets it back to 0.
    qint64 printMeter = 1842;

    // Toner levels in percent (cyan, magenta, yellow, black), for the status objects.
    QMap<QByteArray, int> toner{{"C", 80}, {"M", 80}, {"Y", 80}, {"K", 80}};
    // Everything else the status objects show (StatusObjects.h).
    PrinterStatusItems statusItems;

    // Behaviour that tests choose.
    SnmpAccess snmpAccess = SnmpAccess::Both;
    ReplyShape nextReply;
    bool nextReplySet = false;
    ReplyShape everyReply;
    int rebootDownMs = 2000;
    bool followAddressChange = false; // after REBOOT, move to a new loopback IPADDRESS
    QByteArray rebootAddress;         // after REBOOT, move to this loopback address
    bool enforcePanelLock = true;     // refuse settings while locked until the password was presented
};

// The factory state of the simulated printer.
PrinterState defaultPrinterState();

// The DINQUIRE keywords whose values only the panel lock decides.
inline constexpr char PanelLockKeyword[] = "IWAPANELLOCK";

} // namespace printersim
