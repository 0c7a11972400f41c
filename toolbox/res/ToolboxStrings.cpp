/*
 * Registers the compiled-in string tables only once, through std::call_once. It then looks up
 * texts by language and id under toolboxStringsPrefix. Each lookup registers first, so callers
 * need no setup of their own.
 */
#include "toolbox/res/ToolboxStrings.h"

#include "platform/strings/StringTables.h"

#include <QtCore/qglobal.h>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerToolboxStringResources() {
    Q_INIT_RESOURCE(toolbox_strings);
}

namespace tavo {

void initToolboxStrings() {
    static std::once_flag once;
    std::call_once(once, registerToolboxStringResources);
}

std::optional<QString> findToolboxText(int languageId, int id) {
    initToolboxStrings();
    return StringTables::find(toolboxStringsPrefix, languageId, id);
}

} // namespace tavo
