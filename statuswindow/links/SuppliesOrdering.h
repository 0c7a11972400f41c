#pragma once

// Ordering supplies: the registered ordering program, the parameters it gets for the printer's toner state,
// and starting it. The program is started with an argument list, never through a shell.

#include "statuswindow/interpret/StatusItems.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavo::platform {
class Registry;
}

namespace tavo::statuswindow {

inline constexpr char ReorderKey[] = "SOFTWARE\\Tavo\\Reorder";
inline constexpr char ReorderServiceTagKey[] = "SOFTWARE\\Tavo\\Reorder\\ServiceTag";
inline constexpr qsizetype RegistryPathMaxBytes = 520; // UTF-16 with its terminator

// HKLM "SOFTWARE\Tavo\Reorder": EXE (the ordering program) and CommonDir (the telephone list's folder). Both
// must be present, fit and be absolute paths; otherwise there is no registration and ordering is disabled.
struct ReorderRegistration {
    QString program;
    QString commonDir;
};

std::optional<ReorderRegistration> ReadReorderRegistration(const platform::Registry& localMachine);

// The ordering program's code for a DisplayLang value; "99" for a value it does not know.
QString OrderingLanguageCode(std::uint32_t displayLang);

struct OrderingInputs {
    QString printerName;
    QString serviceTag;
    std::uint32_t displayLang = 0;
    ColourBytes tonerRemain{};     // TonerRemain, 0 Yellow .. 3 Black
    ColourBytes capacityOptions{}; // 2 or 4 per colour (see ComputeCapacityOptions)
};

struct OrderingParameters {
    // The parameters as one command line, as stored in the machine registry under the service tag.
    QString commandLine;
    // The same parameters as the program receives them: one argument per switch, quotes taken off as the
    // command line's parsing would.
    QStringList arguments;
};

// The service tag comes from the printer: it names a registry value and goes into the command line only when
// it is what a service tag is, letters and digits.
inline constexpr qsizetype ServiceTagMaxLength = 32;
bool IsServiceTag(const QString& text);

// Nothing without a printer name. A service tag that is not one is left out; quotes in a value are escaped.
std::optional<OrderingParameters> BuildOrderingParameters(const OrderingInputs& inputs);

inline const QStringList RecyclingArguments{QStringLiteral("/RECYCLE:ON")};

// Stores a value under HKLM; the status manager's RegSetValueHKLM when it offers one, else the registry
// itself.
using MachineValueWriter =
    std::function<bool(const QString& keyPath, const QString& valueName, const QString& value)>;
MachineValueWriter RegistryMachineWriter(platform::Registry& localMachine);
// Through the manager's entry point: ANSI strings, type 1, length with the terminator.
using ManagerRegSetValue = std::uint32_t (*)(const char*, const char*, std::uint32_t, const void*,
                                             std::uint32_t);
MachineValueWriter ManagerMachineWriter(ManagerRegSetValue regSetValueHklm);

// Writes the command line under the service tag; nothing (and true) without a valid service tag.
bool StoreOrderingParameters(const OrderingInputs& inputs, const OrderingParameters& parameters,
                             const MachineValueWriter& writer);

enum class OrderingLaunch { Started, ProgramMissing, NotExecutable, StartFailed };

// Starts the program detached, without waiting, with the arguments as they are.
OrderingLaunch StartOrderingProgram(const QString& program, const QStringList& arguments);

} // namespace tavo::statuswindow
