#pragma once

#include "platform/ui/ControlMap.h"
#include "toolbox/ui/utilities/ReportList.h"
#include "toolbox/ui/values/Conversions.h"
#include "toolbox/ui/values/SettingCommand.h"
#include "toolbox/ui/values/ValueTable.h"

#include <QString>
#include <QStringView>
#include <span>

// What pages do with their controls: fill and select value choices, show values, read them back as the PJL
// commands of changed settings. Every function works on a window's controls by id and returns false (or an
// empty text) when the control is missing or is not of the kind it needs.
namespace tavo::toolbox {

// Combo boxes. Items filled from a value table keep their entry's keyword as item data.
bool FillChoices(const ui::ControlMap& controls, int comboId, ValueTable table, int defaultTextId,
                 const ValueTexts& texts);
// Selects the item for keyword: by its text with byText, otherwise the first item whose keyword equals it
// (any case); the item whose text equals fallbackText when keyword is empty or nothing matches. Whether an
// item is selected afterwards (the selection is cleared when neither is found).
bool SelectComboByKeyword(const ui::ControlMap& controls, int comboId, const QString& keyword,
                          const QString& fallbackText, bool byText = false);
bool SelectComboByKeywordId(const ui::ControlMap& controls, int comboId, const QString& keyword,
                            int fallbackTextId, const ValueTexts& texts, bool byText = false);

// Report lists (two columns: label, value).
bool FillReportList(const ui::ControlMap& controls, int listId, std::span<const ReportRow> rows, int x, int y,
                    int delta, const ui::TextSource& texts);
bool SetReportValue(const ui::ControlMap& controls, int listId, int labelTextId, const QString& value,
                    bool blankIfEmpty, const ui::TextSource& texts);

// Setters: the value, or the fallback when it is empty.
bool SetTextOrFallback(const ui::ControlMap& controls, int controlId, const QString& value,
                       const QString& fallback);
bool SetTextOrFallbackId(const ui::ControlMap& controls, int controlId, const QString& value,
                         int fallbackTextId, const ValueTexts& texts);
// Checked when value is "ON" (any case); an empty value gives checkedByDefault.
bool SetCheckFromValue(const ui::ControlMap& controls, int controlId, const QString& value,
                       bool checkedByDefault);
// An address field from the printer's hexadecimal address; the fallback (dotted) when the value is empty or
// not an address. False also when the value was not an address.
bool SetAddressControl(const ui::ControlMap& controls, int controlId, const QString& hexValue,
                       const QString& fallbackDotted);
// The address field's four parts as dotted text, or an empty text unless all four are filled.
QString AddressControlText(const ui::ControlMap& controls, int controlId);
// The index of the first pair whose texts the two controls show (any case), -1 for none, -2 when a control is
// missing.
int FindTextPair(const ui::ControlMap& controls, int firstId, int secondId, std::span<const TextPair> pairs,
                 const ValueTexts& texts);

// Command builders: the command (format with "%s" filled) for a setting whose value differs from what the
// page remembers, or whose state is already marked changed; otherwise, or for a missing control or an
// unreadable value, an empty text with the state unchanged. See BuildSettingCommand.
QString BuildFromValueCombo(const ui::ControlMap& controls, int comboId, QStringView format,
                            SettingState& state);
// part 5: the hours of the selected item's "hours:minutes" keyword, part 6 its minutes.
QString BuildFromComboPart(const ui::ControlMap& controls, int comboId, int part, QStringView format,
                           SettingState& state);
// The text as typed, compared exactly.
QString BuildFromEdit(const ui::ControlMap& controls, int editId, QStringView format, SettingState& state);
// A length typed in the mode's unit, sent in the printer's unit.
QString BuildFromEditConverted(const ui::ControlMap& controls, int editId, int lengthMode, QStringView format,
                               SettingState& state);
// Binary digits (1 to 8), sent as a decimal number; the state remembers the binary text.
QString BuildFromBinaryEdit(const ui::ControlMap& controls, int editId, QStringView format,
                            SettingState& state);
QString BuildFromCheck(const ui::ControlMap& controls, int checkId, QStringView format, SettingState& state);
// Year (0), month (1), day (2), hour (5), minute (6) or second (7) of a date and time picker.
QString BuildFromDatePart(const ui::ControlMap& controls, int pickerId, int part, QStringView format,
                          SettingState& state);
// An address field, sent as eight hexadecimal digits; only a valid host address (or mask) is sent.
QString BuildFromAddress(const ui::ControlMap& controls, int addressId, QStringView format,
                         SettingState& state, bool forceDiffers = false);
QString BuildFromMask(const ui::ControlMap& controls, int addressId, QStringView format, SettingState& state,
                      bool forceDiffers = false);

// Whether a file exists at the program's folder joined with subfolder and fileName; path gets that path.
bool ProgramFileExists(const QString& subfolder, const QString& fileName, QString* path = nullptr);

} // namespace tavo::toolbox
