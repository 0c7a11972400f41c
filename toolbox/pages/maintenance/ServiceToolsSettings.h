#pragma once

#include "toolbox/settings/SettingsModel.h"

#include <QStringView>
#include <array>

// The Service Tools page's printer settings: the paper densities, the manual registration offsets (a
// composite row: the nine combos are never read), the non-brand toner permission and the altitude.
namespace tavo::toolbox::service_tools {

inline constexpr int TemplateId = 139;

namespace Control {
inline constexpr int PlainDensity = 2322;
inline constexpr int LabelDensity = 2323;
inline constexpr std::array<int, 9> Registration{2324, 2325, 2326, 2327, 2328, 2329, 2330, 2331, 2332};
inline constexpr int Altitude = 2333;
inline constexpr int AutoCorrect = 2342;
inline constexpr int RegistrationChart = 2343;
inline constexpr int ResetDefaults = 2344;
inline constexpr int InitializeMeter = 2347;
inline constexpr int CustomToner = 2349;
inline constexpr int CautionText = 2316;
} // namespace Control

inline constexpr QStringView RegistrationRow = u"REGIADJUSTMENT";
inline constexpr QStringView CustomTonerRow = u"IWACUSTOMTONER";
inline constexpr QStringView AltitudeRow = u"IWAALTITUDE";

const SettingsDeclaration& Declaration();

// The readiness test (status option) of the page's writes and of its one-command buttons: the printer ready.
inline constexpr quint32 WaitUntilReady = 1;

// How a write job goes: the printer must be ready before registration offsets, the toner permission or the
// altitude go (status option 1), and an altitude change makes it adjust itself for a while (the pause after
// sending).
struct WriteTiming {
    quint32 statusOption = 0;
    int delayAfterSendMs = 0;
};
// For a job built from values (its rows marked written) and, when registrationInJob, registration offsets.
WriteTiming TimingOf(const SettingValues& values, bool registrationInJob);

} // namespace tavo::toolbox::service_tools
