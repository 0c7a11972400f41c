// The value tables: entries, ids and order are those the pages and the printer agree on.
#include "toolbox/ui/values/ValueTable.h"

namespace tavo::toolbox {
namespace {

// Every entry in these tables has its own keyword, so EntryKeyword never falls back to the English
// text for them. Keywords are unique within each table, so the first-match lookups have only one
// possible hit. The arrays sit in an anonymous namespace, so other files reach them only through
// the spans below.
constexpr ValueEntry printerType[] = {{7041, u"COLOR"}, {7042, u"MONO"}};
constexpr ValueEntry onOffTone[] = {{7488, u"OFF"}, {7489, u"NORMAL"}};
constexpr ValueEntry panelTimeout[] = {
    {7506, u"T45SEC"}, {7507, u"T1MIN"}, {7508, u"T2MIN"}, {7509, u"T3MIN"}, {7510, u"T4MIN"}};
constexpr ValueEntry dateFormat[] = {{7481, u"YMD"}, {7482, u"MDY"}, {7483, u"DMY"}};
constexpr ValueEntry amPm[] = {{7822, u"AM"}, {7823, u"PM"}};
constexpr ValueEntry timeFormat[] = {{7484, u"12H"}, {7485, u"24H"}};
// Offsets run from -12:00 to 13:00, and the ids rise by one per entry. Example: "5:45" is the 23rd
// entry, id 7448 + 22 = 7470. Keywords are compared as whole strings, so "05:45" or "+5:45"
// matches nothing and KeywordToText returns an empty text.
constexpr ValueEntry timeZone[] = {
    {7448, u"-12:00"}, {7449, u"-11:00"}, {7450, u"-10:00"}, {7451, u"-9:00"}, {7452, u"-8:00"},
    {7453, u"-7:00"},  {7454, u"-6:00"},  {7455, u"-5:00"},  {7456, u"-4:00"}, {7457, u"-3:30"},
    {7458, u"-3:00"},  {7459, u"-2:00"},  {7460, u"-1:00"},  {7461, u"0:00"},  {7462, u"1:00"},
    {7463, u"2:00"},   {7464, u"3:00"},   {7465, u"3:30"},   {7466, u"4:00"},  {7467, u"4:30"},
    {7468, u"5:00"},   {7469, u"5:30"},   {7470, u"5:45"},   {7471, u"6:00"},  {7472, u"6:30"},
    {7473, u"7:00"},   {7474, u"8:00"},   {7475, u"9:00"},   {7476, u"9:30"},  {7477, u"10:00"},
    {7478, u"11:00"},  {7479, u"12:00"},  {7480, u"13:00"}};
constexpr ValueEntry lengthUnit[] = {{7486, u"MILLIMETER"}, {7487, u"INCH"}};
// Display order is A4 then LETTER even though LETTER's id is lower. The array order, not the id,
// sets the order of choices. The ids are the same as in the paper size tables, so both show the
// same texts.
constexpr ValueEntry defaultPaper[] = {{7722, u"A4"}, {7716, u"LETTER"}};
// "OFF" and "ON" are keywords in several tables with different ids, so a lookup must use the
// setting's own table. KeywordToText(TwoSidedReportValues, "on") gives the text of 7525, while
// EnableDisableValues gives the text of 7752.
constexpr ValueEntry twoSidedReport[] = {{7524, u"OFF"}, {7525, u"ON"}};
constexpr ValueEntry idPrint[] = {
    {7511, u"IDPRNOFF"}, {7512, u"IDPRNUL"}, {7513, u"IDPRNUR"}, {7514, u"IDPRNLL"}, {7515, u"IDPRNLR"}};
constexpr ValueEntry bannerSheet[] = {{7516, u"OFF"}, {7517, u"START"}, {7518, u"END"}, {7519, u"STARTEND"}};
constexpr ValueEntry bannerTray[] = {{7715, u"SMH"}, {7713, u"TRAY1"}, {7714, u"TRAY2"}};
// This is bannerTray without its TRAY2 entry, so a "TRAY2" keyword looked up here gives an empty
// text.
constexpr ValueEntry bannerTrayNoTray2[] = {{7715, u"SMH"}, {7713, u"TRAY1"}};
constexpr ValueEntry substituteTray[] = {{7520, u"OFF"}, {7521, u"BIG1"}, {7522, u"NEAR2"}, {7523, u"SMH"}};
constexpr ValueEntry enableDisable[] = {{7751, u"OFF"}, {7752, u"ON"}};
// The ids do not follow display order (ITALIAN 7547 comes before GERMAN 7545). Only the array
// order decides what is shown first.
constexpr ValueEntry panelLanguage[] = {{7543, u"ENGLISH"}, {7544, u"FRENCH"},    {7547, u"ITALIAN"},
                                        {7545, u"GERMAN"},  {7546, u"SPANISH"},   {7549, u"DANISH"},
                                        {7548, u"DUTCH"},   {7550, u"NORWEGIAN"}, {7551, u"SWEDISH"}};
// Shares ids 8049 and 8050 with onOff and adds AUTO in front, so ON and OFF show the same texts in
// both tables.
constexpr ValueEntry autoOnOff[] = {{8051, u"AUTO"}, {8049, u"ON"}, {8050, u"OFF"}};
constexpr ValueEntry onOff[] = {{8049, u"ON"}, {8050, u"OFF"}};
// These are the first three entries of ramDisk, with the same ids. In ramDisk the ids jump from
// 7505 to 7887 after "600".
constexpr ValueEntry ramDiskSmall[] = {{7493, u"OFF"}, {7494, u"50"}, {7495, u"100"}};
constexpr ValueEntry ramDisk[] = {{7493, u"OFF"}, {7494, u"50"},  {7495, u"100"}, {7496, u"150"},
                                  {7497, u"200"}, {7498, u"250"}, {7499, u"300"}, {7500, u"350"},
                                  {7501, u"400"}, {7502, u"450"}, {7503, u"500"}, {7504, u"550"},
                                  {7505, u"600"}, {7887, u"650"}, {7888, u"700"}};
constexpr ValueEntry paperDensity[] = {{7527, u"LIGHT"}, {7526, u"HEAVY"}};
// Pairs with registrationDisplay through shared ids. Example:
// KeywordToText(RegistrationStepValues, "0xf7") gives the text of 7818, and
// TextToKeyword(RegistrationDisplayValues, that text) gives "-9". Case is ignored, so "0xF7" and
// "0xf7" match alike.
constexpr ValueEntry registrationStep[] = {{7818, u"0xF7"}, {7817, u"0xF8"}, {7816, u"0xF9"}, {7815, u"0xFA"},
                                           {7814, u"0xFB"}, {7813, u"0xFC"}, {7812, u"0xFD"}, {7811, u"0xFE"},
                                           {7810, u"0xFF"}, {7797, u"0x00"}, {7798, u"0x01"}, {7799, u"0x02"},
                                           {7800, u"0x03"}, {7801, u"0x04"}, {7802, u"0x05"}, {7803, u"0x06"},
                                           {7804, u"0x07"}, {7805, u"0x08"}, {7806, u"0x09"}};
constexpr ValueEntry registrationDisplay[] = {
    {7797, u"0"},  {7798, u"1"},  {7799, u"2"},  {7800, u"3"},  {7801, u"4"},  {7802, u"5"},  {7803, u"6"},
    {7804, u"7"},  {7805, u"8"},  {7806, u"9"},  {7810, u"-1"}, {7811, u"-2"}, {7812, u"-3"}, {7813, u"-4"},
    {7814, u"-5"}, {7815, u"-6"}, {7816, u"-7"}, {7817, u"-8"}, {7818, u"-9"}};
// Keywords here are numerals held as text, so a caller has to pass "2", not a number, to find id
// 7530.
constexpr ValueEntry altitude[] = {{7528, u"0"}, {7529, u"1"}, {7530, u"2"}, {7531, u"3"}};
constexpr ValueEntry ipMode[] = {
    {7552, u"AUTONET"}, {7554, u"BOOTP"}, {7555, u"RARP"}, {7553, u"DHCP"}, {7556, u"MANUAL"}};
constexpr ValueEntry trayMode[] = {{7533, u"OFF"}, {7534, u"ON"}};
// The paper size tables share ids. trayPaperSize is this list without ANYSIZE, COM10, MONARCH, DL
// and C5. autoPaperSize is this list with AUTO (7730) inserted second.
constexpr ValueEntry mpfPaperSize[] = {
    {7731, u"ANYSIZE"}, {7722, u"A4"},    {7723, u"A5"},        {7724, u"JISB5"}, {7716, u"LETTER"},
    {7719, u"FOLIO"},   {7717, u"LEGAL"}, {7720, u"EXECUTIVE"}, {7718, u"COM10"}, {7721, u"MONARCH"},
    {7726, u"DL"},      {7725, u"C5"},    {7729, u"UNIVERSAL"}};
constexpr ValueEntry paperType[] = {{7735, u"NORMAL"},         {7736, u"FINE"},       {7737, u"THICK"},
                                    {7738, u"THICK2"},         {7739, u"COAT2"},      {7740, u"COAT3"},
                                    {7733, u"LABEL"},          {7741, u"ENVELOPE"},   {7742, u"RECYCLED"},
                                    {7743, u"LETTERHEAD"},     {7744, u"PREPRINTED"}, {7745, u"PREPUNCHED"},
                                    {7746, u"COLOR"},          {7747, u"NORMALREV"},  {7750, u"COLORREV"},
                                    {7748, u"HIGHQUALITYREV"}, {7749, u"RECYCLEREV"}};
// This is paperType without LABEL (7733) and ENVELOPE (7741), in the same order and with the same
// ids.
constexpr ValueEntry trayPaperType[] = {
    {7735, u"NORMAL"},     {7736, u"FINE"},           {7737, u"THICK"},     {7738, u"THICK2"},
    {7739, u"COAT2"},      {7740, u"COAT3"},          {7742, u"RECYCLED"},  {7743, u"LETTERHEAD"},
    {7744, u"PREPRINTED"}, {7745, u"PREPUNCHED"},     {7746, u"COLOR"},     {7747, u"NORMALREV"},
    {7750, u"COLORREV"},   {7748, u"HIGHQUALITYREV"}, {7749, u"RECYCLEREV"}};
constexpr ValueEntry trayPaperSize[] = {{7722, u"A4"},        {7723, u"A5"},       {7724, u"JISB5"},
                                        {7716, u"LETTER"},    {7719, u"FOLIO"},    {7717, u"LEGAL"},
                                        {7720, u"EXECUTIVE"}, {7729, u"UNIVERSAL"}};
constexpr ValueEntry autoPaperSize[] = {
    {7731, u"ANYSIZE"}, {7730, u"AUTO"},  {7722, u"A4"},    {7723, u"A5"},        {7724, u"JISB5"},
    {7716, u"LETTER"},  {7719, u"FOLIO"}, {7717, u"LEGAL"}, {7720, u"EXECUTIVE"}, {7718, u"COM10"},
    {7721, u"MONARCH"}, {7726, u"DL"},    {7725, u"C5"},    {7729, u"UNIVERSAL"}};
// Each keyword is a whole sequence of assignments and is compared as one string. A reply matches
// only if it has the same characters and spacing, with case ignored. The six entries are the six
// orders of SMH, TRAY1 and TRAY2, and PRIORITY4 is always TRAYNOASSIGN.
constexpr ValueEntry trayPriority[] = {
    {7535, u"PRIORITY1=SMH PRIORITY2=TRAY1 PRIORITY3=TRAY2 PRIORITY4=TRAYNOASSIGN"},
    {7536, u"PRIORITY1=SMH PRIORITY2=TRAY2 PRIORITY3=TRAY1 PRIORITY4=TRAYNOASSIGN"},
    {7537, u"PRIORITY1=TRAY1 PRIORITY2=SMH PRIORITY3=TRAY2 PRIORITY4=TRAYNOASSIGN"},
    {7538, u"PRIORITY1=TRAY1 PRIORITY2=TRAY2 PRIORITY3=SMH PRIORITY4=TRAYNOASSIGN"},
    {7539, u"PRIORITY1=TRAY2 PRIORITY2=SMH PRIORITY3=TRAY1 PRIORITY4=TRAYNOASSIGN"},
    {7540, u"PRIORITY1=TRAY2 PRIORITY2=TRAY1 PRIORITY3=SMH PRIORITY4=TRAYNOASSIGN"}};
// Holds the two orders of SMH and TRAY1, with PRIORITY3 set to TRAYNOASSIGN. Its ids differ from
// those of the three-tray table, so its texts are looked up on their own.
constexpr ValueEntry trayPriorityNoTray2[] = {
    {7541, u"PRIORITY1=SMH PRIORITY2=TRAY1 PRIORITY3=TRAYNOASSIGN"},
    {7542, u"PRIORITY1=TRAY1 PRIORITY2=SMH PRIORITY3=TRAYNOASSIGN"}};
constexpr ValueEntry usbColor[] = {{7754, u"AUTOCOLOR"}, {7755, u"GRAYSCALE"}};
// Has the same entries and ids as bannerTray.
constexpr ValueEntry usbTray[] = {{7715, u"SMH"}, {7713, u"TRAY1"}, {7714, u"TRAY2"}};
constexpr ValueEntry usbDuplex[] = {{7598, u"SIMPLE"}, {7602, u"DUPL"}, {7603, u"DUPS"}};
// ON comes before OFF in display order although ON's id is higher.
constexpr ValueEntry usbCollate[] = {{7558, u"ON"}, {7557, u"OFF"}};
// N1's id 8058 lies outside the run of the others, which has no effect on order or matching.
constexpr ValueEntry usbLayout[] = {{7796, u"OFF"}, {8058, u"N1"}, {7624, u"N2"}, {7625, u"N4"}};
constexpr ValueEntry usbImageQuality[] = {
    {8053, u"AUTO"}, {8054, u"SPEED"}, {8055, u"QUALITY2"}, {8056, u"STANDARD"}};

} // namespace

// constinit makes each span filled in at compile time, before any dynamic initialisation. Code in
// other files that reads these tables during its own static initialisation therefore sees them
// complete. Each span takes its size from its array, so adding an entry above needs no change
// here.
constinit const ValueTable PrinterTypeValues{printerType};
constinit const ValueTable OnOffToneValues{onOffTone};
constinit const ValueTable PanelTimeoutValues{panelTimeout};
constinit const ValueTable DateFormatValues{dateFormat};
constinit const ValueTable AmPmValues{amPm};
constinit const ValueTable TimeFormatValues{timeFormat};
constinit const ValueTable TimeZoneValues{timeZone};
constinit const ValueTable LengthUnitValues{lengthUnit};
constinit const ValueTable DefaultPaperValues{defaultPaper};
constinit const ValueTable TwoSidedReportValues{twoSidedReport};
constinit const ValueTable IdPrintValues{idPrint};
constinit const ValueTable BannerSheetValues{bannerSheet};
constinit const ValueTable BannerTrayValues{bannerTray};
constinit const ValueTable BannerTrayNoTray2Values{bannerTrayNoTray2};
constinit const ValueTable SubstituteTrayValues{substituteTray};
constinit const ValueTable EnableDisableValues{enableDisable};
constinit const ValueTable PanelLanguageValues{panelLanguage};
constinit const ValueTable AutoOnOffValues{autoOnOff};
constinit const ValueTable OnOffValues{onOff};
constinit const ValueTable RamDiskSmallValues{ramDiskSmall};
constinit const ValueTable RamDiskValues{ramDisk};
constinit const ValueTable PaperDensityValues{paperDensity};
constinit const ValueTable RegistrationStepValues{registrationStep};
constinit const ValueTable RegistrationDisplayValues{registrationDisplay};
constinit const ValueTable AltitudeValues{altitude};
constinit const ValueTable IpModeValues{ipMode};
constinit const ValueTable TrayModeValues{trayMode};
constinit const ValueTable MpfPaperSizeValues{mpfPaperSize};
constinit const ValueTable PaperTypeValues{paperType};
constinit const ValueTable TrayPaperTypeValues{trayPaperType};
constinit const ValueTable TrayPaperSizeValues{trayPaperSize};
constinit const ValueTable AutoPaperSizeValues{autoPaperSize};
constinit const ValueTable TrayPriorityValues{trayPriority};
constinit const ValueTable TrayPriorityNoTray2Values{trayPriorityNoTray2};
constinit const ValueTable UsbColorValues{usbColor};
constinit const ValueTable UsbTrayValues{usbTray};
constinit const ValueTable UsbDuplexValues{usbDuplex};
constinit const ValueTable UsbCollateValues{usbCollate};
constinit const ValueTable UsbLayoutValues{usbLayout};
// A new table needs an array above, a span here and an extern declaration in ValueTable.h.
constinit const ValueTable UsbImageQualityValues{usbImageQuality};

} // namespace tavo::toolbox
