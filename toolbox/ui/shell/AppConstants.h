#pragma once

#include <QString>

namespace tavo::toolbox {

// Names the Tool Box is known by: the driver that names its language key, the printer title that names its
// windows and instance guards, and the two window classes other instances look for.
inline const QString DriverName = QStringLiteral("Tavo P7315ex Color Laser PCL6");
inline const QString PrinterTitle = QStringLiteral("Tavo P7315ex Color Laser Printer");
inline const QString MainWindowClass = QStringLiteral("QVToolBoxWndClass");
inline const QString SelectPrinterWindowClass = QStringLiteral("QVToolBox_SelectPrinter_7315ex_WndClass");
inline const QString InstanceGuardPrefix = QStringLiteral("QVTOOLBOX::");
inline const QString NetworkSearchLibraryName = QStringLiteral("libQVSNMP.so");

// Text ids used during start-up.
namespace TextId {
inline constexpr int ToolBox = 7824;
inline constexpr int UnsupportedPlatform = 7859;
inline constexpr int MissingStartFile = 7860;
inline constexpr int CannotStart = 7891;
} // namespace TextId

// Dialog ids of the windows the start-up runs.
namespace DialogId {
inline constexpr int MainWindow = 101;
inline constexpr int SelectPrinter = 131;
inline constexpr int Searching = 133;
} // namespace DialogId

// Connection types of a target.
inline constexpr int TargetTypeUsb = 1;
inline constexpr int TargetTypeNetwork = 2;

// A printer as the start-up hands it to the main window.
struct PrinterChoice {
    QString target;
    int type = 0;
    friend bool operator==(const PrinterChoice&, const PrinterChoice&) = default;
};

// "%s - %s" joins of the window and guard titles.
inline QString JoinTitle(const QString& first, const QString& second) {
    return QStringLiteral("%1 - %2").arg(first, second);
}

} // namespace tavo::toolbox
