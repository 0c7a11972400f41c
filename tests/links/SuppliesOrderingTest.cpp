// Ordering supplies: the parameters per colour and option, where they are stored, and the program's start.
#include "statuswindow/links/SuppliesOrdering.h"

#include "platform/registry/Registry.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace tavo::statuswindow {
namespace {

// Every test starts from these inputs. tonerRemain is in the order Yellow, Magenta, Cyan, Black,
// the reverse of the order in which the switches come out.
OrderingInputs ExampleInputs() {
    OrderingInputs inputs;
    inputs.printerName = QStringLiteral("P1");
    inputs.serviceTag = QStringLiteral("ABC1234");
    inputs.displayLang = 1;
    inputs.tonerRemain = {0, 12, 45, 80}; // Yellow, Magenta, Cyan, Black
    return inputs;
}

// In this example displayLang 1 becomes /DL:"0", and the colours come out Black first. So
// /KCMY:"00" carries black's 80, "10" cyan's 45, "20" magenta's 12 and "30" yellow's 0.
// commandLine quotes the text values and leaves yields and levels bare; arguments holds the same
// switches unquoted, one per element.
TEST(OrderingParameters, TheDocumentedExample) {
    const auto parameters = BuildOrderingParameters(ExampleInputs());
    ASSERT_TRUE(parameters);
    EXPECT_EQ(
        parameters->commandLine,
        QStringLiteral("/LP:\"P1\" /ST:\"ABC1234\" /DL:\"0\" /KCMY:\"00\" /KTS:3000 /KTL:80 /KCMY2:\"10\" "
                       "/KTS2:3000 /KTL2:45 /KCMY3:\"20\" /KTS3:3000 /KTL3:12 /KCMY4:\"30\" /KTS4:3000 "
                       "/KTL4:0"));
    EXPECT_EQ(parameters->arguments,
              (QStringList{"/LP:P1", "/ST:ABC1234", "/DL:0", "/KCMY:00", "/KTS:3000", "/KTL:80", "/KCMY2:10",
                           "/KTS2:3000", "/KTL2:45", "/KCMY3:20", "/KTS3:3000", "/KTL3:12", "/KCMY4:30",
                           "/KTS4:3000", "/KTL4:0"}));
}

TEST(OrderingParameters, YieldPerColourAndOption) {
    struct Case {
        const char* what;
        ColourBytes options; // Yellow, Magenta, Cyan, Black
        ColourBytes remain;
        QStringList yieldAndLevel; // Black, Cyan, Magenta, Yellow
    };
    // Option 2 raises the yield to 7000 for black and 5000 for the colours, option 4 raises it to
    // 11000 and 9000, and 6 falls back to 3000. A level above 100 blanks both the yield and the
    // level of its colour, whatever the option. In the last case only cyan, at exactly 100, keeps
    // values.
    const Case cases[] = {
        {"no options",
         {0, 0, 0, 0},
         {1, 2, 3, 4},
         {"/KTS:3000", "/KTL:4", "/KTS2:3000", "/KTL2:3", "/KTS3:3000", "/KTL3:2", "/KTS4:3000", "/KTL4:1"}},
        {"option 2 everywhere",
         {2, 2, 2, 2},
         {100, 100, 100, 100},
         {"/KTS:7000", "/KTL:100", "/KTS2:5000", "/KTL2:100", "/KTS3:5000", "/KTL3:100", "/KTS4:5000",
          "/KTL4:100"}},
        {"option 4 everywhere",
         {4, 4, 4, 4},
         {0, 0, 0, 0},
         {"/KTS:11000", "/KTL:0", "/KTS2:9000", "/KTL2:0", "/KTS3:9000", "/KTL3:0", "/KTS4:9000", "/KTL4:0"}},
        {"both options count as neither",
         {6, 6, 6, 6},
         {5, 5, 5, 5},
         {"/KTS:3000", "/KTL:5", "/KTS2:3000", "/KTL2:5", "/KTS3:3000", "/KTL3:5", "/KTS4:3000", "/KTL4:5"}},
        {"levels above 100 are unknown",
         {4, 2, 0, 4},
         {101, 255, 100, 200},
         {"/KTS:", "/KTL:", "/KTS2:3000", "/KTL2:100", "/KTS3:", "/KTL3:", "/KTS4:", "/KTL4:"}},
    };
    for (const Case& c : cases) {
        OrderingInputs inputs = ExampleInputs();
        inputs.capacityOptions = c.options;
        inputs.tonerRemain = c.remain;
        const auto parameters = BuildOrderingParameters(inputs);
        ASSERT_TRUE(parameters) << c.what;
        QStringList yieldAndLevel;
        // Only the yield and level switches are kept, in their emitted order, so each case
        // compares just those eight.
        for (const QString& argument : parameters->arguments)
            if (argument.startsWith("/KTS") || argument.startsWith("/KTL"))
                yieldAndLevel.append(argument);
        EXPECT_EQ(yieldAndLevel, c.yieldAndLevel) << c.what;
    }
}

TEST(OrderingParameters, LanguageCodes) {
    // The mapping does not run in order: 7 gives "7", 8 gives "9" and 9 gives "6". The inputs 13,
    // 0 and values beyond the table all give "99".
    const std::pair<std::uint32_t, const char*> codes[] = {
        {1, "0"}, {2, "1"},   {3, "2"},   {4, "3"},  {5, "4"},   {6, "5"},   {7, "7"},  {8, "9"},
        {9, "6"}, {10, "20"}, {11, "21"}, {12, "8"}, {13, "99"}, {14, "11"}, {0, "99"}, {0xFFFFFFFF, "99"}};
    for (const auto& [lang, code] : codes)
        EXPECT_EQ(OrderingLanguageCode(lang), QString::fromLatin1(code)) << lang;
}

TEST(OrderingParameters, ServiceTagDecidesWhatIsStored) {
    struct Write {
        QString key, name, value;
    };
    std::vector<Write> writes;
    // The writer records each call and reports success, so the test sees exactly what
    // StoreOrderingParameters hands to storage.
    const MachineValueWriter record = [&writes](const QString& k, const QString& n, const QString& v) {
        writes.push_back({k, n, v});
        return true;
    };

    OrderingInputs inputs = ExampleInputs();
    const auto withTag = BuildOrderingParameters(inputs);
    ASSERT_TRUE(withTag && StoreOrderingParameters(inputs, *withTag, record));
    // With a tag there is one write: to the fixed Reorder key, under a value named by the tag
    // itself, holding the quoted command line rather than the argument list.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].key, "SOFTWARE\\Tavo\\Reorder\\ServiceTag");
    EXPECT_EQ(writes[0].name, "ABC1234");
    EXPECT_EQ(writes[0].value, withTag->commandLine);

    inputs.serviceTag.clear();
    const auto withoutTag = BuildOrderingParameters(inputs);
    ASSERT_TRUE(withoutTag);
    EXPECT_FALSE(withoutTag->commandLine.contains("/ST:"));
    EXPECT_FALSE(withoutTag->arguments.join(' ').contains("/ST:"));
    // StoreOrderingParameters still reports success without a tag, while the write count stays at
    // the one from before.
    EXPECT_TRUE(StoreOrderingParameters(inputs, *withoutTag, record));
    EXPECT_EQ(writes.size(), 1u) << "nothing written without a service tag";

    inputs.printerName.clear();
    // The printer name, unlike the tag, is required: an empty one gives no parameters at all.
    EXPECT_FALSE(BuildOrderingParameters(inputs));
}

struct ManagerCall {
    std::string key, name;
    std::uint32_t type = 0;
    std::string data;
    std::uint32_t length = 0;
};
// This is global because FakeRegSetValue is passed as a plain function pointer and cannot capture.
ManagerCall lastManagerCall;

std::uint32_t FakeRegSetValue(const char* key, const char* name, std::uint32_t type, const void* data,
                              std::uint32_t length) {
    // Exactly length bytes are copied, so an embedded terminator stays in data. Returning 0 lets
    // the writer report success.
    lastManagerCall = {key, name, type, std::string(static_cast<const char*>(data), length), length};
    return 0;
}

TEST(OrderingParameters, StoredThroughTheManagerAsAnsiWithItsTerminator) {
    const MachineValueWriter writer = ManagerMachineWriter(&FakeRegSetValue);
    ASSERT_TRUE(writer("SOFTWARE\\Tavo\\Reorder\\ServiceTag", "ABC1234", "/LP:\"P1\""));
    EXPECT_EQ(lastManagerCall.key, "SOFTWARE\\Tavo\\Reorder\\ServiceTag");
    EXPECT_EQ(lastManagerCall.name, "ABC1234");
    EXPECT_EQ(lastManagerCall.type, 1u);
    // The value /LP:"P1" is 8 characters, so length 9 means the writer sends the text as single
    // bytes plus one terminating zero, under type 1.
    EXPECT_EQ(lastManagerCall.length, 9u);
    EXPECT_EQ(lastManagerCall.data, std::string("/LP:\"P1\"\0", 9));
}

TEST(ReorderRegistration, BothValuesMustBePresentAndFit) {
    QTemporaryDir dir;
    // The Registry is backed by an ini file in the temporary folder, so each test starts with an
    // empty LocalMachine hive.
    platform::Registry hklm(platform::RegistryHive::LocalMachine, dir.filePath("HKLM.ini"));
    EXPECT_FALSE(ReadReorderRegistration(hklm));
    ASSERT_TRUE(hklm.WriteString(ReorderKey, "EXE", "/opt/tavo/order supplies"));
    EXPECT_FALSE(ReadReorderRegistration(hklm)) << "CommonDir missing";
    // A CommonDir of 259 characters plus its terminator is 260 two-byte units, or 520 bytes, and
    // is accepted. One more character makes 522 bytes and is refused.
    ASSERT_TRUE(hklm.WriteString(ReorderKey, "CommonDir", "/" + QString(258, 'd')));
    const auto found = ReadReorderRegistration(hklm);
    ASSERT_TRUE(found);
    // The program path comes back as written, with its space included.
    EXPECT_EQ(found->program, "/opt/tavo/order supplies");
    ASSERT_TRUE(hklm.WriteString(ReorderKey, "CommonDir", "/" + QString(259, 'd')));
    EXPECT_FALSE(ReadReorderRegistration(hklm)) << "520 bytes with the terminator at most";
}

// A relative path would be found from wherever the host runs.
TEST(ReorderRegistration, RelativePathsAreNotARegistration) {
    QTemporaryDir dir;
    platform::Registry hklm(platform::RegistryHive::LocalMachine, dir.filePath("HKLM.ini"));
    // Each case makes one of the two values relative, including a bare name and "./common". Both
    // values are rewritten every time, so no case inherits the previous one.
    const std::pair<const char*, const char*> cases[] = {
        {"order", "/opt/tavo/common"},
        {"bin/order", "/opt/tavo/common"},
        {"/opt/tavo/order", "common"},
        {"/opt/tavo/order", "./common"},
    };
    for (const auto& [program, common] : cases) {
        ASSERT_TRUE(hklm.WriteString(ReorderKey, "EXE", program));
        ASSERT_TRUE(hklm.WriteString(ReorderKey, "CommonDir", common));
        EXPECT_FALSE(ReadReorderRegistration(hklm)) << program << " " << common;
    }
}

// The service tag comes from the printer's unauthenticated reply; it names a registry value and goes into the
// command line.
TEST(OrderingParameters, OnlyAServiceTagThatIsOneIsUsed) {
    // Tags of up to 32 characters pass and 33 fail. A space, backslash, quote, semicolon or ä
    // makes the tag invalid.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("ABC1234"), true},   {QString(32, u'Z'), true},
        {QString(33, u'Z'), false},          {QStringLiteral("AB C"), false},
        {QStringLiteral("AB\\C"), false},    {QStringLiteral("x\" /LP:\"evil"), false},
        {QStringLiteral("t\u00e4g"), false}, {QStringLiteral("tag;"), false},
    };
    for (const auto& [tag, valid] : cases) {
        EXPECT_EQ(IsServiceTag(tag), valid) << tag.toStdString();
        OrderingInputs inputs = ExampleInputs();
        inputs.serviceTag = tag;
        const auto parameters = BuildOrderingParameters(inputs);
        // An invalid tag does not stop the build: the parameters come back without /ST and nothing
        // is stored.
        ASSERT_TRUE(parameters);
        EXPECT_EQ(parameters->commandLine.contains("/ST:"), valid) << tag.toStdString();
        EXPECT_EQ(parameters->arguments.contains("/ST:" + tag), valid) << tag.toStdString();
        int writes = 0;
        // The writer returns the new count, which converts to true, so every call reports success.
        EXPECT_TRUE(StoreOrderingParameters(inputs, *parameters, [&writes](auto&&...) { return ++writes; }));
        EXPECT_EQ(writes, valid ? 1 : 0) << tag.toStdString();
    }
}

