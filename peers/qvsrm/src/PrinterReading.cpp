#include "PrinterReading.h"

#include <algorithm>

namespace qvsrm {
namespace {

constexpr char Private[] = "1.3.6.1.4.1.58877.8.64.4.2.3.";
constexpr char SuppliesLevel[] = "1.3.6.1.2.1.43.11.1.1.9.1.";
constexpr char SuppliesMax[] = "1.3.6.1.2.1.43.11.1.1.8.1.";
constexpr char CoverStatus[] = "1.3.6.1.2.1.43.6.1.1.3.1.";
constexpr char InputMax[] = "1.3.6.1.2.1.43.8.2.1.9.1.";
constexpr char InputLevel[] = "1.3.6.1.2.1.43.8.2.1.10.1.";
constexpr int CoverCount = 4;
constexpr int CoverOpen = 3;

QByteArray privateObject(const char* arc) {
    return QByteArray(Private) + arc + ".0";
}

struct ItemSize {
    std::u16string_view name;
    std::uint32_t size; // 0: variable
};

constexpr ItemSize itemSizes[] = {
    {u"Port", 516},           {u"PrinterExtStatus", 4},  {u"SpoolerQueue", 0},
    {u"SendingJobInfo", 580}, {u"PrintingJobInfo", 584}, {u"PrinterQueue", 0},
    {u"PrinterBinConfig", 0}, {u"PrinterOptConfig", 0},  {u"UserAuthority", 4},
    {u"PrinterName", 520},    {u"CurrentStatus", 24},    {u"CompulsivePolling", 4},
    {u"LMStatus", 4},         {u"TonerRemain", 4},       {u"ErrCoverOpen", 4},
    {u"ErrPaperJam", 4},      {u"ErrSupplies", 4},       {u"ErrPeriodicChange", 4},
    {u"CurrentFeeder", 4},    {u"ErrNoPaper2", 8},       {u"ServiceTag", 64},
    {u"DisplayLang", 4},      {u"ErrHWError", 4},        {u"ErrHWErrorDetail", 4},
    {u"DualLM", 4},           {u"SpoolerStatus", 4},     {u"DrumRemain", 4},
    {u"ErrSupplies2", 4},     {u"ErrConsumables", 4},    {u"ErrJamZone", 4},
};

class Bytes {
public:
    explicit Bytes(std::size_t size = 0) : data_(size, 0) {}
    Bytes& dword(std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            data_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    Bytes& word(std::uint16_t value) {
        data_.push_back(static_cast<std::uint8_t>(value));
        data_.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    Bytes& byte(std::uint8_t value) {
        data_.push_back(value);
        return *this;
    }
    // UTF-16 text in a field of fieldBytes, cut to leave room for the terminator.
    Bytes& text(const QString& value, std::size_t fieldBytes) {
        const std::size_t start = data_.size();
        data_.resize(start + fieldBytes, 0);
        const std::size_t chars =
            std::min<std::size_t>(static_cast<std::size_t>(value.size()), fieldBytes / 2 - 1);
        for (std::size_t i = 0; i < chars; ++i) {
            const char16_t unit = value.at(static_cast<qsizetype>(i)).unicode();
            data_[start + 2 * i] = static_cast<std::uint8_t>(unit);
            data_[start + 2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
        }
        return *this;
    }
    Bytes& raw(const QByteArray& value, std::size_t fieldBytes) {
        const std::size_t start = data_.size();
        data_.resize(start + fieldBytes, 0);
        std::copy_n(value.constData(),
                    std::min<std::size_t>(fieldBytes, static_cast<std::size_t>(value.size())),
                    data_.begin() + static_cast<std::ptrdiff_t>(start));
        return *this;
    }
    std::vector<std::uint8_t> take() { return std::move(data_); }

private:
    std::vector<std::uint8_t> data_;
};

std::vector<std::uint8_t> dwordItem(std::uint32_t value) {
    return Bytes().dword(value).take();
}

std::vector<std::uint8_t> colourItem(const std::array<std::uint8_t, 4>& colours) {
    return Bytes().byte(colours[0]).byte(colours[1]).byte(colours[2]).byte(colours[3]).take();
}

std::vector<std::uint8_t> jobRecord(const QString& document, const QString& owner) {
    return Bytes().text(document, 512).text(owner, 68).take();
}

std::vector<std::uint8_t> queueItem(const QList<JobReading>& jobs) {
    std::vector<std::uint8_t> value = dwordItem(static_cast<std::uint32_t>(jobs.size()));
    for (const JobReading& job : jobs) {
        const std::vector<std::uint8_t> record = jobRecord(job.document, job.owner);
        value.insert(value.end(), record.begin(), record.end());
    }
    return value;
}

// The level byte of a tray: percent 0..100, 0xFD open, 0xFE paper of unknown amount, 0xFF unknown.
std::uint8_t trayLevel(const TrayReading& tray) {
    if (tray.open)
        return 0xFD;
    if (tray.level == -3)
        return 0xFE;
    if (tray.level < 0 || tray.capacity <= 0)
        return 0xFF;
    return static_cast<std::uint8_t>(std::clamp(tray.level * 100 / tray.capacity, 0, 100));
}

std::vector<std::uint8_t> binConfigItem(const std::array<TrayReading, 3>& trays) {
    constexpr std::uint16_t ids[3] = {1, 2, 2001};
    constexpr std::uint16_t values[3] = {3, 3, 1};
    Bytes records;
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < trays.size(); ++i) {
        if (!trays[i].present)
            continue;
        ++count;
        records.word(ids[i]).word(values[i]).word(0).byte(trayLevel(trays[i])).byte(0).dword(0);
    }
    std::vector<std::uint8_t> value = dwordItem(count);
    const std::vector<std::uint8_t> body = records.take();
    value.insert(value.end(), body.begin(), body.end());
    return value;
}

// Option 1: the duplex unit.
std::vector<std::uint8_t> optConfigItem(const QByteArray& options) {
    const bool duplex = options.toUpper().split(' ').contains("DUPLEX");
    return Bytes().dword(1).word(1).word(duplex ? 1 : 0).take();
}

std::uint8_t percentOf(const std::optional<QHash<QByteArray, SnmpValue>>& answer, int supply) {
    const SnmpValue level = answer->value(SuppliesLevel + QByteArray::number(supply));
    const SnmpValue max = answer->value(SuppliesMax + QByteArray::number(supply));
    if (!level.isNumber || level.number < 0)
        return 0xFF;
    const qint64 capacity = max.isNumber && max.number > 0 ? max.number : 100;
    return static_cast<std::uint8_t>(std::clamp<qint64>(level.number * 100 / capacity, 0, 100));
}

std::uint32_t gauge(const std::optional<QHash<QByteArray, SnmpValue>>& answer, const char* arc) {
    const SnmpValue value = answer->value(privateObject(arc));
    return value.isNumber ? static_cast<std::uint32_t>(value.number) : 0;
}

QByteArray octets(const std::optional<QHash<QByteArray, SnmpValue>>& answer, const char* arc) {
    return answer->value(privateObject(arc)).bytes;
}

std::array<std::uint8_t, 4> fourBytes(const QByteArray& bytes) {
    std::array<std::uint8_t, 4> value{};
    for (std::size_t i = 0; i < 4 && i < static_cast<std::size_t>(bytes.size()); ++i)
        value[i] = static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(i)]);
    return value;
}

} // namespace

QList<QByteArray> statusObjectIds() {
    QList<QByteArray> ids;
    for (int supply = 1; supply <= 9; ++supply) {
        ids.append(SuppliesLevel + QByteArray::number(supply));
        ids.append(SuppliesMax + QByteArray::number(supply));
    }
    for (int cover = 1; cover <= CoverCount; ++cover)
        ids.append(CoverStatus + QByteArray::number(cover));
    for (int tray = 1; tray <= 3; ++tray) {
        ids.append(InputMax + QByteArray::number(tray));
        ids.append(InputLevel + QByteArray::number(tray));
    }
    for (int word = 1; word <= 6; ++word)
        ids.append(QByteArray(Private) + "1." + QByteArray::number(word) + ".0");
    for (int arc = 2; arc <= 17; ++arc)
        ids.append(privateObject(QByteArray::number(arc).constData()));
    return ids;
}

PrinterReading readPrinter(const std::optional<QHash<QByteArray, SnmpValue>>& answer) {
    PrinterReading reading;
    if (!answer || answer->isEmpty())
        return reading;
    reading.reached = true;
    for (int word = 0; word < 6; ++word) {
        const SnmpValue value =
            answer->value(QByteArray(Private) + "1." + QByteArray::number(word + 1) + ".0");
        reading.words[static_cast<std::size_t>(word)] =
            value.isNumber ? static_cast<std::uint32_t>(value.number) : 0;
    }
    // Supplies rows 1..4 are toner K C M Y, 5..8 drums K C M Y; items keep Y M C K.
    for (int row = 0; row < 4; ++row) {
        reading.tonerRemain[static_cast<std::size_t>(3 - row)] = percentOf(answer, row + 1);
        reading.drumRemain[static_cast<std::size_t>(3 - row)] = percentOf(answer, row + 5);
    }
    for (int cover = 0; cover < CoverCount; ++cover) {
        const SnmpValue status = answer->value(CoverStatus + QByteArray::number(cover + 1));
        if (status.isNumber && status.number == CoverOpen)
            reading.coversOpen |= 1u << cover;
    }
    const std::uint32_t trayOpen = gauge(answer, "15");
    for (int tray = 0; tray < 3; ++tray) {
        const SnmpValue max = answer->value(InputMax + QByteArray::number(tray + 1));
        const SnmpValue level = answer->value(InputLevel + QByteArray::number(tray + 1));
        TrayReading& t = reading.trays[static_cast<std::size_t>(tray)];
        t.present = max.isNumber;
        t.capacity = max.isNumber ? static_cast<int>(max.number) : -2;
        t.level = level.isNumber ? static_cast<int>(level.number) : -2;
        t.open = (trayOpen & (1u << tray)) != 0;
    }
    reading.hwError = gauge(answer, "2");
    reading.hwErrorDetail = gauge(answer, "3");
    reading.tonerStates = fourBytes(octets(answer, "4"));
    reading.drumStates = fourBytes(octets(answer, "5"));
    reading.consumables = gauge(answer, "6");
    reading.paperJam = gauge(answer, "7");
    reading.jamZone = gauge(answer, "8");
    reading.periodicChange = gauge(answer, "9");
    reading.currentFeeder = gauge(answer, "10");
    reading.noPaper = octets(answer, "11");
    reading.displayLanguage = gauge(answer, "12");
    reading.printingJob = QString::fromUtf8(octets(answer, "13")).trimmed();
    for (const QByteArray& owner : octets(answer, "14").split('\n')) {
        if (!owner.trimmed().isEmpty())
            reading.printerJobOwners.append(QString::fromUtf8(owner.trimmed()));
    }
    reading.serviceTag = QString::fromUtf8(octets(answer, "16")).trimmed();
    reading.options = octets(answer, "17").trimmed();
    return reading;
}

ItemValues encodeItems(const PrinterReading& printer, const SpoolerReading& spooler) {
    ItemValues items;
    items[u"Port"] = Bytes().dword(0).text(spooler.portName, 512).take();
    items[u"PrinterExtStatus"] = dwordItem(printer.reached ? 0x7 : 0);
    items[u"SpoolerQueue"] = queueItem(spooler.jobs);
    items[u"SendingJobInfo"] = spooler.jobs.isEmpty()
                                   ? std::vector<std::uint8_t>(580, 0)
                                   : jobRecord(spooler.jobs.front().document, spooler.jobs.front().owner);
    items[u"PrintingJobInfo"] = Bytes().text(printer.printingJob, 584).take();
    QList<JobReading> printerJobs;
    for (const QString& owner : printer.printerJobOwners)
        printerJobs.append({QString(), owner});
    items[u"PrinterQueue"] = queueItem(printerJobs);
    items[u"PrinterBinConfig"] = binConfigItem(printer.trays);
    items[u"PrinterOptConfig"] = optConfigItem(printer.options);
    items[u"UserAuthority"] = dwordItem(1);
    items[u"PrinterName"] = Bytes().text(spooler.printerName, 520).take();
    Bytes words;
    for (const std::uint32_t word : printer.words)
        words.dword(word);
    items[u"CurrentStatus"] = words.take();
    items[u"CompulsivePolling"] = dwordItem(0);
    items[u"LMStatus"] = dwordItem(0);
    items[u"TonerRemain"] = colourItem(printer.tonerRemain);
    items[u"ErrCoverOpen"] = dwordItem(printer.coversOpen);
    items[u"ErrPaperJam"] = dwordItem(printer.paperJam);
    items[u"ErrSupplies"] = colourItem(printer.tonerStates);
    items[u"ErrPeriodicChange"] = dwordItem(printer.periodicChange);
    items[u"CurrentFeeder"] = dwordItem(printer.currentFeeder);
    items[u"ErrNoPaper2"] = Bytes().raw(printer.noPaper, 8).take();
    items[u"ServiceTag"] = Bytes().text(printer.serviceTag, 64).take();
    items[u"DisplayLang"] = dwordItem(printer.displayLanguage);
    items[u"ErrHWError"] = dwordItem(printer.hwError);
    items[u"ErrHWErrorDetail"] = dwordItem(printer.hwErrorDetail);
    items[u"DualLM"] = dwordItem(0);
    items[u"SpoolerStatus"] = dwordItem(spooler.jobsKnown ? 0 : 1);
    items[u"DrumRemain"] = colourItem(printer.drumRemain);
    items[u"ErrSupplies2"] = colourItem(printer.drumStates);
    items[u"ErrConsumables"] = dwordItem(printer.consumables);
    items[u"ErrJamZone"] = dwordItem(printer.jamZone);
    return items;
}

std::uint32_t fixedItemSize(const std::u16string& name) {
    for (const ItemSize& item : itemSizes) {
        if (item.name == name)
            return item.size;
    }
    return 0;
}

bool isKnownItem(const std::u16string& name) {
    return std::any_of(std::begin(itemSizes), std::end(itemSizes),
                       [&name](const ItemSize& item) { return item.name == name; });
}

} // namespace qvsrm
