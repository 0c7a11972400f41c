// The real WKB8RSZ on the simulated printer over the network: keyboard only (its key script), it visits the
// six pages of the Printer Setting Reports tab and presses one report button. The printer's log must show
// each page's read and the one report job, in order, and nothing else.
#include "ToolBoxEndToEnd.h"

namespace tavo::test {
namespace {

// From the first page (focus on the Help link): to the tab bar, into the page list, down to Menu Settings
// and Reports, into the Reports page to press its first button, back to the list, down through the rest.
constexpr char Keys[] = "Tab Tab Down Down Tab Space Shift+Tab Down Down Down";

struct ExpectedJob {
    const char* page;      // for the failure message
    const char* firstLine; // the job's first line
    int lines;             // how many lines it has
    const char* alsoLine;  // a line that only this page sends
};

// The order of the visit; the report job comes while the Reports page is shown.
constexpr ExpectedJob kJobs[] = {
    {"103 Printer Information", "@PJL INFO IWADEVICE", 3, "@PJL INFO IWADEFAULTCOUNTRY"},
    {"104 Menu Settings", "@PJL DINQUIRE POWERSAVETIME", 40, "@PJL INFO CLOCKSETTING"},
    {"105 Reports", "@PJL INFO IWADEVICE", 2, "@PJL INFO IWAOPTIONS"},
    {"105 Reports: Printer Settings button", "@PJL REPORTPRINT PRINTERSETTINGS", 1,
     "@PJL REPORTPRINT PRINTERSETTINGS"},
    {"106 TCP/IP Settings", "@PJL INFO IWADEVICE", 3, "@PJL INFO IWATCPIP"},
    {"134 Tray Settings", "@PJL DINQUIRE IWAMODE_MPFPOP", 23, "@PJL INFO IWATRAYPRIORITY"},
    {"135 Panel Language", "@PJL DINQUIRE LANG", 3, "@PJL INFO IWAOPTIONS"},
};

class InfoPagesEndToEndTest : public ToolBoxEndToEndTest {
protected:
    void SetUp() override { WriteQueueOnPort("IP_" + sim.address()); }
};

TEST_F(InfoPagesEndToEndTest, VisitsEveryPageAndPrintsOneReportInOrder) {
    ASSERT_TRUE(RunScript(Keys)) << "the key script did not end; trace:\n"
                                 << ReadLines(tracePath()).join('\n').toStdString();
    EndCleanly();
    EXPECT_TRUE(ReadLines(messagePath()).isEmpty())
        << "messages: " << ReadLines(messagePath()).join(' ').toStdString();

    // Keep-alives (empty frames) may fall between the jobs; every other request is one job of a page.
    QList<QStringList> jobs;
    for (const QByteArray& request : sim.requestsWithoutKeepAlives())
        jobs.append(PjlLines(request));
    ASSERT_EQ(jobs.size(), static_cast<qsizetype>(std::size(kJobs))) << [&] {
        std::string all;
        for (const QStringList& job : jobs)
            all += job.value(0).toStdString() + " (" + std::to_string(job.size()) + " lines)\n";
        return all;
    }();
    for (std::size_t i = 0; i < std::size(kJobs); ++i) {
        const ExpectedJob& expected = kJobs[i];
        const QStringList& job = jobs[static_cast<qsizetype>(i)];
        SCOPED_TRACE(expected.page);
        EXPECT_EQ(job.value(0), QString::fromLatin1(expected.firstLine));
        EXPECT_EQ(job.size(), expected.lines);
        EXPECT_TRUE(job.contains(QString::fromLatin1(expected.alsoLine)));
    }
    EXPECT_EQ(sim.rawJobs().size(), 0) << "a report is a PJL command, not print data";
    QStringList reports;
    for (const QString& event : sim.events()) {
        if (event.startsWith("report ") || event.startsWith("unknown report"))
            reports.append(event);
    }
    EXPECT_EQ(reports, QStringList{"report PRINTERSETTINGS"});

    const QStringList trace = ReadLines(tracePath());
    EXPECT_TRUE(trace.contains(QStringLiteral("main-window %1 2").arg(sim.address())));
    EXPECT_TRUE(trace.contains("bidi-restored 1"));
}

} // namespace
} // namespace tavo::test
