/*
 * Builds the Panel Language page on the panel_language declaration; its control table lists every
 * control id of the Panel Language template except the focus sink, and FindTemplate answers only
 * that page's id.
 */
#include "toolbox/pages/settings/PanelLanguagePage.h"

#include "toolbox/pages/settings/SettingsTemplates.h"
#include "toolbox/settings/PanelLanguageSettings.h"

namespace tavo::toolbox {

PanelLanguagePage::PanelLanguagePage(QWidget* parent)
    : SettingsPage(panel_language::Declaration(), parent),
      controls_(TemplateControlIds(PanelLanguageTemplate())) {}

// Any other id gives nullptr, so the page never lays out another page's template.
const ui::DialogTemplate* PanelLanguagePage::FindTemplate(int templateId) const {
    return templateId == SettingsPageId::PanelLanguage ? &PanelLanguageTemplate() : nullptr;
}

} // namespace tavo::toolbox
