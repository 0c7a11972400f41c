#pragma once

#include "toolbox/ui/values/ValueTexts.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <span>

namespace tavo::toolbox {

// One choice of a setting: the id of its display text and the keyword the printer uses for it. An empty
// keyword means the English display text is the keyword.
struct ValueEntry {
    quint32 textId = 0;
    QStringView keyword;
};

// A table of choices in display order. Tables are static and live for the whole program, so a combo box may
// keep a reference to an entry.
using ValueTable = std::span<const ValueEntry>;

// The keyword an entry stands for: its own, or the English text of its string id when it has none.
QString EntryKeyword(const ValueEntry& entry, const ValueTexts& texts);

// The display text of the first entry whose keyword equals keyword (any case); an empty keyword is returned
// as it is; no match gives an empty text.
QString KeywordToText(ValueTable table, const QString& keyword, const ValueTexts& texts);

// The keyword of the first entry whose display text equals text (any case); an empty text is returned as it
// is; no match gives an empty text.
QString TextToKeyword(ValueTable table, const QString& text, const ValueTexts& texts);

// The catalogue of tables the pages speak through, each in display order.
extern const ValueTable PrinterTypeValues;
extern const ValueTable OnOffToneValues;
extern const ValueTable PanelTimeoutValues;
extern const ValueTable DateFormatValues;
extern const ValueTable AmPmValues;
extern const ValueTable TimeFormatValues;
extern const ValueTable TimeZoneValues;
extern const ValueTable LengthUnitValues;
extern const ValueTable DefaultPaperValues;
extern const ValueTable TwoSidedReportValues;
extern const ValueTable IdPrintValues;
extern const ValueTable BannerSheetValues;
extern const ValueTable BannerTrayValues;
extern const ValueTable BannerTrayNoTray2Values;
extern const ValueTable SubstituteTrayValues;
extern const ValueTable EnableDisableValues;
extern const ValueTable PanelLanguageValues;
extern const ValueTable AutoOnOffValues;
extern const ValueTable OnOffValues;
extern const ValueTable RamDiskSmallValues;
extern const ValueTable RamDiskValues;
extern const ValueTable PaperDensityValues;
extern const ValueTable RegistrationStepValues;
extern const ValueTable RegistrationDisplayValues;
extern const ValueTable AltitudeValues;
extern const ValueTable IpModeValues;
extern const ValueTable TrayModeValues;
extern const ValueTable MpfPaperSizeValues;
extern const ValueTable PaperTypeValues;
extern const ValueTable TrayPaperTypeValues;
extern const ValueTable TrayPaperSizeValues;
extern const ValueTable AutoPaperSizeValues;
extern const ValueTable TrayPriorityValues;
extern const ValueTable TrayPriorityNoTray2Values;
extern const ValueTable UsbColorValues;
extern const ValueTable UsbTrayValues;
extern const ValueTable UsbDuplexValues;
extern const ValueTable UsbCollateValues;
extern const ValueTable UsbLayoutValues;
extern const ValueTable UsbImageQualityValues;

} // namespace tavo::toolbox
