#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace tavo::toolbox::cli {

// One paper source as the status word tells it.
struct TrayStatus {
    bool installed = false;
    bool open = false;
    std::optional<int> levelPercent; // none when unknown or only "some paper"
};

// What one look at a printer tells a monitoring system. Colour arrays are in the order black, cyan,
// magenta, yellow (ColourNames).
struct PrinterStatusReport {
    bool up = false;    // the device ID answered with a status word
    bool opened = true; // a USB device could be opened
    double pollSeconds = 0;
    QString statusHex; // the decoded "STS:" word
    std::optional<quint32> statusCode;
    std::optional<int> paperCode;
    // The fields below come from the status monitor part of the word (56 bytes); absent in a shorter word.
    std::optional<quint32> errorCode; // high 16 bits - low 16 bits, "016-316"
    std::array<std::optional<int>, 4> tonerPercent{};
    std::array<std::optional<int>, 4> tonerState{};
    std::array<std::optional<int>, 4> drumPercent{};
    std::array<std::optional<int>, 4> drumState{};
    std::optional<int> wasteBoxState;
    std::optional<int> wasteBoxFreePercent; // network printers only: the supplies table of the Printer MIB
    std::optional<quint32> coversOpen;      // bit n: cover n+1
    std::array<TrayStatus, 3> trays{};      // tray 1, tray 2, MPF
    bool traysKnown = false;
};

inline constexpr std::array<const char*, 4> ColourNames = {"black", "cyan", "magenta", "yellow"};
inline constexpr std::array<const char*, 3> TrayNames = {"tray1", "tray2", "mpf"};

// Fills everything the status word holds into report (the word as hex, two digits a byte).
void DecodeStatusWord(const QString& statusHex, PrinterStatusReport& report);

// "016-316" for an error code, as the printer's panel shows it.
QString ErrorCodeText(quint32 code);

// Reads the printer's status: its device ID (the opened USB device, or SNMP for a network printer) and, for
// a network printer, the waste toner box's room from the Printer MIB.
PrinterStatusReport ReadPrinterStatus(const QString& target, int connectionType);

// One JSON object (one line) for the report.
QByteArray StatusJson(const QString& target, const PrinterStatusReport& report, int result);

} // namespace tavo::toolbox::cli
