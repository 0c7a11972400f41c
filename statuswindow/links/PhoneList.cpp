/*
 * Reads the reorder telephone list. The XML becomes a flat element tree with limits on depth and
 * element count, and a DTD or entity reference is refused. ParsePhoneList collects each Phone's
 * number by ID and the first ID seen for each LocaleID. It then takes the ID entries under the
 * Product whose Name matches the printer model and marks one as the default. LoadPhoneList feeds
 * it the newest matching file of the folder, and PhoneEntryText turns an entry into a display line
 * with localised country and distributor texts.
 */
#include "statuswindow/links/PhoneList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace tavo::statuswindow {
namespace {

// The document as a small tree: element names, their own text, their children.
struct Element {
    QString name;
    QString text;
    // Indexes into the tree's element list, in document order.
    std::vector<std::size_t> children;
};

// All elements live in one vector in document order, with the root at index 0. They refer to each
// other by index, so growing the vector breaks no links.
class Tree {
public:
    bool read(QByteArrayView xml) {
        // fromRawData wraps the caller's bytes without copying; they outlive the reader, which
        // exists only within this call.
        QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), xml.size()));
        std::vector<std::size_t> open;
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            // A DTD or entity reference fails the whole read, so no entity is ever expanded.
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                return false;
            case QXmlStreamReader::StartElement:
                // With 32 elements already open, a 33rd nested start is refused, and so is the
                // 100001st element overall.
                if (open.size() >= MaxPhoneListDepth || elements_.size() >= MaxPhoneListElements)
                    return false;
                elements_.push_back({reader.name().toString(), {}, {}});
                // An element with nothing open is the root; any second top-level element makes the
                // document unusable.
                if (!open.empty())
                    elements_[open.back()].children.push_back(elements_.size() - 1);
                else if (elements_.size() != 1)
                    return false;
                open.push_back(elements_.size() - 1);
                break;
            case QXmlStreamReader::EndElement:
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                // Text goes only to the innermost open element, so a parent's text never holds its
                // children's text; pieces delivered separately are joined.
                if (!open.empty())
                    elements_[open.back()].text += reader.text();
                break;
            default:
                break;
            }
        }
        // A parse error or a document without elements fails the read.
        return !reader.hasError() && !elements_.empty();
    }

    static constexpr std::size_t root = 0;

    // Every descendant element of that name, in document order.
    std::vector<std::size_t> descendants(std::size_t of, QStringView name) const {
        std::vector<std::size_t> found;
        collect(of, name, found, false);
        return found;
    }

    // The walk stops at the first match in pre-order, which can be a grandchild that comes before
    // a later direct child.
    std::optional<std::size_t> firstDescendant(std::size_t of, QStringView name) const {
        std::vector<std::size_t> found;
        collect(of, name, found, true);
        if (found.empty())
            return std::nullopt;
        return found.front();
    }

    QString textOf(std::size_t element) const { return elements_[element].text.trimmed(); }

private:
    // Children are always later in the list than their parent, so the walk ends.
    void collect(std::size_t of, QStringView name, std::vector<std::size_t>& found, bool firstOnly) const {
        for (std::size_t child : elements_[of].children) {
            if (firstOnly && !found.empty())
                return;
            if (elements_[child].name == name)
                found.push_back(child);
            // Recursion depth is bounded by the MaxPhoneListDepth check in read.
            collect(child, name, found, firstOnly);
        }
    }

    std::vector<Element> elements_;
};

// Searches all descendants, not only direct children. A missing element gives nothing; an empty
// one gives an empty text.
std::optional<QString> childText(const Tree& tree, std::size_t of, QStringView name) {
    const auto element = tree.firstDescendant(of, name);
    if (!element)
        return std::nullopt;
    return tree.textOf(*element);
}

struct CountryName {
    const char16_t* name;
    int id;
};

