/*
 * Fixes the language once at construction, then serves texts through the injected lookup and
 * dialog existence through the catalogue.
 */
#include "toolbox/app/ResourceLanguage.h"

#include "toolbox/app/LanguageChoice.h"
#include "toolbox/ui/shell/AppConstants.h"

#include <utility>

namespace tavo::toolbox {

ResourceLanguage::ResourceLanguage(quint16 systemLanguage, const LanguageSettings& settings, TextLookup texts,
                                   DialogCatalogue dialogs)
    : language_(ChooseLanguage(systemLanguage, settings, DriverName)), texts_(std::move(texts)),
      dialogs_(std::move(dialogs)) {}

QString ResourceLanguage::LoadText(int textId, int capacity, std::optional<quint16> language) const {
    // With no lookup or a non-positive capacity the answer is empty.
    if (!texts_ || capacity <= 0) {
        return {};
    }
    const std::optional<QString> text = texts_(language.value_or(language_), textId);
    // The text plus a NUL must fit: with capacity 1024 a 1023-character text is returned, while a
    // 1024-character one gives empty.
    if (!text || text->size() >= capacity) {
        return {};
    }
    return *text;
}

bool ResourceLanguage::LoadDialogTemplate(int dialogId) const {
    return dialogs_.Contains(dialogId);
}

} // namespace tavo::toolbox
