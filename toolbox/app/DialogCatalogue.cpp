#include "toolbox/app/DialogCatalogue.h"

#include "toolbox/ui/shell/AppConstants.h"

#include <utility>

namespace tavo::toolbox {

DialogCatalogue DialogCatalogue::BuiltIn() {
    // Each window adds its id here when it joins the program.
    return DialogCatalogue({DialogId::MainWindow, DialogId::SelectPrinter, DialogId::Searching});
}

DialogCatalogue::DialogCatalogue(QList<int> dialogIds) : ids_(std::move(dialogIds)) {}

bool DialogCatalogue::Contains(int dialogId) const {
    return ids_.contains(dialogId);
}

} // namespace tavo::toolbox
