// Stand-in for the supplies-ordering program: records the arguments it was started with, exactly, as a JSON
// array in the file named by TAVO_ORDERING_RECORD (written whole, then renamed into place, so a reader never
// sees half a record). Without that variable it prints the array.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QJsonArray arguments;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i)
        arguments.append(all[i]);
    const QByteArray record = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    const QString target = qEnvironmentVariable("TAVO_ORDERING_RECORD");
    if (target.isEmpty()) {
        std::fwrite(record.constData(), 1, static_cast<std::size_t>(record.size()), stdout);
        return 0;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size() || !file.commit())
        return 1;
    return 0;
}
