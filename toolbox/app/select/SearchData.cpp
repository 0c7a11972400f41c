/*
 * Pure helpers for the selection window's data: naming network printers from MAC bytes, attaching
 * spooler ports and merging entries of one printer, turning lists into view rows and reading
 * serial numbers from identity replies.
 */
#include "toolbox/app/select/SearchData.h"

namespace tavo::toolbox {

namespace {

// MacSuffix gives this when bytes 4 to 6 are zero or missing; such entries keep the bare prefix
// and are never merged.
constexpr char NoMacSuffix[] = "000000";
constexpr char SerialKey[] = "SERIALNUM=";

// "a/b" without a "/" next to an empty part.
QString JoinSlash(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + u'/' + second;
}

bool IsIpv6Kind(const NetworkPrinterEntry& entry) {
    // Every address kind other than 2 is merged as IPv4.
    return entry.addressKind == 2;
}

} // namespace

QString MacSuffix(const QByteArray& octets) {
    QString suffix;
    // For example, octets 00 11 22 AB CD 0E give "ABCD0E"; a four-byte value gives its fourth byte
    // followed by "0000".
    for (qsizetype index = 3; index < 6; ++index) {
        const auto byte = static_cast<unsigned char>(index < octets.size() ? octets.at(index) : 0);
        suffix += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return suffix.toUpper();
}

QString DisplayNameFor(const QString& macSuffix) {
    const QString prefix = QLatin1String(DisplayNamePrefix);
    return macSuffix == QLatin1String(NoMacSuffix) ? prefix : prefix + macSuffix;
}

void AttachSpoolerPorts(NetworkPrinterList& list, const QList<SpoolerPortTarget>& ports) {
    for (NetworkPrinterEntry& entry : list) {
        for (const SpoolerPortTarget& port : ports) {
            // Exact text match, so a port counts only when its address was resolved to the same
            // text as the entry's.
            if (port.address == entry.address)
                entry.portNames = JoinSlash(entry.portNames, port.portName);
        }
    }
}

void MergeSamePrinters(NetworkPrinterList& list) {
    for (qsizetype first = 0; first < list.size(); ++first) {
        NetworkPrinterEntry& kept = list[first];
        if (kept.macSuffix == QLatin1String(NoMacSuffix))
            continue;
        for (qsizetype later = first + 1; later < list.size();) {
            const NetworkPrinterEntry& other = list.at(later);
            if (other.macSuffix.compare(kept.macSuffix, Qt::CaseInsensitive) != 0) {
                ++later;
                continue;
            }
            if (IsIpv6Kind(other)) {
                kept.address = kept.address + u'/' + other.address;
                kept.portNames = JoinSlash(kept.portNames, other.portNames);
            } else {
                kept.address = other.address + u'/' + kept.address;
                kept.portNames = JoinSlash(other.portNames, kept.portNames);
            }
            // later is not advanced, because the next entry has moved into its slot.
            list.removeAt(later);
        }
    }
}

QList<NetworkRow> NetworkRows(const NetworkPrinterList& list) {
    QList<NetworkRow> rows;
    rows.reserve(list.size());
    for (const NetworkPrinterEntry& entry : list)
        rows.append({entry.displayName, entry.portNames, entry.address});
    return rows;
}

QList<UsbRow> UsbRows(const UsbPrinterList& list) {
    QList<UsbRow> rows;
    for (const UsbPrinterEntry& entry : list) {
        if (!entry.serialNumber.isEmpty())
            rows.append({entry.serialNumber, entry.modelName});
    }
    return rows;
}

QString TargetFromAddressColumn(const QString& addressColumn) {
    // Text with no "/" is returned whole.
    return addressColumn.section(u'/', 0, 0);
}

std::optional<QString> UsbPortOfSerial(const UsbPrinterList& list, const QString& serialNumber) {
    for (const UsbPrinterEntry& entry : list) {
        if (entry.serialNumber.compare(serialNumber, Qt::CaseInsensitive) == 0)
            return entry.portName;
    }
    return std::nullopt;
}

std::optional<QString> SerialFromIdentityReply(const PjlReplyItems& items) {
    if (items.isEmpty())
        return std::nullopt;
    QString serial;
    for (const PjlReplyItem& item : items) {
        // Items other than the identity query are skipped; with several identity items the last
        // one wins, and any of them lacking the key fails the whole reply.
        if (item.key != QLatin1String(IdentityQuery))
            continue;
        const qsizetype start = item.value.indexOf(QLatin1String(SerialKey));
        if (start < 0)
            return std::nullopt;
        // sizeof counts the terminating NUL, hence the -1 to skip exactly the key text.
        const qsizetype from = start + qsizetype(sizeof(SerialKey) - 1);
        const qsizetype end = item.value.indexOf(QLatin1String("\r\n"), from);
        serial = item.value.mid(from, end < 0 ? -1 : end - from);
    }
    // A reply with items but no identity item gives an empty serial, not nullopt.
    return serial;
}

} // namespace tavo::toolbox
