#pragma once

#include <QString>
#include <optional>

namespace tavo::toolbox {

// The IEEE 1284 device ID is a sequence of "NAME:value;" fields. Returns the value of the last field that
// begins with fieldName (for example "MDL:"); the text after the last ";" is ignored. With decode set the
// value is Base64 and the decoded bytes come back as upper-case hex, two digits per byte. No match, or a
// value that is not valid Base64, gives an empty text.
QString ParseDeviceIdField(const QString& deviceId, const QString& fieldName, bool decode);

// The model name ("MDL:", not decoded); the supported printer reports SupportedModel.
inline constexpr QLatin1StringView SupportedModel{"P7315ex Color Laser"};
QString ModelFromDeviceId(const QString& deviceId);

// The status field ("STS:") decoded to hex; empty when missing or invalid.
QString StatusHexFromDeviceId(const QString& deviceId);

// Paper codes of the tray as read from the status.
inline constexpr int PaperCodeA4 = 2;
inline constexpr int PaperCodeLetter = 6;

// The printer status code: hex characters 0-7 (bytes 0-3). nullopt when the status is too short.
std::optional<quint32> StatusCodeFromStatusHex(const QString& statusHex);

// The paper size in the tray: hex characters 96-99 (bytes 48-49) masked with 0x3F. nullopt when too short.
std::optional<int> PaperCodeFromStatusHex(const QString& statusHex);

} // namespace tavo::toolbox