// The stored line is read back by the program's command-line parsing: a quote in a printer's name must not
// end its value and start a switch of its own.
TEST(OrderingParameters, QuotesInAValueAreEscaped) {
    // Each quote gets a backslash in front. A run of backslashes is left alone unless a quote or
    // the closing quote follows it, in which case it is doubled. So the name starting with two
    // backslashes passes unchanged, while a trailing backslash becomes two.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Office"), QStringLiteral("/LP:\"Office\"")},
        {QStringLiteral("A \"B\" /ST:\"X"), QStringLiteral("/LP:\"A \\\"B\\\" /ST:\\\"X\"")},
        {QStringLiteral("\\\\srv\\q"), QStringLiteral("/LP:\"\\\\srv\\q\"")},
        {QStringLiteral("ends\\"), QStringLiteral("/LP:\"ends\\\\\"")},
        {QStringLiteral("a\\\"b"), QStringLiteral("/LP:\"a\\\\\\\"b\"")},
    };
    for (const auto& [name, expected] : cases) {
        OrderingInputs inputs = ExampleInputs();
        inputs.printerName = name;
        const auto parameters = BuildOrderingParameters(inputs);
        ASSERT_TRUE(parameters);
        EXPECT_TRUE(parameters->commandLine.startsWith(expected + " /ST:"))
            << parameters->commandLine.toStdString();
        EXPECT_EQ(parameters->arguments.value(0), "/LP:" + name) << "the program's own argument is unchanged";
    }
}

