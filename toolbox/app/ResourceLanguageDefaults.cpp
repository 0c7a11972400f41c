/*
 * The default ResourceLanguage delegates to the full constructor with the system language, the
 * machine registry, the compiled Tool Box string tables and the built-in dialog catalogue.
 */
#include "toolbox/app/RegistryLanguageSettings.h"
#include "toolbox/app/ResourceLanguage.h"
#include "toolbox/app/SystemLanguage.h"
#include "toolbox/res/ToolboxStrings.h"

namespace tavo::toolbox {

ResourceLanguage::ResourceLanguage()
    : ResourceLanguage(
          SystemDefaultLanguageId(), RegistryLanguageSettings(),
          [](quint16 language, int textId) { return findToolboxText(language, textId); },
          DialogCatalogue::BuiltIn()) {}

} // namespace tavo::toolbox
