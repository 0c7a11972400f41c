/*
 * Builds a ValueTexts from the Tool Box string tables: one lookup for the chosen language and one
 * for English, each turning a missing id into an empty text.
 */
#include "toolbox/ui/values/ValueTexts.h"

#include "platform/strings/StringTables.h"
#include "toolbox/res/ToolboxStrings.h"

namespace tavo::toolbox {

ValueTexts ValueTexts::ForLanguage(quint16 language) {
    const auto lookup = [](int languageId) {
        return [languageId](int id) { return findToolboxText(languageId, id).value_or(QString()); };
    };
    return {lookup(language), lookup(englishLanguageId)};
}

} // namespace tavo::toolbox
