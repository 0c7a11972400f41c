#pragma once

#include "platform/ui/DialogTemplate.h"

#include <vector>

namespace tavo::statuswindow {

// The panes' templates in dialog units: status 153, message 154, ordering 155, error recovery 156,
// consumables 157, button bar 158.
const ui::DialogTemplate& paneTemplate(int paneId);

// Controls that reach to their pane's right margin in the template and keep that margin when the pane is
// laid out wider than its template (a translation widened the button bar): texts, frames and lines grow,
// buttons move.
struct WidthFollowers {
    std::vector<int> grow;
    std::vector<int> move;
};
const WidthFollowers& widthFollowers(int paneId);

// Texts of the panes' own controls (string ids of the status window's table).
namespace PaneText {
inline constexpr int PrintingStatus = 5100;
inline constexpr int EstimatedTonerLevel = 5101;
inline constexpr int Black = 5102; // Cyan 5103, Magenta 5104, Yellow 5105
inline constexpr int UsersGuide = 5106;
inline constexpr int OrderOnline = 5107;
inline constexpr int OrderByPhone = 5108;
inline constexpr int OrderByPhoneHint = 5109;
inline constexpr int ErrorRecovery = 5110;
inline constexpr int ShowMeHow = 5111;
inline constexpr int PaperSource = 5112;
inline constexpr int Others = 5113;
inline constexpr int DrumCartridge = 5114;
inline constexpr int OrderSuppliesOnline = 5115;
inline constexpr int ViewPrintQueue = 5116;
inline constexpr int Refresh = 5117;
inline constexpr int Close = 5118;
inline constexpr int Help = 5119;
inline constexpr int GaugeName = 5120;   // "%s toner: %s"
inline constexpr int PictureName = 5121; // the printer picture's accessible name
inline constexpr int BannerName = 5122;
inline constexpr int UnknownLevel = 5123;
} // namespace PaneText

} // namespace tavo::statuswindow