// Exact, case-sensitive English names mapped to localised string ids; CountryNameId scans it from
// the start.
constexpr CountryName countryNames[] = {
    {u"Canada", 4501},
    {u"Colombia", 4502},
    {u"Mexico", 4503},
    {u"Puerto Rico", 4504},
    {u"United States", 4505},
    {u"Australia", 4506},
    {u"China", 4507},
    {u"Japan", 4508},
    {u"Malaysia", 4509},
    {u"New Zealand", 4510},
    {u"Singapore", 4511},
    {u"Algeria", 4512},
    {u"Austria", 4513},
    {u"Belgium", 4514},
    {u"Denmark", 4515},
    {u"France", 4516},
    {u"Germany", 4517},
    {u"Ireland", 4518},
    {u"Italy", 4519},
    {u"Liechtenstein", 4520},
    {u"Luxembourg", 4521},
    {u"Netherlands", 4522},
    {u"Norway", 4523},
    {u"South Africa", 4524},
    {u"Spain", 4525},
    {u"Sweden", 4526},
    {u"Switzerland", 4527},
    {u"United Kingdom", 4528},
    {u"Finland", 4529},
    {u"Poland", 4530},
    {u"Portugal", 4531},
    {u"Czech Republic", 4532},
    {u"Egypt", 4533},
    {u"Greece", 4534},
    {u"Jordan", 4535},
    {u"Lebanon", 4536},
    {u"Russia", 4537},
    {u"Saudi Arabia", 4538},
    {u"United Arab Emirates", 4539},
    {u"Trinidad and Tobago", 4540},
    {u"Tunisia", 4541},
    {u"Turkey", 4542},
    {u"Kuwait", 4543},
    {u"Oman", 4544},
    {u"Qatar", 4545},
    {u"Yemen", 4546},
    {u"Israel", 4547},
    {u"Hungary", 4548},
    {u"Morocco", 4549},
    {u"Romania", 4550},
    {u"Slovakia", 4551},
    {u"Slovenia", 4552},
    {u"Cyprus", 4553},
    {u"Malta", 4554},
    {u"Argentina", 4555},
    {u"Chile", 4556},
    {u"Brazil", 4557},
    {u"Bulgaria", 4558},
    {u"Estonia", 4559},
    {u"Iceland", 4560},
    {u"Latvia", 4561},
    {u"Lithuania", 4562},
    {u"Costa Rica", 4563},
    {u"Dominican Republic", 4564},
    {u"Guatemala", 4565},
    {u"Honduras", 4566},
    {u"Jamaica", 4567},
    {u"Nicaragua", 4568},
    {u"Panama", 4569},
    {u"Venezuela", 4570},
    {u"Bahrain", 4571},
    {u"Korea", 4572},
};

} // namespace

