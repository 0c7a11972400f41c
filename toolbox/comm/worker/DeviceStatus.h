#pragma once

#include <QString>
#include <optional>

namespace tavo::toolbox {

// Fields of the decoded "STS:" word, given as upper-case hex (two digits per byte).
namespace DeviceStatus {
inline constexpr int PaperA4 = 2;
inline constexpr int PaperLetter = 6;

// Bytes 0-3: the printer status code. nullopt when the word is too short or not hex.
std::optional<quint32> StatusCode(const QString& statusHex);
// Bytes 48-49 masked with 0x3F: the paper size in the tray. nullopt when the word is too short or not hex.
std::optional<int> PaperCode(const QString& statusHex);
} // namespace DeviceStatus

} // namespace tavo::toolbox
