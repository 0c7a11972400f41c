/*
 * Builds the default warning-box message sink and keeps a window's controls findable by their
 * numeric ids.
 */
#include "toolbox/comm/dialogs/DialogSupport.h"

#include <QMessageBox>

namespace tavo::toolbox {

MessageSink StandardMessageBox(TextLookup texts) {
    return [texts = std::move(texts)](QWidget* parent, int textId) {
        QMessageBox::warning(parent, texts(TextId::ToolBox), texts(textId), QMessageBox::Ok);
    };
}

void ControlIdMap::Add(int id, QWidget* widget) {
    widget->setProperty("controlId", id);
    controls_.insert(id, widget);
}

QWidget* ControlIdMap::Find(int id) const {
    // Null for an unknown id or for a widget already destroyed.
    return controls_.value(id);
}

} // namespace tavo::toolbox
