#pragma once

#include "toolbox/settings/SettingsModel.h"

// The System Settings page's settings: its read, its rows in write order, and the rules of its composite
// lines (time zone, clock, RAM disk).
namespace tavo::toolbox::system_settings {

// Control ids of the page (dialog 109) that show a row.
namespace Control {
inline constexpr int Sleep = 2238;
inline constexpr int DeepSleep = 2239;
inline constexpr int PowerOffMode = 2278;
inline constexpr int PowerOffMinutes = 2277;
inline constexpr int AutoReset = 2241;
inline constexpr int FaultTimeout = 2242;
inline constexpr int JobTimeout = 2243;
inline constexpr int TimeZone = 2244;
inline constexpr int AmPm = 2245;
inline constexpr int DateFormat = 2246;
inline constexpr int TimeFormat = 2247;
inline constexpr int PanelTone = 2248; // the nine tones are 2248 to 2256
inline constexpr int LengthUnit = 2257;
inline constexpr int DefaultPaper = 2258;
inline constexpr int TwoSidedReport = 2259;
inline constexpr int IdPrint = 2260;
inline constexpr int BannerSheet = 2261;
inline constexpr int BannerTray = 2262;
inline constexpr int RamDisk = 2263;
inline constexpr int Date = 2267;
inline constexpr int Time = 2268;
inline constexpr int A4LetterSwitch = 2269;
inline constexpr int AutoLog = 2270;
inline constexpr int TextPrint = 2271;
inline constexpr int LowTonerMessage = 2272;
inline constexpr int SubstituteTray = 2274;
inline constexpr int LetterheadDuplex = 2275;
inline constexpr int UseAnotherTray = 2276;
} // namespace Control

// Names of the composite rows and of the inputs they take.
inline constexpr QStringView TimeZoneRow = u"TZ";     // input: the time-zone keyword ("5:30")
inline constexpr QStringView ClockRow = u"CLOCK";     // inputs: YEAR, MON, MDAY, HOUR, MIN (decimal)
inline constexpr QStringView RamDiskRow = u"RAMDISK"; // input: the RAM disk keyword ("OFF", "50", "100")

const SettingsDeclaration& Declaration();

// The lines of the composite rows; see the rows' comments in SystemSettings.cpp.
QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                       SettingValues& values);

// Hour and minute parts of a time-zone keyword as the printer takes them ("5:30" gives "5" and "30", "0:00"
// gives "0" and "0").
std::optional<std::pair<QString, QString>> TimeZoneParts(const QString& keyword);

// Whether a job needs the printer restarted to take effect (auto log print or the RAM disk in it).
bool JobAsksRestart(const QString& job);

// The RAM disk sizes this printer offers as choices.
ValueTable RamDiskChoices();

} // namespace tavo::toolbox::system_settings
