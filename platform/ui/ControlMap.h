#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace tavo::ui {

// A text of the caller's string table in the chosen language, by id. Both deliverables hand theirs in.
using TextSource = std::function<QString(int textId)>;

// The controls of one window by their numeric template ids, so id-driven code (tables of ids, helpers that
// enable or fill groups of controls) works as written for the template. Holds no ownership: the widgets
// belong to their Qt parent; a destroyed widget is simply no longer found.
class ControlMap {
public:
    void Add(int id, QWidget* widget);
    QWidget* Find(int id) const;
    template <typename T> T* Get(int id) const { return qobject_cast<T*>(Find(id)); }
    bool Contains(int id) const { return Find(id) != nullptr; }
    QList<int> Ids() const; // in the order they were added (template order)

private:
    QHash<int, QPointer<QWidget>> controls_;
    QList<int> order_;
};

// One control's text by string id.
struct ControlText {
    int controlId;
    int textId;
};

// Sets the text (and the accessible name) of each listed control from the text source. Returns false when
// a control is missing; the others are still set.
bool SetControlTexts(const ControlMap& controls, std::initializer_list<ControlText> texts,
                     const TextSource& source);
// Enables or disables every listed control; false when one is missing.
bool EnableControls(const ControlMap& controls, std::initializer_list<int> ids, bool enable);
// Shows or hides every listed control; false when one is missing.
bool ShowControls(const ControlMap& controls, std::initializer_list<int> ids, bool show);

// The text a control shows: label, button, group box title, link or owner-drawn caption; empty otherwise.
QString ControlTextOf(const QWidget* control);
// Sets that text; for widgets without one (edits, lists) only the accessible name.
void SetControlText(QWidget* control, const QString& text);
// A text without its mnemonic marks: "&Refresh" -> "Refresh", "A && B" -> "A & B".
QString WithoutMnemonic(const QString& text);

} // namespace tavo::ui
