#include "statuswindow/window/StatusWindowSettings.h"

#include "platform/AnsiCodec.h"
#include "platform/registry/Registry.h"

#include <QLocale>
#include <QUrl>
#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>

namespace tavo::statuswindow {
namespace {

using platform::Registry;
using platform::RegistryHive;

constexpr int English = 1033;
const QString MachineKey = QStringLiteral("Software\\Tavo\\Status Monitor");

} // namespace

bool isSupportedLanguage(int languageId) {
    switch (languageId) {
    case 1033:
    case 1036:
    case 1040:
    case 1031:
    case 3082:
    case 1030:
    case 1043:
    case 1044:
    case 1053:
        return true;
    default:
        return false;
    }
}

int userInterfaceLanguage() {
    const QLocale locale = QLocale::system();
    switch (locale.language()) {
    case QLocale::English:
        return locale.territory() == QLocale::UnitedStates ? 1033 : 2057;
    case QLocale::French:
        return locale.territory() == QLocale::France ? 1036 : 0;
    case QLocale::Italian:
        return locale.territory() == QLocale::Italy ? 1040 : 0;
    case QLocale::German:
        return locale.territory() == QLocale::Germany ? 1031 : 0;
    case QLocale::Spanish:
        return locale.territory() == QLocale::Spain ? 3082 : 0;
    case QLocale::Danish:
        return 1030;
    case QLocale::Dutch:
        return locale.territory() == QLocale::Netherlands ? 1043 : 0;
    case QLocale::NorwegianBokmal:
        return 1044;
    case QLocale::Swedish:
        return locale.territory() == QLocale::Sweden ? 1053 : 0;
    default:
        return 0;
    }
}

int chooseLanguage(const QByteArray& driverName) {
    const Registry machine(RegistryHive::LocalMachine);
    const QString driverKey =
        MachineKey + QStringLiteral("\\Printers\\") + QString::fromLocal8Bit(driverName);
    if (const auto driverValue = machine.ReadDword(driverKey, QStringLiteral("LangID")); driverValue.ok())
        return isSupportedLanguage(static_cast<int>(driverValue.value)) ? static_cast<int>(driverValue.value)
                                                                        : English;
    if (!machine.KeyExists(MachineKey))
        return English;
    const auto value = machine.ReadDword(MachineKey, QStringLiteral("LangID"));
    const int language = value.ok() ? static_cast<int>(value.value) : userInterfaceLanguage();
    return isSupportedLanguage(language) ? language : English;
}

QString currentUserName() {
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_name)
        return {};
    QByteArray bytes = toAnsi(QString::fromLocal8Bit(entry->pw_name));
    bytes.truncate(32);
    return fromAnsi(bytes);
}

QString printQueueUrl(const QString& printerName) {
    QString server = QString::fromLocal8Bit(cupsServer());
    if (server.isEmpty() || server.startsWith(u'/'))
        server = QStringLiteral("localhost");
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(server.section(u':', 0, 0));
    url.setPort(ippPort());
    url.setPath(QStringLiteral("/printers/") + printerName);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace tavo::statuswindow
