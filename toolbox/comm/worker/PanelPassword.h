#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavo::toolbox {

// The panel-lock password travels and is kept only in its encoded form.
namespace PanelPassword {
inline constexpr qsizetype Length = 4;

// Four decimal digits -> value * 100 as six digits -> XOR with the key bytes (i mod 4) -> Base64.
// nullopt unless the text is exactly four ASCII digits and the key has four bytes.
std::optional<QString> Encode(const QString& typed, const QByteArray& key);
// The same with the configured firmware key.
std::optional<QString> Encode(const QString& typed);

// The command that presents an encoded password. The encoded text is Base64 by construction; anything else
// is refused (nullopt) so that no outside text can shape the PJL line.
std::optional<QString> PresentCommand(const QString& encoded);

inline constexpr char LockQuery[] = "@PJL DINQUIRE IWAPANELLOCK\r\n";
inline constexpr char LockedValue[] = "ON";
inline constexpr char AcceptedValue[] = "RESULT=OK";
inline constexpr char RejectedValue[] = "RESULT=NG";
} // namespace PanelPassword

} // namespace tavo::toolbox
