/*
 * Declares the Network Settings page's PJL queries and its single HTTP row. ReadHttp fills the
 * switch from a reply, skipping a value already written. BuildComposite turns a changed choice
 * into a DEFAULT command and records it in the row's state. DisplayEnabled and SettingsPageUrl
 * drive the button that opens the printer's page.
 */
#include "toolbox/settings/NetworkSettings.h"

namespace tavo::toolbox::network_settings {
namespace {

constexpr QStringView WiredQuery = u"@PJL DINQUIRE IWAHTTP\r\n";
constexpr QStringView WirelessQuery = u"@PJL DINQUIRE IWAWIRELESSHTTP\r\n";

// Each query is paired with the reply keys listed beside it; the declaration sends all four.
constexpr QueryRow kQueries[] = {
    {WiredQuery, {WiredQuery}},
    {WirelessQuery, {WirelessQuery}},
    {u"@PJL INFO IWADEVICE\r\n", {u"SERVICETAG="}},
    {u"@PJL INFO IWAOPTIONS\r\n", {u"@PJL INFO IWAOPTIONS\r\n"}},
};
// Wired and wireless sets share the device and options queries and differ only in the HTTP query;
// IsComplete accepts either set.
constexpr QueryRow kWired[] = {kQueries[0], kQueries[2], kQueries[3]};
constexpr QueryRow kWireless[] = {kQueries[1], kQueries[2], kQueries[3]};

std::vector<SettingRow> MakeRows() {
    SettingRow http;
    http.name = HttpRow;
    // Composite, so writes go through BuildComposite rather than a plain keyword line.
    http.kind = SettingKind::Composite;
    http.controlId = Control::Http;
    http.defaultValue = u"ON";
    return {http};
}

} // namespace

const SettingsDeclaration& Declaration() {
    static const std::vector<SettingRow> rows = MakeRows();
    static const SettingsDeclaration declaration{kQueries, rows};
    return declaration;
}

bool IsComplete(const PjlReplyItems& items) {
    return IsReplyComplete(items, kWired) || IsReplyComplete(items, kWireless);
}

void ReadHttp(const PjlReplyItems& items, SettingValues& values) {
    if (values.Written(HttpRow))
        return;
    for (const PjlReplyItem& item : items) {
        // The reply key is compared, in any case, with the query text itself.
        if (item.key.compare(WiredQuery, Qt::CaseInsensitive) == 0 ||
            item.key.compare(WirelessQuery, Qt::CaseInsensitive) == 0)
            values.Set(HttpRow, item.value);
    }
}

QString BuildComposite(const SettingRow& row, const SettingInputs& inputs, const PrinterFacts& facts,
                       SettingValues& values) {
    if (row.name != HttpRow)
        return {};
    SettingState& state = values.State(HttpRow);
    const QString chosen = inputs.Current(HttpRow);
    // A command is built when the user touched the row and chose a value other than the remembered
    // one, in any case, or when the state already records a change.
    const bool differs = chosen.compare(state.remembered, Qt::CaseInsensitive) != 0;
    if (!(inputs.Touched(HttpRow) && differs) && !state.changed)
        return {};
    // "MPC" among the options selects IWAHTTP, otherwise IWAWIRELESSHTTP.
    const QStringView format = facts.OptionsContain(u"MPC") ? u"@PJL DEFAULT IWAHTTP=%s\r\n"
                                                            : u"@PJL DEFAULT IWAWIRELESSHTTP=%s\r\n";
    const QString line = FormatCommand(format, chosen);
    // State is updated only when a command came out: the choice is remembered and the change flag
    // set, so later builds repeat the command even without another touch.
    if (!line.isEmpty())
        state = {chosen, true};
    return line;
}

bool DisplayEnabled(const QString& http) {
    return !http.isEmpty() && http.compare(u"OFF", Qt::CaseInsensitive) != 0;
}

QString SettingsPageUrl(const QString& target, int addressFamily) {
    // An IPv6 target is cut at the first "/" and then at the first "%", and the rest goes in
    // brackets; any other family uses the target unchanged.
    if (addressFamily == 6) {
        QString host = target.section(u'/', 0, 0);
        host = host.section(u'%', 0, 0);
        return QStringLiteral("http://[%1]/setting/rptsvr.htm").arg(host);
    }
    return QStringLiteral("http://%1/setting/rptsvr.htm").arg(target);
}

} // namespace tavo::toolbox::network_settings
