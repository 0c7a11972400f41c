#pragma once

#include "toolbox/app/DialogCatalogue.h"
#include "toolbox/app/LanguageSettings.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace tavo::toolbox {

// Looks a text up in one language's string table; nullopt when that table has no such text.
using TextLookup = std::function<std::optional<QString>(quint16 language, int textId)>;

// Every window loads its texts and asks for its dialogs through this object, so that all of them appear in
// the chosen language whatever the desktop's own language is. The language is chosen at construction.
class ResourceLanguage {
public:
    // The longest text (with its terminating NUL) LoadText hands out without a given capacity.
    static constexpr int DefaultCapacity = 1024;

    // The system's language, the machine's registry, the compiled-in string tables and windows.
    ResourceLanguage();
    ResourceLanguage(quint16 systemLanguage, const LanguageSettings& settings, TextLookup texts,
                     DialogCatalogue dialogs);

    quint16 Language() const { return language_; }

    // The text in the given (default: the chosen) language, or empty when it is missing or does not fit in
    // capacity characters together with a terminating NUL. No other language is tried.
    QString LoadText(int textId, int capacity = DefaultCapacity, std::optional<quint16> language = {}) const;

    // Whether the window of that dialog id exists in this program.
    bool LoadDialogTemplate(int dialogId) const;

private:
    quint16 language_;
    TextLookup texts_;
    DialogCatalogue dialogs_;
};

} // namespace tavo::toolbox
