/*
 * Declares the Service Tools settings. Six queries read the values and the device facts, and five
 * rows, listed in write-job order, describe how each setting is shown and written. Declaration
 * builds both once. TimingOf derives the readiness wait and the pause after sending from which
 * rows a job wrote.
 */
#include "toolbox/pages/maintenance/ServiceToolsSettings.h"

namespace tavo::toolbox::service_tools {
namespace {

// Five rows repeat the query itself as their second field; the device info row gives "SERVICETAG="
// instead.
constexpr QueryRow kQueries[] = {
    {u"@PJL DINQUIRE IWANMPAPER_DSTY\r\n", {u"@PJL DINQUIRE IWANMPAPER_DSTY\r\n"}},
    {u"@PJL DINQUIRE IWALBPAPER_DSTY\r\n", {u"@PJL DINQUIRE IWALBPAPER_DSTY\r\n"}},
    {u"@PJL DINQUIRE IWAALTITUDE\r\n", {u"@PJL DINQUIRE IWAALTITUDE\r\n"}},
    {u"@PJL DINQUIRE IWACUSTOMTONER\r\n", {u"@PJL DINQUIRE IWACUSTOMTONER\r\n"}},
    {u"@PJL INFO IWADEVICE\r\n", {u"SERVICETAG="}},
    {u"@PJL INFO IWAOPTIONS\r\n", {u"@PJL INFO IWAOPTIONS\r\n"}},
};

SettingRow Choice(QStringView name, int controlId, ValueTable choices, QStringView defaultValue,
                  QStringView format) {
    SettingRow row;
    row.name = name;
    row.kind = SettingKind::Choice;
    row.controlId = controlId;
    row.choices = choices;
    row.defaultValue = defaultValue;
    row.format = format;
    return row;
}

// In the order of the write job.
std::vector<SettingRow> MakeRows() {
    // The registration row has no control id and no format. Its lines come from the page's
    // BuildComposite, at this position in the job.
    SettingRow registration;
    registration.name = RegistrationRow;
    registration.kind = SettingKind::Composite;

    // The toner switch defaults to "OFF" and its value goes in through the %s of its format.
    SettingRow toner;
    toner.name = CustomTonerRow;
    toner.kind = SettingKind::Switch;
    toner.controlId = Control::CustomToner;
    toner.defaultValue = u"OFF";
    toner.format = u"@PJL DEFAULT IWACUSTOMTONER=%s\r\n";

    return {
        Choice(u"IWANMPAPER_DSTY", Control::PlainDensity, PaperDensityValues, u"HEAVY",
               u"@PJL DEFAULT IWANMPAPER_DSTY=%s\r\n"),
        Choice(u"IWALBPAPER_DSTY", Control::LabelDensity, PaperDensityValues, u"HEAVY",
               u"@PJL DEFAULT IWALBPAPER_DSTY=%s\r\n"),
        registration,
        toner,
        Choice(AltitudeRow, Control::Altitude, AltitudeValues, u"0", u"@PJL DEFAULT IWAALTITUDE=%s\r\n"),
    };
}

} // namespace

const SettingsDeclaration& Declaration() {
    // The rows and the declaration are built together on first call and live for the rest of the
    // program.
    static const std::vector<SettingRow> rows = MakeRows();
    static const SettingsDeclaration declaration{kQueries, rows};
    return declaration;
}

WriteTiming TimingOf(const SettingValues& values, bool registrationInJob) {
    constexpr int AltitudeDelayMs = 3000;
    WriteTiming timing;
    // For example, a job that changes only the plain paper density gets status option 0 and no
    // pause. An altitude change gets WaitUntilReady and a 3000 ms pause.
    if (registrationInJob || values.Written(CustomTonerRow) || values.Written(AltitudeRow))
        timing.statusOption = WaitUntilReady;
    if (values.Written(AltitudeRow))
        timing.delayAfterSendMs = AltitudeDelayMs;
    return timing;
}

} // namespace tavo::toolbox::service_tools
