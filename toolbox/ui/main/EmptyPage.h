#pragma once

#include "toolbox/ui/main/PageFactory.h"
#include "toolbox/ui/page/PageBase.h"

namespace tavo::toolbox {

// The page of an entry whose screen has not been built yet: an empty page that reads nothing and sends
// nothing, so the entry can be selected and the window behaves as it will with the real page.
class EmptyPage : public PageBase {
    Q_OBJECT
public:
    EmptyPage(int dialogId, QWidget* parent);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;

private:
    ui::DialogTemplate template_;
};

} // namespace tavo::toolbox
