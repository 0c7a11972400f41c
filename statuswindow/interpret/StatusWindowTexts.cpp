/*
 * Binds a language to the string-table lookup and turns a missing text into an empty one.
 */
#include "statuswindow/interpret/TextSource.h"
#include "statuswindow/res/StatusWindowStrings.h"

namespace tavo::statuswindow {

TextSource StatusWindowTexts(int languageId) {
    return [languageId](int id) { return findStatusWindowText(languageId, id).value_or(QString()); };
}

} // namespace tavo::statuswindow
