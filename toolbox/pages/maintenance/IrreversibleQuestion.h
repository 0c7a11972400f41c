#pragma once

namespace tavo::toolbox {

class PageBase;

// Asks a Yes/No question before a step that cannot be undone (caption "Tool Box", question icon). No is the
// default button and Escape answers No, so only a deliberate Yes goes on. True for Yes.
bool AskBeforeIrreversibleStep(PageBase& page, int textId);

} // namespace tavo::toolbox
