/*
 * Renders status reports as Prometheus text exposition from a static table of metric families,
 * each a name, help text and a function turning one report into samples. PrometheusExposition
 * writes each family's HELP and TYPE once and then that family's samples for every printer, so a
 * family's lines stay together. A family with nothing for a printer simply has no sample line for
 * it.
 */
#include "toolbox/cli/PrometheusText.h"

#include <functional>
#include <optional>

namespace tavo::toolbox::cli {
namespace {

// One sample: the extra label (after printer) and the value.
struct Sample {
    QString labels; // e.g. colour="black"; empty for none
    double value = 0;
};

struct Family {
    const char* name;
    const char* help;
    // An empty list means no sample for that printer; the family's HELP and TYPE lines are still
    // written.
    std::function<QList<Sample>(const PrinterStatusReport&)> samples;
};

QString Number(double value) {
    // Up to ten significant digits in %g form: 0.45 stays "0.45", 16316 stays "16316", and very
    // large or small values switch to exponent form.
    return QString::number(value, 'g', 10);
}

QList<Sample> One(std::optional<double> value) {
    // An absent value yields no sample rather than a zero.
    return value ? QList<Sample>{Sample{QString(), *value}} : QList<Sample>{};
}

// Only colours with a value get a sample; scale 0.01 turns percent 45 into 0.45, scale 1 leaves
// state codes as they are.
QList<Sample> PerColour(const std::array<std::optional<int>, 4>& values, double scale) {
    QList<Sample> samples;
    for (std::size_t c = 0; c < values.size(); ++c)
        if (values[c])
            samples.append(
                {QStringLiteral("colour=\"%1\"").arg(QLatin1String(ColourNames[c])), *values[c] * scale});
    return samples;
}

QList<Sample> PerTray(const PrinterStatusReport& report,
                      const std::function<std::optional<double>(const TrayStatus&)>& value) {
    QList<Sample> samples;
    // No tray samples at all while traysKnown is false; otherwise one per tray for which value
    // gives a number.
    for (std::size_t t = 0; report.traysKnown && t < report.trays.size(); ++t)
        if (const std::optional<double> v = value(report.trays[t]))
            samples.append({QStringLiteral("tray=\"%1\"").arg(QLatin1String(TrayNames[t])), *v});
    return samples;
}

std::optional<double> Ratio(const std::optional<int>& percent) {
    // Percent 80 gives 0.8.
    return percent ? std::optional<double>(*percent / 100.0) : std::nullopt;
}

// The error code as the panel's digits: "016-316" is 16316, no error 0.
std::optional<double> ErrorCodeNumber(const std::optional<quint32>& code) {
    if (!code)
        return std::nullopt;
    // High half times 1000 plus low half: 0x0010013C gives 16 * 1000 + 316 = 16316; a code of 0
    // gives 0.
    return static_cast<double>((*code >> 16) * 1000u + (*code & 0xFFFFu));
}

const QList<Family>& Families() {
    // Built once on first call; the order of this list is the order of families in the output.
    static const QList<Family> families = {
        {"tavo_printer_up", "Whether the printer answered with its status word (1) or not (0).",
         [](const PrinterStatusReport& r) { return One(r.up ? 1.0 : 0.0); }},
        {"tavo_printer_poll_duration_seconds", "How long the last status read of the printer took.",
         [](const PrinterStatusReport& r) { return One(r.pollSeconds); }},
        {"tavo_printer_status_code",
         "The printer status code of the device ID's STS: word (0x120 ready is 288).",
         [](const PrinterStatusReport& r) {
             return One(r.statusCode ? std::optional<double>(*r.statusCode) : std::nullopt);
         }},
        {"tavo_printer_error_code",
         "The hardware error code as the panel shows it without the dash (016-316 is "
         "16316); 0 without an error.",
         [](const PrinterStatusReport& r) { return One(ErrorCodeNumber(r.errorCode)); }},
        {"tavo_printer_toner_level_ratio", "Toner left in each cartridge, 0 to 1.",
         [](const PrinterStatusReport& r) { return PerColour(r.tonerPercent, 0.01); }},
        {"tavo_printer_toner_state", "State code of each toner cartridge (0 fine, 2 replace, 3 low).",
         [](const PrinterStatusReport& r) { return PerColour(r.tonerState, 1); }},
        {"tavo_printer_drum_level_ratio", "Life left in each drum, 0 to 1.",
         [](const PrinterStatusReport& r) { return PerColour(r.drumPercent, 0.01); }},
        {"tavo_printer_drum_state", "State code of each drum (0 fine, 2 replace, 3 life almost reached).",
         [](const PrinterStatusReport& r) { return PerColour(r.drumState, 1); }},
        {"tavo_printer_waste_box_free_ratio", "Room left in the waste toner box, 0 to 1 (network printers).",
         [](const PrinterStatusReport& r) { return One(Ratio(r.wasteBoxFreePercent)); }},
        {"tavo_printer_waste_box_state", "State code of the waste toner box (0 fine).",
         [](const PrinterStatusReport& r) {
             return One(r.wasteBoxState ? std::optional<double>(*r.wasteBoxState) : std::nullopt);
         }},
        {"tavo_printer_cover_open", "Whether each cover is open (1) or closed (0).",
         [](const PrinterStatusReport& r) {
             QList<Sample> samples;
             // Four samples, covers 1 to 4, when the covers byte was read; none otherwise.
             for (int c = 0; r.coversOpen && c < 4; ++c)
                 samples.append({QStringLiteral("cover=\"%1\"").arg(c + 1),
                                 ((*r.coversOpen >> c) & 1u) != 0 ? 1.0 : 0.0});
             return samples;
         }},
        {"tavo_printer_tray_installed", "Whether each paper source is installed (1) or not (0).",
         [](const PrinterStatusReport& r) {
             return PerTray(r,
                            [](const TrayStatus& t) { return std::optional<double>(t.installed ? 1 : 0); });
         }},
        {"tavo_printer_tray_open", "Whether each installed paper source is open (1) or closed (0).",
         [](const PrinterStatusReport& r) {
             return PerTray(r, [](const TrayStatus& t) {
                 // Uninstalled trays get no open sample, and no level sample below either.
                 return t.installed ? std::optional<double>(t.open ? 1 : 0) : std::nullopt;
             });
         }},
        {"tavo_printer_tray_level_ratio", "Paper left in each installed paper source, 0 to 1, when known.",
         [](const PrinterStatusReport& r) {
             return PerTray(
                 r, [](const TrayStatus& t) { return t.installed ? Ratio(t.levelPercent) : std::nullopt; });
         }},
    };
    return families;
}

} // namespace

QString EscapeLabelValue(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    // Each character is copied except the three the format escapes; a"b becomes a\"b.
    for (const QChar c : value) {
        if (c == u'\\')
            escaped += QLatin1String("\\\\");
        else if (c == u'"')
            escaped += QLatin1String("\\\"");
        else if (c == u'\n')
            escaped += QLatin1String("\\n");
        else
            escaped += c;
    }
    return escaped;
}

QByteArray PrometheusExposition(const QList<PrinterSample>& printers) {
    QString text;
    // Families outer, printers inner, so all samples of one metric are contiguous.
    for (const Family& family : Families()) {
        const QString name = QLatin1String(family.name);
        text += QStringLiteral("# HELP %1 %2\n# TYPE %1 gauge\n").arg(name, QLatin1String(family.help));
        for (const PrinterSample& printer : printers) {
            const QString printerLabel =
                QStringLiteral("printer=\"%1\"").arg(EscapeLabelValue(printer.target));
            for (const Sample& sample : family.samples(printer.report)) {
                const QString labels =
                    sample.labels.isEmpty() ? printerLabel : printerLabel + u',' + sample.labels;
                // e.g. tavo_printer_toner_level_ratio{printer="p1",colour="black"} 0.45
                text += QStringLiteral("%1{%2} %3\n").arg(name, labels, Number(sample.value));
            }
        }
    }
    // The text format is UTF-8.
    return text.toUtf8();
}

} // namespace tavo::toolbox::cli
