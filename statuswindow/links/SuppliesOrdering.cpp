/*
 * Finds the registered ordering program in the machine registry and builds the switches it gets:
 * printer, optional service tag, language, then three switches per colour from the toner levels
 * and capacity options. The builder keeps two forms in step, a single command line with quoted
 * values and an argument list with the raw values. The command line is stored under the service
 * tag through a writer, either the registry itself or the status manager's entry point. The
 * argument list goes to the program, which is started detached after checks that it exists and is
 * executable.
 */
#include "statuswindow/links/SuppliesOrdering.h"

#include "platform/AnsiCodec.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <array>

namespace tavo::statuswindow {
namespace {

// A relative path would be found from wherever the host happens to run: treated as not registered.
bool usableRegistryPath(const QString& text) {
    // The size counts UTF-16 bytes with the terminator. A 259-character path needs 520 bytes and
    // passes; a 260-character path needs 522 and is rejected.
    return !text.isEmpty() && (text.size() + 1) * 2 <= RegistryPathMaxBytes && QDir::isAbsolutePath(text);
}

// The value inside a quoted switch as the program's command-line parsing takes it back: a quote becomes \",
// and backslashes before a quote or the closing quote are doubled.
QString quotedValue(const QString& value) {
    QString quoted;
    quoted.reserve(value.size() + 2);
    quoted += QLatin1Char('"');
    qsizetype backslashes = 0;
    for (const QChar c : value) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and one more escapes the quote itself.
        // Backslashes before any other character stay as they are.
        quoted += QString(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    // Trailing backslashes are doubled so the last one cannot escape the closing quote.
    quoted += QString(backslashes * 2, u'\\');
    quoted += QLatin1Char('"');
    return quoted;
}

// One colour's switches, in the order the program reads them.
struct OrderingColour {
    Colour colour;
    const char* colourSwitch; // without the quotes around its value
    const char* colourValue;
    const char* yieldSwitch;
    const char* levelSwitch;
    int yieldDefault, yieldOption2, yieldOption4;
};

// The switches follow this array's order, Black first. Each entry's colour value picks the index
// into the input arrays, so the enum's own order does not matter here.
constexpr std::array<OrderingColour, ColourCount> orderingColours{{
    {Colour::Black, "/KCMY:", "00", "/KTS:", "/KTL:", 3000, 7000, 11000},
    {Colour::Cyan, "/KCMY2:", "10", "/KTS2:", "/KTL2:", 3000, 5000, 9000},
    {Colour::Magenta, "/KCMY3:", "20", "/KTS3:", "/KTL3:", 3000, 5000, 9000},
    {Colour::Yellow, "/KCMY4:", "30", "/KTS4:", "/KTL4:", 3000, 5000, 9000},
}};

// Any option other than 2 or 4, including 0, gives the default yield. For example, Cyan with
// option 4 gives 9000.
int yieldFor(const OrderingColour& colour, std::uint8_t option) {
    switch (option) {
    case 2:
        return colour.yieldOption2;
    case 4:
        return colour.yieldOption4;
    default:
        return colour.yieldDefault;
    }
}

// Each switch appends one space-separated piece to the command line and exactly one entry to the
// argument list. The two forms therefore always hold the same switches in the same order.
class ParameterBuilder {
public:
    // A switch whose value the command line quotes.
    void quoted(const QString& name, const QString& value) { add(name + quotedValue(value), name + value); }
    void plain(const QString& name, const QString& value) { add(name + value, name + value); }
    // This moves the parameters out, leaving the builder empty, so it is meant for a single take.
    OrderingParameters take() { return std::move(parameters_); }

private:
    void add(const QString& text, const QString& argument) {
        if (!parameters_.commandLine.isEmpty())
            parameters_.commandLine += QLatin1Char(' ');
        parameters_.commandLine += text;
        parameters_.arguments.append(argument);
    }
    OrderingParameters parameters_;
};

} // namespace

// Both values must read and pass the path check. If either one fails, there is no registration at
// all, never a partial one.
std::optional<ReorderRegistration> ReadReorderRegistration(const platform::Registry& localMachine) {
    const QString key = QString::fromLatin1(ReorderKey);
    const auto program = localMachine.ReadString(key, QStringLiteral("EXE"));
    const auto commonDir = localMachine.ReadString(key, QStringLiteral("CommonDir"));
    if (!program.ok() || !commonDir.ok() || !usableRegistryPath(program.value) ||
        !usableRegistryPath(commonDir.value))
        return std::nullopt;
    return ReorderRegistration{program.value, commonDir.value};
}

// This is a linear search that returns the first matching entry. For example, DisplayLang 9 gives
// "6", while 13 is not in the table and gives "99".
QString OrderingLanguageCode(std::uint32_t displayLang) {
    struct Code {
        std::uint32_t lang;
        const char* code;
    };
    static constexpr Code codes[] = {{1, "0"},   {2, "1"},  {3, "2"},  {4, "3"}, {5, "4"},
                                     {6, "5"},   {7, "7"},  {8, "9"},  {9, "6"}, {10, "20"},
                                     {11, "21"}, {12, "8"}, {14, "11"}};
    for (const Code& code : codes)
        if (code.lang == displayLang)
            return QString::fromLatin1(code.code);
    return QStringLiteral("99");
}

// Only ASCII letters and digits pass, so accented letters or other scripts make the text not a
// service tag.
bool IsServiceTag(const QString& text) {
    if (text.isEmpty() || text.size() > ServiceTagMaxLength)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

// Example: Black with remain 40 and capacity option 2 adds /KCMY:"00" /KTS:7000 /KTL:40. Any
// remain above 100 still sends /KTS: and /KTL:, but with empty values.
std::optional<OrderingParameters> BuildOrderingParameters(const OrderingInputs& inputs) {
    if (inputs.printerName.isEmpty())
        return std::nullopt;
    ParameterBuilder builder;
    builder.quoted(QStringLiteral("/LP:"), inputs.printerName);
    if (IsServiceTag(inputs.serviceTag))
        builder.quoted(QStringLiteral("/ST:"), inputs.serviceTag);
    builder.quoted(QStringLiteral("/DL:"), OrderingLanguageCode(inputs.displayLang));
    for (const OrderingColour& colour : orderingColours) {
        const auto index = static_cast<std::size_t>(colour.colour);
        const std::uint8_t remain = inputs.tonerRemain[index];
        builder.quoted(QString::fromLatin1(colour.colourSwitch), QString::fromLatin1(colour.colourValue));
        const bool known = remain <= 100;
        builder.plain(QString::fromLatin1(colour.yieldSwitch),
                      known ? QString::number(yieldFor(colour, inputs.capacityOptions[index])) : QString());
        builder.plain(QString::fromLatin1(colour.levelSwitch), known ? QString::number(remain) : QString());
    }
    return builder.take();
}

// The writer holds a reference to the registry, so it must not be called after that registry is
// gone.
MachineValueWriter RegistryMachineWriter(platform::Registry& localMachine) {
    return [&localMachine](const QString& keyPath, const QString& valueName, const QString& value) {
        return localMachine.WriteString(keyPath, valueName, value);
    };
}

// The entry point is captured by value. The writer reports success only when it returns 0.
MachineValueWriter ManagerMachineWriter(ManagerRegSetValue regSetValueHklm) {
    return [regSetValueHklm](const QString& keyPath, const QString& valueName, const QString& value) {
        constexpr std::uint32_t stringType = 1;
        const QByteArray key = tavo::toAnsi(keyPath);
        const QByteArray name = tavo::toAnsi(valueName);
        const QByteArray data = tavo::toAnsi(value);
        // QByteArray keeps a terminator after its data, which the length counts.
        return regSetValueHklm(key.constData(), name.constData(), stringType, data.constData(),
                               static_cast<std::uint32_t>(data.size() + 1)) == 0;
    };
}

bool StoreOrderingParameters(const OrderingInputs& inputs, const OrderingParameters& parameters,
                             const MachineValueWriter& writer) {
    // Without a valid tag there is no value name to write under, so nothing is stored, and the
    // call still reports success.
    if (!IsServiceTag(inputs.serviceTag))
        return true;
    return writer(QString::fromLatin1(ReorderServiceTagKey), inputs.serviceTag, parameters.commandLine);
}

// Standard input and output go to the null device so the child inherits none of the host's
// streams. The detached child keeps running after the local QProcess is destroyed at return.
OrderingLaunch StartOrderingProgram(const QString& program, const QStringList& arguments) {
    const QFileInfo info(program);
    if (!info.exists() || !info.isFile())
        return OrderingLaunch::ProgramMissing;
    if (!info.isExecutable())
        return OrderingLaunch::NotExecutable;
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached() ? OrderingLaunch::Started : OrderingLaunch::StartFailed;
}

} // namespace tavo::statuswindow
