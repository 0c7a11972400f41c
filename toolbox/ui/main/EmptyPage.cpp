/*
 * Supplies placeholder pages. Each EmptyPage carries its own minimal template whose single control
 * is a focus sink, and FindTemplate answers only for the page's own dialog id.
 */
#include "toolbox/ui/main/EmptyPage.h"

namespace tavo::toolbox {

EmptyPage::EmptyPage(int dialogId, QWidget* parent)
    : PageBase(parent), template_{dialogId,
                                  200,
                                  60,
                                  0,
                                  {},
                                  9,
                                  {{PageControl::FocusSink, ui::ControlKind::Static, 0, 0, 0, 1, 1}}} {}

// Each call of the returned factory heap-creates a page with the given pane as its Qt parent.
PageFactory EmptyPages() {
    return [](int dialogId, QWidget* pane) -> PageBase* { return new EmptyPage(dialogId, pane); };
}

const ui::DialogTemplate* EmptyPage::FindTemplate(int templateId) const {
    // Any other template id gets nullptr.
    return templateId == template_.id ? &template_ : nullptr;
}

} // namespace tavo::toolbox
