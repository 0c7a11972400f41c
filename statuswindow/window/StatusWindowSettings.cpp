/*
 * Works out the settings a status window starts from. The language of its texts comes from the
 * machine registry key of the printer's driver or of the status monitor, or else from the system
 * locale. It also gives the Windows locale id of the system locale, the user's login name and the
 * web address of a printer's queue on the CUPS server. In this file only chooseLanguage reads the
 * registry; it filters each candidate through isSupportedLanguage and falls back to English. No
 * function keeps state between calls, so they can be called in any order.
 */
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
// Parent of the per-driver keys: chooseLanguage reads MachineKey\Printers\<driver name> before
// this key itself.
const QString MachineKey = QStringLiteral("Software\\Tavo\\Status Monitor");

} // namespace

// Accepts the nine ids that userInterfaceLanguage returns for the locales it recognises; its other
// results, 0 and 2057, are rejected, which makes callers fall back to English.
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

// Gives an id only for the nine languages, and for most of them only in one country: French in
// Canada gives 0, while Danish and Norwegian Bokmal are taken in any country. English outside the
// United States gives 2057, which isSupportedLanguage rejects.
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

// A linear search that needs both language and territory to match; a listed language in an
// unlisted country, such as Spanish in Peru, gives 0 rather than another country's id.
int windowsLocaleId(const QLocale& locale) {
    struct Entry {
        QLocale::Language language;
        QLocale::Territory territory;
        int id;
    };
    static constexpr Entry table[] = {
        {QLocale::English, QLocale::UnitedStates, 0x0409},
        {QLocale::English, QLocale::UnitedKingdom, 0x0809},
        {QLocale::English, QLocale::Canada, 0x1009},
        {QLocale::English, QLocale::Australia, 0x0C09},
        {QLocale::English, QLocale::NewZealand, 0x1409},
        {QLocale::English, QLocale::Ireland, 0x1809},
        {QLocale::English, QLocale::SouthAfrica, 0x1C09},
        {QLocale::English, QLocale::Singapore, 0x4809},
        {QLocale::English, QLocale::Malaysia, 0x4409},
        {QLocale::French, QLocale::France, 0x040C},
        {QLocale::French, QLocale::Belgium, 0x080C},
        {QLocale::French, QLocale::Canada, 0x0C0C},
        {QLocale::French, QLocale::Switzerland, 0x100C},
        {QLocale::French, QLocale::Luxembourg, 0x140C},
        {QLocale::German, QLocale::Germany, 0x0407},
        {QLocale::German, QLocale::Switzerland, 0x0807},
        {QLocale::German, QLocale::Austria, 0x0C07},
        {QLocale::German, QLocale::Luxembourg, 0x1007},
        {QLocale::German, QLocale::Liechtenstein, 0x1407},
        {QLocale::Italian, QLocale::Italy, 0x0410},
        {QLocale::Italian, QLocale::Switzerland, 0x0810},
        {QLocale::Spanish, QLocale::Spain, 0x0C0A},
        {QLocale::Spanish, QLocale::Mexico, 0x080A},
        {QLocale::Spanish, QLocale::Argentina, 0x2C0A},
        {QLocale::Spanish, QLocale::Chile, 0x340A},
        {QLocale::Spanish, QLocale::Colombia, 0x240A},
        {QLocale::Dutch, QLocale::Netherlands, 0x0413},
        {QLocale::Dutch, QLocale::Belgium, 0x0813},
        {QLocale::Danish, QLocale::Denmark, 0x0406},
        {QLocale::NorwegianBokmal, QLocale::Norway, 0x0414},
        {QLocale::NorwegianNynorsk, QLocale::Norway, 0x0814},
        {QLocale::Swedish, QLocale::Sweden, 0x041D},
        {QLocale::Swedish, QLocale::Finland, 0x081D},
        {QLocale::Finnish, QLocale::Finland, 0x040B},
        {QLocale::Polish, QLocale::Poland, 0x0415},
        {QLocale::Portuguese, QLocale::Portugal, 0x0816},
        {QLocale::Portuguese, QLocale::Brazil, 0x0416},
        {QLocale::Czech, QLocale::CzechRepublic, 0x0405},
        {QLocale::Hungarian, QLocale::Hungary, 0x040E},
        {QLocale::Greek, QLocale::Greece, 0x0408},
        {QLocale::Russian, QLocale::Russia, 0x0419},
        {QLocale::Turkish, QLocale::Turkey, 0x041F},
        {QLocale::Japanese, QLocale::Japan, 0x0411},
        {QLocale::Chinese, QLocale::China, 0x0804},
        {QLocale::Korean, QLocale::SouthKorea, 0x0412},
    };
    for (const Entry& entry : table)
        if (entry.language == locale.language() && entry.territory == locale.territory())
            return entry.id;
    return 0;
}

int userLocaleId() {
    return windowsLocaleId(QLocale::system());
}

int chooseLanguage(const QByteArray& driverName) {
    const Registry machine(RegistryHive::LocalMachine);
    const QString driverKey =
        MachineKey + QStringLiteral("\\Printers\\") + QString::fromLocal8Bit(driverName);
    // A readable driver value ends the search, and an unsupported one gives English at once
    // without asking the machine key or the user's language: a driver LangID of 2057 yields 1033
    // even when the machine key holds 1036.
    if (const auto driverValue = machine.ReadDword(driverKey, QStringLiteral("LangID")); driverValue.ok())
        return isSupportedLanguage(static_cast<int>(driverValue.value)) ? static_cast<int>(driverValue.value)
                                                                        : English;
    // With no machine key at all the user's language is never asked, so such a machine starts in
    // English whatever its locale.
    if (!machine.KeyExists(MachineKey))
        return English;
    const auto value = machine.ReadDword(MachineKey, QStringLiteral("LangID"));
    // The user's language is used only when the key exists but has no readable LangID: a
    // French-in-France locale then gives 1036, a British English one gives 2057 and so 1033.
    const int language = value.ok() ? static_cast<int>(value.value) : userInterfaceLanguage();
    return isSupportedLanguage(language) ? language : English;
}

QString currentUserName() {
    // getpwuid returns null for a uid without a passwd entry; the name is then empty.
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_name)
        return {};
    // Round-trips through the ANSI codec so that the 32-byte limit is counted in that encoding's
    // bytes, not in characters.
    QByteArray bytes = toAnsi(QString::fromLocal8Bit(entry->pw_name));
    bytes.truncate(32);
    return fromAnsi(bytes);
}

QString printQueueUrl(const QString& printerName) {
    // cupsServer can name a local domain socket, which starts with '/' and gives no host for a
    // URL; that and an empty answer both become localhost.
    QString server = QString::fromLocal8Bit(cupsServer());
    if (server.isEmpty() || server.startsWith(u'/'))
        server = QStringLiteral("localhost");
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // Drops any ':port' suffix from the server name; the port always comes from ippPort().
    url.setHost(server.section(u':', 0, 0));
    url.setPort(ippPort());
    url.setPath(QStringLiteral("/printers/") + printerName);
    // FullyEncoded percent-encodes characters such as spaces in the printer name, so the string
    // can be handed on as a URL.
    return url.toString(QUrl::FullyEncoded);
}

} // namespace tavo::statuswindow