QString StandIn() {
    // The program is found beside the test binaries through TAVO_BIN_DIR. It writes the arguments
    // it got to the file named by TAVO_ORDERING_RECORD, which the tests then read back.
    return qEnvironmentVariable("TAVO_BIN_DIR") + "/ordering-standin";
}

// Waits for the stand-in's record; it is written whole and renamed into place.
QStringList WaitForRecord(const QString& file) {
    // The loop polls every 20 ms for up to 30 seconds. On timeout, the one-element marker list
    // makes the comparison fail with a readable reason.
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(file) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile record(file);
    if (!record.open(QIODevice::ReadOnly))
        return {"<no record within 30 s>"};
    QStringList arguments;
    for (const QJsonValue& value : QJsonDocument::fromJson(record.readAll()).array())
        arguments.append(value.toString());
    return arguments;
}

TEST(OrderingProgram, GetsTheArgumentsExactlyWithoutAShell) {
    QTemporaryDir dir;
    const QString recordFile = dir.filePath("args.json");
    // The started program inherits this variable and learns from it where to write its record.
    qputenv("TAVO_ORDERING_RECORD", recordFile.toLocal8Bit());
    OrderingInputs inputs = ExampleInputs();
    // The name carries quotes, a semicolon, $(...), backticks, & and | and backslashes. The record
    // matching arguments exactly, with no pwned file appearing, shows that each argument arrived
    // as literal text with no shell in between.
    inputs.printerName =
        QStringLiteral("Office \"2nd\" floor; $(touch %1/pwned) `id` & | \\\\srv\\p").arg(dir.path());
    const auto parameters = BuildOrderingParameters(inputs);
    ASSERT_TRUE(parameters);
    ASSERT_EQ(StartOrderingProgram(StandIn(), parameters->arguments), OrderingLaunch::Started);
    EXPECT_EQ(WaitForRecord(recordFile), parameters->arguments);
    EXPECT_EQ(parameters->arguments[0], "/LP:" + inputs.printerName);
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));

    // The first record is removed so that WaitForRecord waits for the second launch rather than
    // reading the old file.
    QFile::remove(recordFile);
    ASSERT_EQ(StartOrderingProgram(StandIn(), RecyclingArguments), OrderingLaunch::Started);
    EXPECT_EQ(WaitForRecord(recordFile), QStringList{"/RECYCLE:ON"});
    qunsetenv("TAVO_ORDERING_RECORD");
}

TEST(OrderingProgram, MissingOrNotExecutable) {
    QTemporaryDir dir;
    // A missing path and a folder both give ProgramMissing.
    EXPECT_EQ(StartOrderingProgram(dir.filePath("missing program"), {}), OrderingLaunch::ProgramMissing);
    EXPECT_EQ(StartOrderingProgram(dir.path(), {}), OrderingLaunch::ProgramMissing) << "a folder";
    QFile plain(dir.filePath("order.sh"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("#!/bin/sh\ntouch ran\n");
    plain.close();
    // The script is written with QFile's default permissions, which lack the execute bit, so it
    // exists but gives NotExecutable.
    EXPECT_EQ(StartOrderingProgram(plain.fileName(), {}), OrderingLaunch::NotExecutable);
}

} // namespace
} // namespace tavo::statuswindow
