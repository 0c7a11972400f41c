/*
 * Registers the status window's string resources once, through a once-flag, and looks texts up in
 * them by language and id.
 */
#include "statuswindow/res/StatusWindowStrings.h"

#include "platform/strings/StringTables.h"

#include <QtCore/qglobal.h>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerStatusWindowStringResources() {
    Q_INIT_RESOURCE(statuswindow_strings);
}

namespace tavo {

void initStatusWindowStrings() {
    static std::once_flag once;
    std::call_once(once, registerStatusWindowStringResources);
}

std::optional<QString> findStatusWindowText(int languageId, int id) {
    // Registers first, so a lookup made before any explicit initialisation still finds the tables.
    initStatusWindowStrings();
    return StringTables::find(statusWindowStringsPrefix, languageId, id);
}

} // namespace tavo
