/*
 * Tests the INI-file registry: typed values, lookup rules, deletion, where the files go, and
 * writes from several threads. Each test gets a new temporary folder, and the fixture's Hive
 * always opens HKLM.ini in it. Separate Registry objects in one test therefore share data only
 * through that file. WriteFile lets a test write the file by hand before the first Registry reads
 * it. Reads return a status along with the value, and the tests check the status as well as the
 * value.
 */
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using tavo::platform::Registry;
using tavo::platform::RegistryHive;
using tavo::platform::RegistryStatus;

namespace {

// A key path with spaces and several levels; the hand-written file test shows that spaces are
// stored as %20 in section names.
const QString PrinterKey =
    QStringLiteral(R"(SOFTWARE\Tavo\Status Monitor\Printers\Tavo P7315ex Color Laser PCL6)");
const QString MonitorKey = QStringLiteral(R"(SOFTWARE\Tavo\Status Monitor)");

// The fixture's QTemporaryDir is removed with the fixture, so each test starts with no registry
// file and sees no other test's values.
class RegistryTest : public ::testing::Test {
protected:
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    // Each call builds a new Registry over the same file, so a value written through one object
    // can be read back through another, as the hive and concurrency tests do.
    Registry Hive() const { return Registry(RegistryHive::LocalMachine, FilePath("HKLM.ini")); }
    // ASSERT_TRUE inside a void helper returns only from the helper, so a failed open lets the
    // test go on without its written file.
    void WriteFile(const QByteArray& text) const {
        QFile file(FilePath("HKLM.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir_;
};

TEST_F(RegistryTest, ValuesRoundTripWithTheirTypes) {
    Registry registry = Hive();
    // The two ends of the 32-bit range and the largest signed value check that a dword round-trips
    // unchanged across its whole range.
    const QList<quint32> dwords = {0, 1036, 0x7fffffff, 0xffffffff};
    for (const quint32 value : dwords) {
        ASSERT_TRUE(registry.WriteDword(PrinterKey, "LangID", value));
        const auto read = registry.ReadDword(PrinterKey, "LangID");
        EXPECT_EQ(read.status, RegistryStatus::Ok);
        EXPECT_EQ(read.value, value);
    }
    // Each string looks like something the file format could read as syntax: empty text,
    // backslashes, a leading @, commas, a dword: prefix, a line break, edge spaces and non-ASCII
    // text; each must come back unchanged.
    const QStringList strings = {"",
                                 "C:\\Program Files\\Tavo\\Help",
                                 "@starts with at",
                                 "a, b, c",
                                 "dword:00000001",
                                 "two\nlines",
                                 "  padded  ",
                                 QString::fromUtf8("Ærø ü ß")};
    for (const QString& value : strings) {
        ASSERT_TRUE(registry.WriteString(MonitorKey, "Guide Path", value));
        const auto read = registry.ReadString(MonitorKey, "Guide Path");
        EXPECT_EQ(read.status, RegistryStatus::Ok) << value.toStdString();
        EXPECT_EQ(read.value, value);
    }
    // An empty array, bytes including 0x00 and 0xff, and a 300-byte value test the ends of the hex
    // encoding and a long value.
    const QList<QByteArray> binaries = {QByteArray(), QByteArray("\x00\x01\xff", 3), QByteArray(300, '\x7f')};
    for (const QByteArray& value : binaries) {
        ASSERT_TRUE(registry.WriteBinary(MonitorKey, "Window Placement", value));
        const auto read = registry.ReadBinary(MonitorKey, "Window Placement");
        EXPECT_EQ(read.status, RegistryStatus::Ok);
        EXPECT_EQ(read.value, value);
    }
}

TEST_F(RegistryTest, ReadsReportMissingAndWrongTypes) {
    Registry registry = Hive();
    EXPECT_EQ(registry.ReadDword(MonitorKey, "LangID").status, RegistryStatus::NotFound); // no file yet
    ASSERT_TRUE(registry.WriteDword(MonitorKey, "LangID", 1033));
    ASSERT_TRUE(registry.WriteString(MonitorKey, "Name", "x"));

    struct Case {
        const char* what;
        RegistryStatus status;
    };
    // All statuses are collected first and compared against the parallel expected array, so a
    // failure names its case through what and the other cases are still checked.
    const Case cases[] = {
        {"dword of a missing value", registry.ReadDword(MonitorKey, "Missing").status},
        {"dword under a missing key", registry.ReadDword(PrinterKey, "LangID").status},
        {"dword of a string", registry.ReadDword(MonitorKey, "Name").status},
        {"string of a dword", registry.ReadString(MonitorKey, "LangID").status},
        {"binary of a dword", registry.ReadBinary(MonitorKey, "LangID").status},
        {"forward slash in a path", registry.ReadDword("SOFTWARE/Tavo/Status Monitor", "LangID").status},
        {"empty value name", registry.ReadDword(MonitorKey, "").status},
    };
    // A type mismatch gives WrongType rather than NotFound, so a caller can tell a value of
    // another type from an absent one; a path with forward slashes does not match the stored key
    // and gives NotFound.
    const RegistryStatus expected[] = {RegistryStatus::NotFound,  RegistryStatus::NotFound,
                                       RegistryStatus::WrongType, RegistryStatus::WrongType,
                                       RegistryStatus::WrongType, RegistryStatus::NotFound,
                                       RegistryStatus::NotFound};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].status, expected[i]) << cases[i].what;
    }
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreCaseAndKeepTheirSpelling) {
    Registry registry = Hive();
    ASSERT_TRUE(registry.WriteDword(PrinterKey, "LangID", 1036));
    // Case does not matter, and a leading or trailing backslash on the path is ignored.
    EXPECT_EQ(registry.ReadDword(PrinterKey.toLower(), "langid").value, 1036u);
    EXPECT_EQ(registry.ReadDword("\\" + PrinterKey.toUpper() + "\\", "LANGID").value, 1036u);

    // Writing through another spelling changes the existing value instead of adding a second one.
    ASSERT_TRUE(registry.WriteDword(PrinterKey.toLower(), "langID", 1031));
    EXPECT_EQ(registry.ReadDword(PrinterKey, "LangID").value, 1031u);
    // Listing returns the spelling from the first write, not the lowercase spelling used by the
    // later write.
    EXPECT_EQ(registry.SubKeys(R"(SOFTWARE\Tavo\Status Monitor\Printers)"),
              QStringList{"Tavo P7315ex Color Laser PCL6"});
    EXPECT_EQ(registry.ValueNames(PrinterKey), QStringList{"LangID"});
}

TEST_F(RegistryTest, ReadsHandWrittenFilesInTheDocumentedForm) {
    // As this file expects: sections escape spaces as %20, a value without a prefix is a string,
    // dword: takes exactly eight hex digits, hex: takes whole bytes, and an unquoted comma list is
    // not read as a string.
    WriteFile("[SOFTWARE\\Tavo\\Status%20Monitor]\n"
              "LangID=dword:0000040c\n"
              "Plain=no prefix is a string\n"
              "Quoted=\"a, b\"\n"
              "Bytes=hex:00ff10\n"
              "BadDword=dword:12345678z\n"
              "LongDword=dword:123456789\n"
              "OddBytes=hex:abc\n"
              "List=a, b\n"
              "\n"
              "[SOFTWARE\\Tavo\\Status%20Monitor\\Printers\\Tavo%20P7315ex%20Color%20Laser%20PCL6]\n"
              "LangID=dword:00000407\n");
    Registry registry = Hive();
    EXPECT_EQ(registry.ReadDword(MonitorKey, "LangID").value, 0x40cu);
    EXPECT_EQ(registry.ReadDword(PrinterKey, "LangID").value, 0x407u);
    EXPECT_EQ(registry.ReadString(MonitorKey, "Plain").value, "no prefix is a string");
    EXPECT_EQ(registry.ReadString(MonitorKey, "Quoted").value, "a, b");
    EXPECT_EQ(registry.ReadBinary(MonitorKey, "Bytes").value, QByteArray("\x00\xff\x10", 3));
    // dword:12345678z has a non-hex digit and dword:123456789 has nine digits; both must give
    // WrongType rather than some truncated number.
    for (const char* malformed : {"BadDword", "LongDword"}) {
        EXPECT_EQ(registry.ReadDword(MonitorKey, malformed).status, RegistryStatus::WrongType) << malformed;
    }
    // abc has an odd number of digits, so it cannot be split into whole bytes.
    EXPECT_EQ(registry.ReadBinary(MonitorKey, "OddBytes").status, RegistryStatus::WrongType);
    // The unquoted list gives WrongType, while the quoted form in Quoted reads as the plain text
    // a, b.
    EXPECT_EQ(registry.ReadString(MonitorKey, "List").status, RegistryStatus::WrongType);
}

TEST_F(RegistryTest, DeletesValuesAndKeys) {
    Registry registry = Hive();
    ASSERT_TRUE(registry.WriteDword(PrinterKey, "LangID", 1));
    ASSERT_TRUE(registry.WriteDword(PrinterKey, "Other", 2));
    ASSERT_TRUE(registry.WriteDword(MonitorKey, "LangID", 3));

    // Deleting through another spelling removes the stored value and leaves its sibling Other in
    // place.
    EXPECT_TRUE(registry.DeleteValue(PrinterKey.toLower(), "langid"));
    EXPECT_EQ(registry.ReadDword(PrinterKey, "LangID").status, RegistryStatus::NotFound);
    EXPECT_EQ(registry.ReadDword(PrinterKey, "Other").value, 2u);
    // Deleting a value that was never there still reports success.
    EXPECT_TRUE(registry.DeleteValue(PrinterKey, "never there"));

    // Deleting a key also removes its subkeys, but leaves its parent and the parent's values.
    EXPECT_TRUE(registry.DeleteKey(R"(SOFTWARE\Tavo\Status Monitor\Printers)"));
    EXPECT_FALSE(registry.KeyExists(PrinterKey));
    EXPECT_TRUE(registry.KeyExists(MonitorKey));
    EXPECT_EQ(registry.ReadDword(MonitorKey, "LangID").value, 3u);
    // An empty key path is refused with false.
    EXPECT_FALSE(registry.DeleteKey(""));
}

TEST_F(RegistryTest, OneVariableMovesBothHives) {
    // The old value is saved so it can be put back at the end; if the variable was unset, qgetenv
    // gives a null array and the variable stays unset.
    const QByteArray before = qgetenv("TAVO_REGISTRY_ROOT");
    qputenv("TAVO_REGISTRY_ROOT", dir_.path().toUtf8());
    // Without a file name, the constructor takes the file from the variable: the folder plus
    // HKLM.ini or HKCU.ini, depending on the hive.
    Registry machine(RegistryHive::LocalMachine);
    Registry user(RegistryHive::CurrentUser);
    EXPECT_EQ(machine.FileName(), FilePath("HKLM.ini"));
    EXPECT_EQ(user.FileName(), FilePath("HKCU.ini"));
    ASSERT_TRUE(machine.WriteDword(MonitorKey, "LangID", 1053));
    ASSERT_TRUE(user.WriteDword(MonitorKey, "LangID", 1044));
    // Reading back through Registry objects built with explicit file names shows that the two
    // hives wrote to separate files.
    EXPECT_EQ(Hive().ReadDword(MonitorKey, "LangID").value, 1053u);
    EXPECT_EQ(Registry(RegistryHive::CurrentUser, FilePath("HKCU.ini")).ReadDword(MonitorKey, "LangID").value,
              1044u);
    qunsetenv("TAVO_REGISTRY_ROOT");
    // With the variable unset, the machine hive has a fixed path, while the user hive is checked
    // only by the end of its path.
    EXPECT_EQ(Registry::DefaultFileName(RegistryHive::LocalMachine), "/etc/tavo/HKLM.ini");
    EXPECT_TRUE(Registry::DefaultFileName(RegistryHive::CurrentUser).endsWith("/tavo/HKCU.ini"));
    if (!before.isNull()) {
        qputenv("TAVO_REGISTRY_ROOT", before);
    }
}

TEST_F(RegistryTest, WritingAnUnreachableFileFails) {
    // A plain file with this name makes the folder path below it impossible to create, so the
    // write has to fail.
    QFile blocker(FilePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry registry(RegistryHive::LocalMachine, FilePath("not-a-folder/HKLM.ini"));
    EXPECT_FALSE(registry.WriteDword(MonitorKey, "LangID", 1));
    // The failed write left no file behind, so the read finds nothing.
    EXPECT_EQ(registry.ReadDword(MonitorKey, "LangID").status, RegistryStatus::NotFound);
}

// Each thread writes through its own Registry to the shared file, under its own key; a missing
// value afterwards means one write was based on stale file contents and replaced another thread's
// values.
TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
    constexpr int Threads = 4;
    constexpr int ValuesPerThread = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        writers.emplace_back([this, t] {
            Registry registry = Hive();
            for (int i = 0; i < ValuesPerThread; ++i) {
                // The result is not checked here; the reads after the joins show whether every
                // write landed.
                registry.WriteDword(QStringLiteral("SOFTWARE\\Writer %1").arg(t),
                                    QStringLiteral("Value %1").arg(i), quint32(t * 1000 + i));
            }
        });
    }
    // All writers are joined before reading, so the check sees the final file.
    for (std::thread& writer : writers) {
        writer.join();
    }
    const Registry registry = Hive();
    for (int t = 0; t < Threads; ++t) {
        for (int i = 0; i < ValuesPerThread; ++i) {
            const auto read = registry.ReadDword(QStringLiteral("SOFTWARE\\Writer %1").arg(t),
                                                 QStringLiteral("Value %1").arg(i));
            ASSERT_TRUE(read.ok()) << t << " " << i;
            // t * 1000 + i makes every value distinct; for example, thread 2, value 7 stores 2007.
            EXPECT_EQ(read.value, quint32(t * 1000 + i));
        }
    }
}

} // namespace
