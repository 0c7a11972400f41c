#pragma once

#include <QList>

namespace tavo::toolbox {

// The windows this program can create, by dialog id. On Qt there are no dialog templates: a window exists
// when its class is built in, and asking for its "template" answers whether it is.
class DialogCatalogue {
public:
    // The dialogs built into the program.
    static DialogCatalogue BuiltIn();

    explicit DialogCatalogue(QList<int> dialogIds);

    bool Contains(int dialogId) const;

private:
    QList<int> ids_;
};

} // namespace tavo::toolbox
