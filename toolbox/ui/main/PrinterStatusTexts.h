#pragma once

#include <QString>
#include <optional>
#include <span>

namespace tavo::toolbox {

// Texts of the printer status line.
namespace StatusText {
inline constexpr int Ready = 7765;
inline constexpr int PowerOff = 7766;     // USB printer not reachable
inline constexpr int NotSupported = 7767; // another model
inline constexpr int Unknown = 7790;      // network printer not answering, or a code outside the table
} // namespace StatusText

struct StatusCodeText {
    quint32 code = 0;
    int textId = 0;
};

// Every printer status code the status line knows, with its text, in ascending code order.
std::span<const StatusCodeText> PrinterStatusTexts();
// The status line's text for a code: its text in the table, else "Unknown".
int StatusTextFor(quint32 code);
// The code in a device ID's status field: its first 8 hexadecimal digits. nullopt when they are not there.
std::optional<quint32> StatusCodeFromField(const QString& statusHex);

} // namespace tavo::toolbox
