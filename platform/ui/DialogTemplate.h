#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace tavo::ui {

// What a template control becomes. The kinds are the common controls the windows are drawn with; the builder
// maps each to one Qt widget (see DialogBuilder.h for the mapping).
enum class ControlKind {
    Static,        // text label, plain text unless RichText; word-wraps unless NoWrap
    Edit,          // single-line edit (MultiLine style: plain text box)
    PushButton,    // push button
    DefaultButton, // the window's default push button
    CheckBox,      // check box
    RadioButton,   // radio button; exclusive with radios of the same group number
    GroupBox,      // frame with a title; a sibling of the controls it frames, as in the templates
    ComboDropList, // combo box, pick only
    ComboDropDown, // combo box with an edit field
    ListView,      // report list (rows and columns)
    Tab,           // tab bar
    Picture,       // owner-drawn area (banner, picture, gauge): an OwnerDrawWidget
    Icon,          // icon picture: an OwnerDrawWidget drawing artwork
    Link,          // clickable text link
    Progress,      // progress bar
    IpAddress,     // four-part IPv4 address field
    DateTime,      // date or time picker (Time style: time)
    Separator,     // etched line
    Spin,          // up-down numeric field
};

// Style bits of a template control.
namespace Style {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t Disabled = 1u << 0;
inline constexpr std::uint32_t Hidden = 1u << 1;
inline constexpr std::uint32_t NoTabStop = 1u << 2;  // never takes the keyboard focus
inline constexpr std::uint32_t Bold = 1u << 3;       // text in the bold dialog font
inline constexpr std::uint32_t ReadOnly = 1u << 4;   // edits
inline constexpr std::uint32_t Password = 1u << 5;   // edits: characters hidden
inline constexpr std::uint32_t Number = 1u << 6;     // edits: digits only
inline constexpr std::uint32_t MultiLine = 1u << 7;  // edits: several lines
inline constexpr std::uint32_t NoWrap = 1u << 8;     // statics: one line, no word wrap
inline constexpr std::uint32_t AlignRight = 1u << 9; // statics
inline constexpr std::uint32_t AlignCenter = 1u << 10;
inline constexpr std::uint32_t Time = 1u << 11;        // date/time picker shows a time
inline constexpr std::uint32_t NoHeader = 1u << 12;    // list views: no column header
inline constexpr std::uint32_t FixedSize = 1u << 13;   // never grown for its text (pictures, separators)
inline constexpr std::uint32_t SunkenFrame = 1u << 14; // statics: sunken border
inline constexpr std::uint32_t RichText = 1u << 15;    // statics: the text is markup (else always plain)
} // namespace Style

// One control of a template. Positions and sizes are dialog units, exactly as the window's template gives
// them.
struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    int textId = 0; // string id of its text; 0 = no text
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t style = Style::None;
    int group = 0; // radio buttons with the same non-zero number are mutually exclusive
};

// A window's template: size in dialog units, font, title and the controls in tab order.
struct DialogTemplate {
    int id = 0;
    int cx = 0;
    int cy = 0;
    int titleTextId = 0; // 0 = the window sets its own title
    QString fontFamily;  // empty = the desktop's dialog font (see DialogFont)
    int pointSize = 9;
    std::vector<ControlTemplate> controls;
};

} // namespace tavo::ui
