// toolbox-cli's fleet pieces without printers: the targets file, the bounded run and its stops, the status
// word and the exposition format.
#include "toolbox/cli/FleetRunner.h"
#include "toolbox/cli/PrometheusText.h"
#include "toolbox/cli/TargetList.h"

#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace tavo::toolbox::cli {
namespace {

// Fails the calling test non-fatally when ParseTargets returns an error. std::get then throws
// std::bad_variant_access, which gtest reports as a failure, so callers can use the list directly.
QList<FleetTarget> Parse(const QByteArray& text) {
    auto parsed = ParseTargets(text);
    EXPECT_TRUE(std::holds_alternative<QList<FleetTarget>>(parsed));
    return std::get<QList<FleetTarget>>(parsed);
}

TEST(TargetListTest, CommentsBlanksDuplicatesAndBadLines) {
    const QList<FleetTarget> targets = Parse("# office printers\n"
                                             "\n"
                                             "  10.0.0.5  \n"
                                             "printer-2.example  # second floor\r\n"
                                             "usb001\n"
                                             "10.0.0.5\n"
                                             "PRINTER-2.example\n"
                                             "USB001\n"
                                             "two words\n"
                                             "[fe80::1%eth0]\n"
                                             "\t\n");
    ASSERT_EQ(targets.size(), 5);
    EXPECT_EQ(targets[0].target, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(targets[0].line, 3);
    // A network name gets connection type 2. The USB port name at index 2 gets type 1.
    EXPECT_EQ(targets[0].connectionType, 2);
    EXPECT_EQ(targets[1].target, QStringLiteral("printer-2.example"));
    EXPECT_EQ(targets[2].target, QStringLiteral("USB001"));
    EXPECT_EQ(targets[2].connectionType, 1);
    EXPECT_EQ(targets[3].line, 9);
    EXPECT_FALSE(targets[3].problem.isEmpty());
    EXPECT_EQ(targets[4].target, QStringLiteral("[fe80::1%eth0]"));
    EXPECT_TRUE(targets[4].problem.isEmpty());
}

// Every i from 0 to 9999 gives a distinct address, because i / 250 runs 0..39 and i % 250 runs
// 0..249, so 40 × 250 = 10000. Doubling the text gives 20000 lines, and duplicate removal brings
// them back to 10000.
TEST(TargetListTest, TenThousandLinesAndTheLimits) {
    QByteArray text;
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("10.%1.%2.1\n").arg(i / 250).arg(i % 250).toLatin1();
    text += text; // every one twice
    const QList<FleetTarget> targets = Parse(text);
    EXPECT_EQ(targets.size(), 10000);

    QByteArray tooMany;
    // Builds MaxTargets + 1 distinct names, h0 to hMaxTargets, one more than the limit, so the
    // whole parse is refused.
    for (int i = 0; i <= MaxTargets; ++i)
        tooMany += "h" + QByteArray::number(i) + '\n';
    EXPECT_TRUE(std::holds_alternative<TargetListError>(ParseTargets(tooMany)));
    EXPECT_TRUE(
        std::holds_alternative<TargetListError>(ReadTargetsFile(QStringLiteral("/nonexistent/targets"))));
    // "/" is a directory, so reading it as a targets file must be refused as well.
    EXPECT_TRUE(std::holds_alternative<TargetListError>(ReadTargetsFile(QStringLiteral("/"))));
    // TargetProblem flags a single name on its own: one of 300 characters, or one holding a shell
    // separator.
    EXPECT_TRUE(TargetProblem(QString(300, u'a')).has_value());
    EXPECT_TRUE(TargetProblem(QStringLiteral("host;rm")).has_value());
}

// Builds count well-formed targets. Their line numbers start at 1, their names are p0, p1 and so
// on, all have connection type 2, and none has a problem, so line % 3 in the jobs below picks
// every third one.
QList<FleetTarget> Targets(int count) {
    QList<FleetTarget> targets;
    for (int i = 0; i < count; ++i)
        targets.append(FleetTarget{i + 1, QStringLiteral("p%1").arg(i), 2, {}});
    return targets;
}

TEST(FleetRunnerTest, EveryPrinterOnceAtMostJobsAtATime) {
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    const PrinterJob job = [&](const FleetTarget& target, JobControl&) {
        // running counts jobs inside this lambda at the same moment, and peak keeps the highest
        // count seen.
        const int now = ++running;
        int seen = peak.load();
        // compare_exchange_weak reloads seen when it fails. The loop ends once peak already holds
        // at least now, or once this thread has stored now.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        // The short sleep keeps jobs overlapping, so a runner that went past four jobs at once
        // would show it in peak.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --running;
        PrinterOutcome outcome;
        // Every third printer fails; its failure must not touch the others.
        const bool fails = target.line % 3 == 0;
        outcome.state = fails ? PrinterOutcome::State::Failed : PrinterOutcome::State::Succeeded;
        outcome.result = fails ? 2 : 0;
        return outcome;
    };
    std::mutex mutex;
    QSet<QString> reported;
    QList<FleetTarget> targets = Targets(60);
    targets.append(FleetTarget{61, QStringLiteral("bad one"), 0, QStringLiteral("not a host")});
    const FleetSummary summary = RunFleet(targets, 4, job,
                                          [&](const FleetTarget& target, const PrinterOutcome&) {
                                              // The mutex keeps the set consistent if reports
                                              // arrive from more than one thread. The EXPECT_FALSE
                                              // catches any target reported twice.
                                              const std::lock_guard lock(mutex);
                                              EXPECT_FALSE(reported.contains(target.target));
                                              reported.insert(target.target);
                                          },
                                          {});
    EXPECT_EQ(reported.size(), 61);
    EXPECT_LE(peak.load(), 4);
    EXPECT_EQ(summary.printers, 61);
    EXPECT_EQ(summary.failed, 21);
    EXPECT_EQ(summary.succeeded, 40);
    EXPECT_EQ(summary.interrupted, 0);
}

// The first jobs raise the stop level to Reads themselves. The wait loop ends only once RunFleet
// has polled the stop callback and passed Reads on to the job's control. Write stops are not asked
// for, so those jobs still report success. Every target not yet started is reported interrupted
// with the message "interrupted: not started".
TEST(FleetRunnerTest, AStopLetsWritesUnderWayFinishAndStartsNoOne) {
    std::atomic<int> started{0};
    std::atomic<StopLevel> stop{StopLevel::None};
    const PrinterJob job = [&](const FleetTarget&, JobControl& control) {
        ++started;
        stop = StopLevel::Reads; // the user presses Ctrl-C while the first printers are being written
        // A write under way: the stop for reads does not cover it; the job goes on to its end.
        while (!control.Stopped(JobControl::Kind::Read))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PrinterOutcome outcome;
        outcome.state = control.Stopped(JobControl::Kind::Write) ? PrinterOutcome::State::Interrupted
                                                                 : PrinterOutcome::State::Succeeded;
        outcome.result = 0;
        return outcome;
    };
    QList<QString> messages;
    const FleetSummary summary = RunFleet(
        Targets(50), 2, job,
        [&](const FleetTarget&, const PrinterOutcome& outcome) {
            if (outcome.state == PrinterOutcome::State::Interrupted)
                messages.append(outcome.message);
        },
        [&] { return stop.load(); });
    EXPECT_EQ(summary.printers, 50);
    EXPECT_EQ(summary.succeeded, started.load());
    // With two jobs at a time and the stop raised inside the first job, at most two targets can
    // have started.
    EXPECT_LE(started.load(), 2);
    EXPECT_EQ(summary.interrupted, 50 - started.load());
    EXPECT_TRUE(messages.contains(QStringLiteral("interrupted: not started")));
}

// Builds a 56-byte status word as 112 upper-case hex digits. Bytes 2 and 3 hold 0x01 and 0x20,
// status 0x120, which is 288 in decimal. Each (offset, value) pair then overwrites one byte.
QString StatusWord(const QList<std::pair<int, int>>& bytes) {
    QByteArray word(56, '\0');
    word[2] = 0x01;
    word[3] = 0x20; // 0x120 ready
    for (const auto& [offset, value] : bytes)
        word[offset] = static_cast<char>(value);
    return QString::fromLatin1(word.toHex().toUpper());
}

// Bytes 28–29 (0x0010 = 16) and 30–31 (0x013C = 316) give "016-316". Bytes 32–35 arrive in the
// order Y M C K, but the report keeps black first, so black 40 lands at index 0 and yellow 10 at
// index 3. Bytes 48–49 (0x0006) give paperCode 6.
TEST(StatusWordTest, DecodesTheStatusMonitorFields) {
    PrinterStatusReport report;
    // Error 016-316; toner Y M C K 10 20 30 40; black toner low (3); drums 90; cover 2 open; waste state 1;
    // tray 1 at 50 %, tray 2 open, MPF some paper; trays 1 and 3 installed... and 2.
    DecodeStatusWord(
        StatusWord({{28, 0x00}, {29, 0x10}, {30, 0x01}, {31, 0x3C}, {32, 10},   {33, 20}, {34, 30},
                    {35, 40},   {39, 3},    {40, 90},   {41, 90},   {42, 90},   {43, 90}, {50, 0x02},
                    {51, 1},    {52, 50},   {53, 0xFD}, {54, 0xFE}, {55, 0x07}, {48, 0},  {49, 6}}),
        report);
    EXPECT_EQ(report.statusCode, 0x120u);
    EXPECT_EQ(report.paperCode, 6);
    ASSERT_TRUE(report.errorCode);
    EXPECT_EQ(ErrorCodeText(*report.errorCode), QStringLiteral("016-316"));
    EXPECT_EQ(report.tonerPercent[0], 40); // black
    EXPECT_EQ(report.tonerPercent[3], 10); // yellow
    EXPECT_EQ(report.tonerState[0], 3);
    EXPECT_EQ(report.drumPercent[2], 90);
    EXPECT_EQ(report.coversOpen, 2u);
    EXPECT_EQ(report.wasteBoxState, 1);
    ASSERT_TRUE(report.traysKnown);
    EXPECT_EQ(report.trays[0].levelPercent, 50);
    EXPECT_TRUE(report.trays[1].open);
    // The third tray is the MPF. Its "some paper" byte (0xFE) gives a state without a percentage.
    EXPECT_FALSE(report.trays[2].levelPercent.has_value());

    PrinterStatusReport shortWord;
    // A word of only four bytes still gives the status code. The fields past its end are left
    // unset, and traysKnown stays false.
    DecodeStatusWord(QStringLiteral("00000120"), shortWord);
    EXPECT_EQ(shortWord.statusCode, 0x120u);
    EXPECT_FALSE(shortWord.errorCode.has_value());
    EXPECT_FALSE(shortWord.traysKnown);
}

// The exposition format's grammar for what we write: HELP and TYPE once per family before its samples, each
// family's samples together, names and labels as the format allows, values as numbers.
TEST(PrometheusTextTest, FamiliesOnceWithEscapedLabels) {
    // The up printer has status 0x120, yellow toner byte 32 at 100 (ratio 1), tray byte 0x03 and
    // 90 % waste box free space, giving a ratio of 0.9. The down printer is a default report, so
    // up is false.
    PrinterStatusReport up;
    up.up = true;
    DecodeStatusWord(StatusWord({{32, 100}, {55, 0x03}}), up);
    up.wasteBoxFreePercent = 90;
    const PrinterStatusReport down;
    const QString text = QString::fromUtf8(
        PrometheusExposition({{QStringLiteral("10.0.0.5"), up}, {QStringLiteral("odd\"name\\"), down}}));

    // One sample line: a lower-case family name, a printer label in which only escaped quotes and
    // backslashes may appear, at most one further lower-case label, then a number.
    static const QRegularExpression sample(
        QStringLiteral(R"(^([a-z_]+)\{printer="(?:[^"\\\n]|\\.)*"(,[a-z]+="[a-z0-9]+")?\} (-?[0-9.e+-]+)$)"));
    static const QRegularExpression help(QStringLiteral(R"(^# (HELP|TYPE) ([a-z_]+) .+$)"));
    QStringList familiesSeen;
    QString current;
    // Each HELP line must open a family not seen before, and becomes the current family. Each
    // sample must belong to the current family. So a family split in two, or a sample before its
    // HELP, fails. TYPE lines are only checked against the HELP/TYPE pattern.
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (const auto m = help.match(line); m.hasMatch()) {
            if (m.captured(1) == QLatin1String("HELP")) {
                EXPECT_FALSE(familiesSeen.contains(m.captured(2))) << line.toStdString();
                familiesSeen.append(m.captured(2));
                current = m.captured(2);
            }
            continue;
        }
        const auto m = sample.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        EXPECT_EQ(m.captured(1), current) << line.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("tavo_printer_up{printer=\"10.0.0.5\"} 1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("tavo_printer_up{printer=\"odd\\\"name\\\\\"} 0\n")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("tavo_printer_toner_level_ratio{printer=\"10.0.0.5\",colour=\"yellow\"} 1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("tavo_printer_status_code{printer=\"10.0.0.5\"} 288\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("tavo_printer_waste_box_free_ratio{printer=\"10.0.0.5\"} 0.9\n")));
    // A printer that is down gets no status-code sample at all, rather than a made-up value.
    EXPECT_FALSE(text.contains(QStringLiteral("tavo_printer_status_code{printer=\"odd")));
}

} // namespace
} // namespace tavo::toolbox::cli
