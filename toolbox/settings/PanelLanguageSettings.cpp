/*
 * Declares the Panel Language page: three inquiries for its single read exchange, and one Choice
 * row, LANG, written as "@PJL DEFAULT LANG=%s" and shown as ENGLISH when the stored value is empty
 * or unknown.
 */
#include "toolbox/settings/PanelLanguageSettings.h"

namespace tavo::toolbox::panel_language {
namespace {

constexpr QueryRow kQueries[] = {
    {u"@PJL DINQUIRE LANG\r\n", {u"@PJL DINQUIRE LANG\r\n"}},
    {u"@PJL INFO IWADEVICE\r\n", {u"SERVICETAG="}},
    {u"@PJL INFO IWAOPTIONS\r\n", {u"@PJL INFO IWAOPTIONS\r\n"}},
};

std::vector<SettingRow> MakeRows() {
    SettingRow language;
    language.name = u"LANG";
    language.kind = SettingKind::Choice;
    language.controlId = Control::Language;
    language.choices = PanelLanguageValues;
    language.defaultValue = u"ENGLISH";
    language.format = u"@PJL DEFAULT LANG=%s\r\n";
    return {language};
}

} // namespace

const SettingsDeclaration& Declaration() {
    // Built on the first call. The declaration's row span points into this vector, so the vector
    // must stay alive for as long as the declaration is used.
    static const std::vector<SettingRow> rows = MakeRows();
    static const SettingsDeclaration declaration{kQueries, rows};
    return declaration;
}

} // namespace tavo::toolbox::panel_language
