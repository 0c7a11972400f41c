#pragma once

#include "PrinterState.h"
#include "SnmpAgent.h"

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace printersim {

using MibOid = std::vector<std::uint32_t>;

// One served value: numbers as decimal text, object identifiers dotted.
struct MibValue {
    SnmpAgent::ValueType type = SnmpAgent::ValueType::OctetString;
    QByteArray data;
};

// Every object of the printer in object identifier order, which is the order a walk visits them.
using MibTree = std::map<MibOid, MibValue>;

MibOid parseMibOid(const QByteArray& dotted);
QByteArray dottedMibOid(const MibOid& oid);

// The whole MIB the printer serves, from one state: SNMPv2-MIB system group, ifTable row 1,
// HOST-RESOURCES-MIB (hrDeviceTable, hrPrinterTable), Printer-MIB (general, covers, localization, input,
// marker, supplies, colorants, alerts), the IEEE 1284 device ID of the Printer Port Monitor MIB, the
// device-ID object the Tool Box reads and the private status subtree. docs/printer-mibs.md lists them.
MibTree buildPrinterMib(const PrinterState& state, std::chrono::milliseconds upTime);

// A GET of one object; nothing is "no such instance".
std::optional<MibValue> mibGet(const MibTree& tree, const MibOid& name);

// A GETNEXT as this printer answers it, its SNMP fault included: the next object, or nothing (the end of
// the MIB; under the "no such name" fault also the middle of the supplies table).
std::optional<std::pair<MibOid, MibValue>> mibGetNext(const MibTree& tree, const MibOid& asked,
                                                      SnmpFault fault);

// What the printer's state amounts to in the standard MIBs' terms (hrPrinterStatus, hrDeviceStatus,
// hrPrinterDetectedErrorState).
struct PrinterCondition {
    bool printing = false;
    bool warmingUp = false;
    bool offline = false;
    bool doorOpen = false;
    bool jammed = false;
    bool noPaper = false;
    bool lowToner = false;
    bool noToner = false;
    bool inputTrayMissing = false;
    bool inputTrayEmpty = false;
    bool serviceRequested = false;
    bool markerSupplyMissing = false;
    bool critical() const { return offline || doorOpen || jammed || noPaper || noToner || serviceRequested; }
};
PrinterCondition conditionOf(const PrinterState& state);
int hrPrinterStatusOf(const PrinterCondition& condition);           // other 1, idle 3, printing 4, warmup 5
int hrDeviceStatusOf(const PrinterCondition& condition);            // running 2, warning 3, down 5
QByteArray detectedErrorStateOf(const PrinterCondition& condition); // two octets, bit 0 first

} // namespace printersim