std::optional<PhoneList> ParsePhoneList(QByteArrayView xml, QStringView printerModel,
                                        std::uint16_t userLocale) {
    // Checked here too, so every caller is held to the same size limit, not only LoadPhoneList.
    if (xml.size() > MaxPhoneListBytes)
        return std::nullopt;
    Tree tree;
    if (!tree.read(xml))
        return std::nullopt;

    QHash<QString, QString> numbers;  // map A: ID -> Number
    QHash<QString, QString> byLocale; // map B: LocaleID -> ID
    // Each Phone must carry an ID, a Number and at least one Locale; a single incomplete Phone
    // rejects the whole list.
    for (std::size_t phone : tree.descendants(Tree::root, u"Phone")) {
        const std::optional<QString> id = childText(tree, phone, u"ID");
        const std::optional<QString> number = childText(tree, phone, u"Number");
        const std::vector<std::size_t> locales = tree.descendants(phone, u"Locale");
        if (!id || !number || locales.empty())
            return std::nullopt;
        // For a repeated ID the first Number is kept, because value returns the one already
        // stored.
        numbers.insert(*id, numbers.value(*id, *number));
        for (std::size_t locale : locales) {
            const std::optional<QString> localeId = childText(tree, locale, u"LocaleID");
            // Empty LocaleIDs are skipped, and the first Phone that claims a locale keeps it.
            if (localeId && !localeId->isEmpty() && !byLocale.contains(*localeId))
                byLocale.insert(*localeId, *id);
        }
    }

    std::optional<std::size_t> product;
    // Products are scanned in document order until the Name equals the model exactly, case
    // included. A Product without a Name before the match rejects the list; Products after the
    // match are never looked at.
    for (std::size_t candidate : tree.descendants(Tree::root, u"Product")) {
        const std::optional<QString> name = childText(tree, candidate, u"Name");
        if (!name)
            return std::nullopt;
        if (*name == printerModel) {
            product = candidate;
            break;
        }
    }
    if (!product)
        return std::nullopt;
    // The product's ID elements, at any depth, become the entries; a matching product without any
    // is unusable.
    const std::vector<std::size_t> ids = tree.descendants(*product, u"ID");
    if (ids.empty())
        return std::nullopt;

    PhoneList list;
    for (std::size_t id : ids) {
        const QString name = tree.textOf(id);
        // An ID without a Phone gets an empty number, and both fields are cut to 63 characters.
        list.entries.push_back(
            {name.left(MaxPhoneFieldLength), numbers.value(name).left(MaxPhoneFieldLength)});
    }
    // Compares with the ID cut the same way as the entry names, so an ID longer than 63 characters
    // still finds its entry.
    const auto indexOfCountry = [&list, &byLocale](const QString& locale) -> std::optional<std::size_t> {
        const auto country = byLocale.constFind(locale);
        if (country == byLocale.constEnd())
            return std::nullopt;
        for (std::size_t i = 0; i < list.entries.size(); ++i)
            if (list.entries[i].name == country->left(MaxPhoneFieldLength))
                return i;
        return std::nullopt;
    };
    // Four upper-case hex digits with leading zeros, the form LocaleID is compared in. For
    // example, 0x40c becomes "040C".
    const QString ownLocale = QStringLiteral("%1").arg(userLocale, 4, 16, QLatin1Char('0')).toUpper();
    // The user's locale comes first, then 0409, then the first entry. entries cannot be empty
    // here, because ids was not.
    list.defaultIndex =
        indexOfCountry(ownLocale).value_or(indexOfCountry(QStringLiteral("0409")).value_or(0));
    list.entries[list.defaultIndex].isDefault = true;
    return list;
}

// An empty folder gives no file rather than a search of the working folder.
QString NewestPhoneListFile(const QString& folder) {
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("tavo_printers_kvnx_phonelist*.xml")},
                          QDir::Files | QDir::Readable | QDir::Hidden, QDir::Time | QDir::IgnoreCase);
    return files.isEmpty() ? QString() : files.front().absoluteFilePath();
}

std::optional<PhoneList> LoadPhoneList(const QString& folder, QStringView printerModel,
                                       std::uint16_t userLocale) {
    if (printerModel.isEmpty())
        return std::nullopt;
    QFile file(NewestPhoneListFile(folder));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > MaxPhoneListBytes)
        return std::nullopt;
    // One byte past the limit is read, so a file that grew after the size check arrives too large
    // and ParsePhoneList refuses it.
    return ParsePhoneList(file.read(MaxPhoneListBytes + 1), printerModel, userLocale);
}

int CountryNameId(QStringView englishName) {
    for (const CountryName& country : countryNames)
        if (englishName == QStringView(country.name))
            return country.id;
    return 0;
}

// The distributor phrase is matched ignoring case and replaced by the localised distributor text.
// A known country name is replaced by its localised name, and an unknown one is shown as it
// stands. For example, {"Japan", "Please contact your local distributor"} gives
// text(DistributorTextId), " - ", and the localised text for Japan.
QString PhoneEntryText(const PhoneEntry& entry, const std::function<QString(int)>& text) {
    const QString number =
        entry.number.compare(u"Please contact your local distributor", Qt::CaseInsensitive) == 0
            ? text(DistributorTextId)
            : entry.number;
    const int countryId = CountryNameId(entry.name);
    return QStringLiteral("%1 - %2").arg(number, countryId != 0 ? text(countryId) : entry.name);
}

} // namespace tavo::statuswindow
