#pragma once

// The telephone numbers for ordering supplies, from the newest telephone list file of the reorder folder.
// The file comes from outside: it is read with limits on size, depth and element count, and a DTD or an
// entity makes it unreadable, so nothing is ever expanded or fetched.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavo::statuswindow {

inline constexpr qint64 MaxPhoneListBytes = 4 * 1024 * 1024;
inline constexpr int MaxPhoneListDepth = 32;
inline constexpr int MaxPhoneListElements = 100000;
inline constexpr qsizetype MaxPhoneFieldLength = 63;

struct PhoneEntry {
    QString name;   // in practice an English country name
    QString number; // or the distributor text
    bool isDefault = false;
};

struct PhoneList {
    std::vector<PhoneEntry> entries;
    std::size_t defaultIndex = 0;
};

// The entries for the printer model, in the file's order, with the default chosen for the user's locale
// (a Windows locale id), else for 0409, else the first. Nothing when the file is not a usable list.
std::optional<PhoneList> ParsePhoneList(QByteArrayView xml, QStringView printerModel,
                                        std::uint16_t userLocale);

// The newest file (not folder) named tavo_printers_kvnx_phonelist*.xml in the folder; empty when none.
QString NewestPhoneListFile(const QString& folder);

std::optional<PhoneList> LoadPhoneList(const QString& folder, QStringView printerModel,
                                       std::uint16_t userLocale);

// The string id of a country's localised name; 0 for a name the window does not know.
int CountryNameId(QStringView englishName);

inline constexpr int DistributorTextId = 4500;

// "<number> - <country>", the distributor text standing in for "Please contact your local distributor".
QString PhoneEntryText(const PhoneEntry& entry, const std::function<QString(int)>& text);

} // namespace tavo::statuswindow
