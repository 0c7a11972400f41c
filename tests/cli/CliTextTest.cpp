// The command line of toolbox-cli: arguments and the escapes of its text in and out.
#include "toolbox/cli/CEscapes.h"
#include "toolbox/cli/CliArguments.h"
#include "toolbox/comm/worker/CommFlags.h"

#include <gtest/gtest.h>

namespace tavo::toolbox::cli {
namespace {

TEST(CEscapesTest, UnescapesTheCEscapes) {
    EXPECT_EQ(Unescape(QStringLiteral(R"(@PJL INFO IWADEVICE\r\n)")),
              QStringLiteral("@PJL INFO IWADEVICE\r\n"));
    EXPECT_EQ(Unescape(QStringLiteral(R"(a\tb\\c\x1b\x0C\x7f)")), QString::fromLatin1("a\tb\\c\x1b\x0c\x7f"));
    for (const char* bad : {R"(\)", R"(\q)", R"(\x1)", R"(\xg0)", R"(ab\x)", R"(\0)"})
        EXPECT_EQ(Unescape(QString::fromLatin1(bad)), std::nullopt) << bad;
}

// Escape leaves no character below 0x20 and no 0x7F, so any text stays on one output line, and
// Unescape gives the text back. Characters above 0x7F, as in Grüße, only need to round-trip.
// Escape writes hex in upper case.
TEST(CEscapesTest, EscapedTextStaysOnOneLineAndRoundTrips) {
    const QString texts[] = {
        QString::fromLatin1("ON"),
        QString::fromLatin1("A=1\r\nB=2\t\\x"),
        QString::fromLatin1("\x1b%-12345X\x0c\x01\x7f"),
        QStringLiteral("Gr\u00fc\u00dfe"),
    };
    for (const QString& text : texts) {
        const QString escaped = Escape(text);
        for (const QChar c : escaped)
            EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() != 0x7F) << escaped.toStdString();
        EXPECT_EQ(Unescape(escaped), text) << escaped.toStdString();
    }
    EXPECT_EQ(Escape(QString::fromLatin1("a\x1b")), QStringLiteral(R"(a\x1B)"));
}

std::variant<CliOptions, UsageError> Parse(std::initializer_list<const char*> words) {
    QStringList arguments;
    for (const char* word : words)
        arguments.append(QString::fromUtf8(word));
    return ParseArguments(arguments);
}

// An IP address target gives type 2 and USB001 gives type 1, and an explicit --type 2 overrides
// the guess. --command is unescaped and --flags is read as hex. Options may come before or after
// the command word. send-file keeps its path in command. Without --flags, exchange sends and reads
// a reply. --help needs no target.
TEST(CliArgumentsTest, ReadsEachCommand) {
    const auto exchange = Parse({"--target", "127.0.0.1", "exchange", "--command", R"(@PJL X\r\n)", "--flags",
                                 "0x85", "--status-option", "8", "--second", "S", "--delay", "10"});
    const auto& e = std::get<CliOptions>(exchange);
    EXPECT_EQ(e.action, Action::Exchange);
    EXPECT_EQ(e.connectionType, 2);
    EXPECT_EQ(e.command, QStringLiteral("@PJL X\r\n"));
    EXPECT_EQ(e.flags, 0x85u);
    EXPECT_EQ(e.statusOption, 8u);
    EXPECT_EQ(e.secondCommand, QStringLiteral("S"));
    EXPECT_EQ(e.delayMs, 10);

    const auto file = std::get<CliOptions>(Parse({"send-file", "/tmp/pitch_%s.PRN", "--target", "USB001"}));
    EXPECT_EQ(file.action, Action::SendFile);
    EXPECT_EQ(file.connectionType, 1);
    EXPECT_EQ(file.command, QStringLiteral("/tmp/pitch_%s.PRN"));
    EXPECT_EQ(file.flags, CommFlag::SendFile);

    const auto typed = std::get<CliOptions>(Parse({"--target", "USB001", "--type", "2", "model"}));
    EXPECT_EQ(typed.connectionType, 2);
    const auto defaults = std::get<CliOptions>(Parse({"--target", "h", "exchange", "--command", "x"}));
    EXPECT_EQ(defaults.flags, CommFlag::SendCommand | CommFlag::ReadReply);
    EXPECT_EQ(std::get<CliOptions>(Parse({"--help"})).action, Action::Help);

    const auto import = std::get<CliOptions>(
        Parse({"--targets", "f", "settings", "import", "doc.json", "--restart", "--same-address"}));
    EXPECT_EQ(import.action, Action::SettingsImport);
    EXPECT_EQ(import.settingsFile, QStringLiteral("doc.json"));
    EXPECT_TRUE(import.restart);
    EXPECT_TRUE(import.sameAddress);
    EXPECT_FALSE(import.dryRun);
}

// Each command line must be refused: no target, no command or an unknown one, a missing, malformed
// or out-of-range value, an extra word, or an option the command does not take. The failure
// message shows only the word count, the one thing that tells these cases apart.
TEST(CliArgumentsTest, RefusesUnusableCommandLines) {
    const std::initializer_list<const char*> bad[] = {
        {},
        {"exchange", "--command", "x"},
        {"--target", "h"},
        {"--target", "h", "print"},
        {"--target", "h", "exchange"},
        {"--target", "h", "exchange", "--command", R"(\q)"},
        {"--target", "h", "exchange", "--command"},
        {"--target", "h", "exchange", "--command", "x", "--flags", "many"},
        {"--target", "h", "exchange", "--command", "x", "--delay", "-1"},
        {"--target", "h", "exchange", "--command", "x", "extra"},
        {"--target", "h", "--type", "3", "model"},
        {"--target", "h", "send-file"},
        {"--target", "h", "send-file", "a", "b"},
        {"--target", "h", "model", "--command", "x"},
        {"--target", "h", "status", "--password", "1234"},
        {"--target", "h", "settings", "export", "--same-address"},
    };
    for (const auto& words : bad)
        EXPECT_TRUE(std::holds_alternative<UsageError>(Parse(words))) << words.size();
}

} // namespace
} // namespace tavo::toolbox::cli
