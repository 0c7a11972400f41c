#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace tavo::toolbox {

// A text of the string table in the chosen language, by id.
using TextLookup = std::function<QString(int id)>;

// A warning box over parent with text id: caption 7824 "Tool Box", warning icon, OK. Injectable so that
// tests can see which message a dialog shows without a modal box.
using MessageSink = std::function<void(QWidget* parent, int textId)>;

MessageSink StandardMessageBox(TextLookup texts);

// Text ids the worker's windows use.
namespace TextId {
inline constexpr int Ok = 7000;
inline constexpr int Cancel = 7001;
inline constexpr int Communicating = 7444;
inline constexpr int ToolBox = 7824;
inline constexpr int CommunicationFailed = 7830;
inline constexpr int InvalidPassword = 7831;
inline constexpr int AuthenticationFailed = 7837;
inline constexpr int PasswordTitle = 7862;
inline constexpr int PasswordLabel = 7863;
inline constexpr int PasswordPrompt = 7864;
inline constexpr int UsbPrinterInUse = 8039;
} // namespace TextId

// The controls of one window by their numeric ids, so id-driven code keeps working.
class ControlIdMap {
public:
    void Add(int id, QWidget* widget);
    QWidget* Find(int id) const;
    template <typename T> T* Get(int id) const { return qobject_cast<T*>(Find(id)); }

private:
    QHash<int, QPointer<QWidget>> controls_;
};

} // namespace tavo::toolbox
