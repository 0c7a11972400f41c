/*
 * Declares the Tray Settings rows and builds the page's own command lines. MakeRows lays the rows
 * out in write order: MPF mode and pop-up; each tray's pop-up, size, direction, custom height and
 * width, and type; then the priority composite and the rows only read. Declaration keeps these
 * rows with the queries in function statics built on the first call. BuildComposite picks a line
 * builder by row name. The custom-size and direction lines consult the size row's stored value or
 * written flag, so they come after the size line, and the priority line stores the three
 * priorities it sends.
 */
#include "toolbox/pages/settings/TraySettings.h"

#include "toolbox/pages/settings/TrayRules.h"

#include <vector>

namespace tavo::toolbox::tray_settings {
namespace {

// Uses the query line for both members of the QueryRow.
constexpr QueryRow Query(QStringView line) {
    return {line, {line}};
}

// The IWADEVICE query alone is keyed by "SERVICETAG=" instead of by its own line.
constexpr QueryRow kQueries[] = {
    Query(u"@PJL DINQUIRE IWAMODE_MPFPOP\r\n"),
    Query(u"@PJL DINQUIRE IWAMODE_MPFFEED\r\n"),
    Query(u"@PJL DINQUIRE INSMHSIZE\r\n"),
    Query(u"@PJL DINQUIRE IWAINMPTRAYDIRECTION\r\n"),
    Query(u"@PJL DINQUIRE IWAINMPTRAYSIZE_HEIGHT\r\n"),
    Query(u"@PJL DINQUIRE IWAINMPTRAYSIZE_WIDTH\r\n"),
    Query(u"@PJL DINQUIRE IWAINMPTRAYMEDIA\r\n"),
    Query(u"@PJL DINQUIRE IWATRAY1POP\r\n"),
    Query(u"@PJL DINQUIRE INTRAY1SIZE\r\n"),
    Query(u"@PJL DINQUIRE IWAINTRAY1DIRECTION\r\n"),
    Query(u"@PJL DINQUIRE IWAINTRAY1SIZE_HEIGHT\r\n"),
    Query(u"@PJL DINQUIRE IWAINTRAY1SIZE_WIDTH\r\n"),
    Query(u"@PJL DINQUIRE IWAINTRAY1MEDIA\r\n"),
    Query(u"@PJL DINQUIRE IWATRAY2POP\r\n"),
    Query(u"@PJL DINQUIRE INTRAY2SIZE\r\n"),
    Query(u"@PJL DINQUIRE IWAINTRAY2DIRECTION\r\n"),
    Query(u"@PJL DINQUIRE IWAINTRAY2SIZE_HEIGHT\r\n"),
    Query(u"@PJL DINQUIRE IWAINTRAY2SIZE_WIDTH\r\n"),
    Query(u"@PJL DINQUIRE IWAINTRAY2MEDIA\r\n"),
    Query(u"@PJL INFO IWATRAYPRIORITY\r\n"),
    Query(u"@PJL DINQUIRE IWALENGTHUNIT\r\n"),
    {u"@PJL INFO IWADEVICE\r\n", {u"SERVICETAG="}},
    Query(u"@PJL INFO IWAOPTIONS\r\n"),
};

// Tray 2 offers only AUTO and UNIVERSAL, which is the custom-size keyword.
constexpr ValueEntry kTray2Sizes[] = {{7730, u"AUTO"}, {7729, u"UNIVERSAL"}};

// Height then width per tray, with the MPF pair at index 0, tray 1 at 2 and tray 2 at 4. AddTray
// takes the pair that starts at its first argument.
constexpr CustomSizeControl kCustomSizes[] = {
    {u"IWAINMPTRAYSIZE_HEIGHT", Control::MpfHeight, MpfHeightRange, MpfSizeRow},
    {u"IWAINMPTRAYSIZE_WIDTH", Control::MpfWidth, MpfWidthRange, MpfSizeRow},
    {u"IWAINTRAY1SIZE_HEIGHT", Control::Tray1Height, TrayHeightRange, Tray1SizeRow},
    {u"IWAINTRAY1SIZE_WIDTH", Control::Tray1Width, TrayWidthRange, Tray1SizeRow},
    {u"IWAINTRAY2SIZE_HEIGHT", Control::Tray2Height, TrayHeightRange, Tray2SizeRow},
    {u"IWAINTRAY2SIZE_WIDTH", Control::Tray2Width, TrayWidthRange, Tray2SizeRow},
};

// Each direction line follows the size line of its tray.
struct Direction {
    QStringView row;
    QStringView sizeRow;
    QStringView format;
};
// Direction lines have no control (id 0) and write the stored value as read.
constexpr Direction kDirections[] = {
    {u"IWAINMPTRAYDIRECTION", MpfSizeRow, u"@PJL DEFAULT IWAINMPTRAYDIRECTION=%s\r\n"},
    {u"IWAINTRAY1DIRECTION", Tray1SizeRow, u"@PJL DEFAULT IWAINTRAY1DIRECTION=%s\r\n"},
    {u"IWAINTRAY2DIRECTION", Tray2SizeRow, u"@PJL DEFAULT IWAINTRAY2DIRECTION=%s\r\n"},
};

// The condition for tray 2 rows: they apply only when the options name TRAY2, and the inputs are
// ignored.
bool WithTray2(const PrinterFacts& facts, const SettingInputs&) {
    return HasTray2(facts.options);
}
// Switches the priority row to its alternative choices and default when tray 2 is absent.
bool WithoutTray2(const PrinterFacts& facts) {
    return !HasTray2(facts.options);
}

SettingRow Choice(QStringView name, int control, ValueTable choices, QStringView fallback,
                  QStringView format) {
    SettingRow row;
    row.name = name;
    row.kind = SettingKind::Choice;
    row.controlId = control;
    row.choices = choices;
    row.defaultValue = fallback;
    row.format = format;
    return row;
}

SettingRow Switch(QStringView name, int control, QStringView format) {
    SettingRow row;
    row.name = name;
    row.kind = SettingKind::Switch;
    row.controlId = control;
    row.defaultValue = u"ON";
    row.format = format;
    return row;
}

SettingRow Composite(QStringView name, int control, QStringView format) {
    SettingRow row;
    row.name = name;
    row.kind = SettingKind::Composite;
    row.controlId = control;
    row.format = format;
    return row;
}

// A row with no control, format or default. The three priority rows pass IWATRAYPRIORITY as their
// section.
SettingRow Read(QStringView name, QStringView section = {}) {
    SettingRow row;
    row.name = name;
    row.kind = SettingKind::Read;
    row.section = section;
    return row;
}

// One tray's rows in write order: pop-up (or, for the MPF, mode and pop-up), size, direction, custom sizes,
// type.
void AddTray(std::vector<SettingRow>& rows, std::size_t first, SettingRow size, ValueTable types,
             QStringView typeName, int typeControl, QStringView typeFormat) {
    // Exactly one direction matches each size row; for example, the MPF size row gets
    // IWAINMPTRAYDIRECTION right after it.
    rows.push_back(size);
    for (const Direction& direction : kDirections) {
        if (direction.sizeRow == size.name)
            rows.push_back(Composite(direction.row, 0, direction.format));
    }
    // first must be 0, 2 or 4 so that the two-entry subspan stays inside the six custom sizes.
    for (const CustomSizeControl& custom : std::span(kCustomSizes).subspan(first, 2))
        rows.push_back(Composite(custom.row, custom.controlId, {}));
    rows.push_back(Choice(typeName, typeControl, types, u"NORMAL", typeFormat));
}

std::vector<SettingRow> MakeRows() {
    std::vector<SettingRow> rows;
    // The MPF mode defaults to PanelSpecified ("OFF").
    rows.push_back(Choice(MpfModeRow, Control::MpfMode, TrayModeValues, PanelSpecified,
                          u"@PJL DEFAULT IWAMODE_MPFFEED=%s\r\n"));
    rows.push_back(Switch(u"IWAMODE_MPFPOP", Control::MpfPopup, u"@PJL DEFAULT IWAMODE_MPFPOP=%s\r\n"));
    AddTray(rows, 0,
            Choice(MpfSizeRow, Control::MpfSize, MpfPaperSizeValues, u"A4", u"@PJL DEFAULT INSMHSIZE=%s\r\n"),
            PaperTypeValues, u"IWAINMPTRAYMEDIA", Control::MpfType, u"@PJL DEFAULT IWAINMPTRAYMEDIA=%s\r\n");

    rows.push_back(Switch(u"IWATRAY1POP", Control::Tray1Popup, u"@PJL DEFAULT IWATRAY1POP=%s\r\n"));
    AddTray(rows, 2,
            Choice(Tray1SizeRow, Control::Tray1Size, TrayPaperSizeValues, u"A4",
                   u"@PJL DEFAULT INTRAY1SIZE=%s\r\n"),
            TrayPaperTypeValues, u"IWAINTRAY1MEDIA", Control::Tray1Type,
            u"@PJL DEFAULT IWAINTRAY1MEDIA=%s\r\n");

    // Marks tray 2's pop-up as the first of its six rows (pop-up, size, direction, height, width,
    // type), which the loop below makes conditional on tray 2.
    const std::size_t tray2From = rows.size();
    rows.push_back(Switch(u"IWATRAY2POP", Control::Tray2Popup, u"@PJL DEFAULT IWATRAY2POP=%s\r\n"));
    AddTray(
        rows, 4,
        Choice(Tray2SizeRow, Control::Tray2Size, kTray2Sizes, u"AUTO", u"@PJL DEFAULT INTRAY2SIZE=%s\r\n"),
        TrayPaperTypeValues, u"IWAINTRAY2MEDIA", Control::Tray2Type, u"@PJL DEFAULT IWAINTRAY2MEDIA=%s\r\n");
    for (std::size_t i = tray2From; i < rows.size(); ++i)
        rows[i].condition = WithTray2;

    // The priority row carries both tables: with tray 2 the four-entry order, and without it,
    // through useAlt, the three-entry order and default.
    SettingRow priority = Composite(PriorityRow, Control::Priority, u"@PJL IWASETTRAYPRIORITY %s\r\n");
    priority.choices = TrayPriorityValues;
    priority.defaultValue = u"PRIORITY1=TRAY1 PRIORITY2=TRAY2 PRIORITY3=SMH PRIORITY4=TRAYNOASSIGN";
    priority.altChoices = TrayPriorityNoTray2Values;
    priority.altDefault = u"PRIORITY1=TRAY1 PRIORITY2=SMH PRIORITY3=TRAYNOASSIGN";
    priority.useAlt = WithoutTray2;
    rows.push_back(priority);

    // The printer's current priorities, from which CurrentPriorityKeyword rebuilds the keyword the
    // priority choice is compared with.
    rows.push_back(Read(Priority1Row, u"IWATRAYPRIORITY"));
    rows.push_back(Read(Priority2Row, u"IWATRAYPRIORITY"));
    rows.push_back(Read(Priority3Row, u"IWATRAYPRIORITY"));
    rows.push_back(Read(LengthUnitRow));
    // The page's own lines keep the printer's values under their names too.
    for (const Direction& direction : kDirections)
        rows.push_back(Read(direction.row));
    for (const CustomSizeControl& custom : kCustomSizes)
        rows.push_back(Read(custom.row));
    return rows;
}

// Gives null for any row that is not a custom size.
const CustomSizeControl* FindCustomSize(QStringView row) {
    for (const CustomSizeControl& custom : kCustomSizes) {
        if (custom.row == row)
            return &custom;
    }
    return nullptr;
}

// Sends nothing while the tray's size is not the custom keyword. The edit is converted to the
// printer's form in the unit from UnitOf, and after a successful format the state is replaced by
// the sent value and true.
QString CustomSizeLine(const CustomSizeControl& custom, const SettingInputs& inputs, SettingValues& values) {
    if (!IsCustomSize(values.Value(custom.sizeRow)))
        return {};
    SettingState& state = values.State(custom.row);
    const QString printer = CustomSizeToPrinter(inputs.Current(custom.row), UnitOf(values));
    // A size shown clamped or rounded is not a choice: only the user's edit (or a failed write) sends it.
    const bool differs = printer != state.remembered;
    // A line goes out when the user touched the field and the converted value differs from the
    // remembered one, or when the state's changed flag is still set. An untouched field whose
    // shown size was clamped sends nothing.
    if (!(inputs.Touched(custom.row) && differs) && !state.changed)
        return {};
    const QString line = FormatCommand(QStringLiteral("@PJL DEFAULT %1=%s\r\n").arg(custom.row), printer);
    if (!line.isEmpty())
        state = {printer, true};
    return line;
}

// A direction is written only once its size row is flagged as written, which is why its row
// follows the size line; the stored value is sent as read.
QString DirectionLine(const Direction& direction, SettingValues& values) {
    if (!values.Written(direction.sizeRow))
        return {};
    const QString line = FormatCommand(direction.format, values.Value(direction.row));
    if (!line.isEmpty())
        values.SetWritten(direction.row, true);
    return line;
}

// Sends only a touched, non-empty choice that differs (case ignored) from the order rebuilt from
// the stored priorities. Without tray 2, stored TRAY1, SMH, TRAYNOASSIGN rebuild "PRIORITY1=TRAY1
// PRIORITY2=SMH PRIORITY3=TRAYNOASSIGN", so choosing that same order sends nothing.
QString PriorityLine(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                     SettingValues& values) {
    const QString chosen = inputs.Current(row.name);
    if (!inputs.Touched(row.name) || chosen.isEmpty() ||
        chosen.compare(CurrentPriorityKeyword(values, facts), Qt::CaseInsensitive) == 0)
        return {};
    const QString line = FormatCommand(row.format, chosen);
    if (line.isEmpty())
        return {};
    // Storing the sent priorities as written makes CurrentPriorityKeyword match the new order.
    // Without tray 2, the third priority stored is TRAYNOASSIGN.
    const auto priorities = PrioritiesOf(chosen);
    const QStringView names[] = {Priority1Row, Priority2Row, Priority3Row};
    for (int n = 0; n < 3; ++n) {
        values.Set(names[n], priorities[n]);
        values.SetWritten(names[n], true);
    }
    return line;
}

} // namespace

// Both statics are built once, on the first call, and are shared by every caller after that.
const SettingsDeclaration& Declaration() {
    static const std::vector<SettingRow> rows = MakeRows();
    static const SettingsDeclaration declaration{kQueries, rows};
    return declaration;
}

std::span<const CustomSizeControl> CustomSizeControls() {
    return kCustomSizes;
}

// The unit comes from the stored IWALENGTHUNIT value.
LengthUnit UnitOf(const SettingValues& values) {
    return DisplayUnitOf(values.Value(LengthUnitRow));
}

bool IsCustomSize(QStringView sizeKeyword) {
    return sizeKeyword.compare(CustomSizeKeyword, Qt::CaseInsensitive) == 0;
}

QString CurrentPriorityKeyword(const SettingValues& values, const PrinterFacts& facts) {
    return PriorityKeyword(values.Value(Priority1Row), values.Value(Priority2Row), values.Value(Priority3Row),
                           HasTray2(facts.options));
}

// Dispatches by row name to the custom-size, direction or priority line; any other row gives an
// empty text.
QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                       SettingValues& values) {
    if (const CustomSizeControl* custom = FindCustomSize(row.name))
        return CustomSizeLine(*custom, inputs, values);
    for (const Direction& direction : kDirections) {
        if (direction.row == row.name)
            return DirectionLine(direction, values);
    }
    if (row.name == PriorityRow)
        return PriorityLine(row, inputs, facts, values);
    return {};
}

} // namespace tavo::toolbox::tray_settings
