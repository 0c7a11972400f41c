/*
 * Cuts TEMP= and HUMIDITY= out of the environment reply and formats them for the result box. The
 * Fahrenheit value is derived from the Celsius text's leading integer, which LeadingInteger reads
 * with saturation instead of overflow.
 */
#include "toolbox/pages/maintenance/SensorReading.h"

#include "toolbox/ui/values/QueryTable.h"

#include <limits>

namespace tavo::toolbox::sensor {
namespace {

constexpr QChar Degree(0x00B0);

// The integer at the start of the text, as the C library's atoi reads it but saturated instead of undefined
// on overflow.
qint64 LeadingInteger(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    // Limit is 2^31, so a negative value can reach -2^31 exactly, while a positive value is capped
    // one lower at 2^31-1 on return.
    constexpr qint64 Limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = std::min(Limit, value * 10 + (text[at].unicode() - u'0'));
    if (negative)
        return -value;
    return std::min(value, Limit - 1);
}

} // namespace

Reading ParseEnvironment(const QString& body) {
    return {ExtractValue(body, u"TEMP=", u"\r\n"), ExtractValue(body, u"HUMIDITY=", u"\r\n")};
}

QString FahrenheitText(QStringView celsius) {
    // The fraction of the Celsius text is dropped before converting. For example, "23" gives 73.4
    // and prints "73", and "-18" gives -0.4, which prints "-0" before the check below.
    const double fahrenheit = double(LeadingInteger(celsius)) * 1.8 + 32.0;
    const QString text = QString::asprintf("%0.0f", fahrenheit);
    // -0.4 rounds to "-0"; a thermometer shows 0.
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString ResultText(const Reading& reading, const QString& temperatureLabel, const QString& humidityLabel) {
    // The Fahrenheit part is derived from the temperature text as sent, so a missing temperature
    // still shows "32" °F.
    return temperatureLabel + u' ' + reading.temperature + u' ' + Degree + QStringLiteral("C/  ") +
           FahrenheitText(reading.temperature) + u' ' + Degree + QStringLiteral("F\n") + humidityLabel +
           u' ' + reading.humidity + QStringLiteral(" %");
}

} // namespace tavo::toolbox::sensor
