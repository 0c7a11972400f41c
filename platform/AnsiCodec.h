#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace tavo {

// Text inside the programs is UTF-16 (QString); bytes to and from the printer and SNMP texts are in the
// system code page, which on Linux is the locale's encoding.
QByteArray toAnsi(const QString& text);
QString fromAnsi(QByteArrayView bytes);

// Converts a byte stream that arrives in chunks; a character split across two chunks is kept whole.
class AnsiStreamDecoder {
public:
    AnsiStreamDecoder();
    QString decode(QByteArrayView chunk);

private:
    QStringDecoder decoder_;
};

} // namespace tavo
