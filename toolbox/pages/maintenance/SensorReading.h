#pragma once

#include <QString>
#include <QStringView>

// The printer's environment sensor reply and how the Environment Sensor page shows it.
namespace tavo::toolbox::sensor {

struct Reading {
    QString temperature; // degrees Celsius, as the printer sent it; empty when missing
    QString humidity;    // percent, as sent; empty when missing
};

// TEMP= and HUMIDITY= of the reply to "@PJL INFO IWAENVIRONMENT".
Reading ParseEnvironment(const QString& body);

// The Fahrenheit value of a Celsius text: its integer part (leading blanks, a sign and the digits that
// follow; 0 when there are none; beyond the range of a 32-bit number, its nearest end), times 1.8 plus 32,
// rounded to a whole number ("0", never "-0"). "23" gives "73", "-5" gives "23", "22.8" gives "72", "abc" and "" give "32".
QString FahrenheitText(QStringView celsius);

// The two lines of the result box: the temperature text, the Celsius value as sent, "°C/", the Fahrenheit
// value and "°F"; then the humidity text, the humidity and "%".
QString ResultText(const Reading& reading, const QString& temperatureLabel, const QString& humidityLabel);

} // namespace tavo::toolbox::sensor
