// The chart files beside the programs: printer-ready PJL-wrapped PostScript, each rendered by Ghostscript to
// one page of its paper size that shows the inks its chart is about.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The exit sequence that Unwrap requires as both the first and the last bytes of each job, and
// nowhere else in it.
const QByteArray Uel("\x1b%-12345X");
// The language switch line, CRLF included; Unwrap takes its first occurrence as the point where
// the PostScript body begins.
const QByteArray EnterPostScript("@PJL ENTER LANGUAGE=POSTSCRIPT\r\n");

// The values index InkCount::pure and, for the first four, give the byte offset of that ink inside
// each 4-byte CMYK pixel; Registration has no byte of its own and counts pixels heavy in all four.
enum Ink { Cyan = 0, Magenta = 1, Yellow = 2, Black = 3, Registration = 4 };

struct ChartCase {
    const char* file;
    // Ghostscript is run at -r72, so one point becomes one pixel: an A4 case (595x842 points) must
    // yield a raster exactly 595 by 842.
    int width; // points, rendered at 72 dpi
    int height;
    // Each ink listed here must reach at least 200 pixels in InkCount::pure for the chart to pass.
    std::vector<Ink> inks;
    // Compared with inked pixels over width*height; for A4, 0.15 of 500,990 pixels means at least
    // 75,149 inked pixels.
    double minCoverage; // share of the page that carries ink
};

constexpr int A4W = 595, A4H = 842, LtW = 612, LtH = 792;
const std::vector<Ink> FourInks{Cyan, Magenta, Yellow, Black};

// Function-local static: built once on the first call and then returned by every later call.
const std::vector<ChartCase>& Charts() {
    static const std::vector<ChartCase> charts{
        {"pitch_A4.prn", A4W, A4H, FourInks, 0.15},
        {"pitch_LT.prn", LtW, LtH, FourInks, 0.15},
        {"ghost_A4.prn", A4W, A4H, FourInks, 0.50},
        {"ghost_LT.prn", LtW, LtH, FourInks, 0.50},
        {"4colors_A4.prn", A4W, A4H, FourInks, 0.40},
        {"4colors_LT.prn", LtW, LtH, FourInks, 0.40},
        {"banding_A4.prn", A4W, A4H, FourInks, 0.50},
        {"banding_LT.prn", LtW, LtH, FourInks, 0.50},
        {"MQ_A4.PRN", A4W, A4H, FourInks, 0.08},
        {"MQ_LT.PRN", LtW, LtH, FourInks, 0.08},
        {"alignment_A4.prn", A4W, A4H, {Black, Registration}, 0.01},
        {"alignment_LT.prn", LtW, LtH, {Black, Registration}, 0.01},
    };
    return charts;
}

QString ChartFolder() {
    // The chart files are looked up in a CHARTFILE folder under the directory that TAVO_BIN_DIR
    // names.
    return QDir(qEnvironmentVariable("TAVO_BIN_DIR")).filePath(QStringLiteral("CHARTFILE"));
}

// A rendered page: CMYK, one byte per ink.
struct Raster {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};

// Returns nothing if the file cannot be opened, the header ends without ENDHDR, DEPTH is anything
// but 4, or the body size is not width*height*4; header words other than WIDTH, HEIGHT and DEPTH
// are ignored.
std::optional<Raster> ReadPam(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Raster raster;
    for (;;) {
        const QByteArray line = file.readLine().trimmed();
        // A blank header line is skipped; only a blank read at end of file ends the search as a
        // truncated header.
        if (line.isEmpty() && file.atEnd())
            return std::nullopt;
        if (line == "ENDHDR")
            break;
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == "WIDTH")
            raster.width = words[1].toInt();
        else if (words.size() == 2 && words[0] == "HEIGHT")
            raster.height = words[1].toInt();
        else if (words.size() == 2 && words[0] == "DEPTH" && words[1] != "4")
            return std::nullopt;
    }
    raster.pixels = file.readAll();
    // The cast to qsizetype comes before the multiplications; a Letter page (612x792) must carry
    // 1,938,816 bytes.
    if (raster.pixels.size() != qsizetype(raster.width) * raster.height * 4)
        return std::nullopt;
    return raster;
}

struct InkCount {
    qint64 inked = 0;
    // A tint of one ink counts for that ink, as long as every other channel stays at 16 or below.
    std::array<qint64, 5> pure{}; // pixels of one ink alone (tints too), and of all four at once
};

InkCount CountInks(const Raster& raster) {
    InkCount count;
    const auto* bytes = reinterpret_cast<const unsigned char*>(raster.pixels.constData());
    for (qsizetype at = 0; at < raster.pixels.size(); at += 4) {
        const unsigned char* pixel = bytes + at;
        // Values of 16 or less count as blank, so a pixel is inked when any one channel is above
        // 16.
        if (pixel[0] > 16 || pixel[1] > 16 || pixel[2] > 16 || pixel[3] > 16)
            ++count.inked;
        // A pixel above 200 in all four channels counts only as Registration; the continue keeps
        // it out of the single-ink tally.
        if (pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200 && pixel[3] > 200) {
            ++count.pure[Registration];
            continue;
        }
        for (int ink = 0; ink < 4; ++ink) {
            // The ink's own channel must be at least 40 and every other channel at most 16:
            // (0,180,10,0) counts as magenta, but (0,180,30,0) counts as no single ink.
            bool alone = pixel[ink] >= 40;
            for (int other = 0; other < 4 && alone; ++other)
                alone = other == ink || pixel[other] <= 16;
            if (alone)
                ++count.pure[ink];
        }
    }
    return count;
}

// The PostScript inside the PJL wrapper, or an empty array when the wrapper is not as a printer takes it.
QByteArray Unwrap(const QByteArray& job, std::string* why) {
    // Each failure writes its reason through why, which must not be null, and returns an empty
    // array that the caller treats as failure.
    if (!job.startsWith(Uel) || !job.endsWith(Uel)) {
        *why = "not framed by the exit sequence";
        return {};
    }
    // With the start and the end already checked, a count other than 2 means another copy sits
    // inside the job; a job made of one exit sequence alone counts 1 and is refused here.
    if (job.count(Uel) != 2) {
        *why = "the exit sequence inside the job";
        return {};
    }
    const qsizetype enter = job.indexOf(EnterPostScript);
    if (enter < 0) {
        *why = "no ENTER LANGUAGE=POSTSCRIPT";
        return {};
    }
    // Every line between the opening exit sequence and the switch must be empty or start with
    // @PJL; splitting on '\n' leaves the '\r' at the end of each line, which startsWith ignores.
    for (const QByteArray& line : job.mid(Uel.size(), enter - Uel.size()).split('\n')) {
        if (!line.isEmpty() && !line.startsWith("@PJL")) {
            *why = "a line before the language switch that is not PJL";
            return {};
        }
    }
    // Everything after the switch line, minus the closing exit sequence.
    const QByteArray postScript = job.mid(enter + EnterPostScript.size()).chopped(Uel.size());
    if (!postScript.startsWith("%!PS")) {
        *why = "the PostScript does not start with %!PS";
        return {};
    }
    return postScript;
}

TEST(ChartFiles, EachIsAWrappedPostScriptPageOfItsPaperWithTheInksOfItsChart) {
    const QString ghostscript = qEnvironmentVariable("TAVO_GHOSTSCRIPT");
    ASSERT_FALSE(ghostscript.isEmpty()) << "Ghostscript (gs) was not found at configure time";
    for (const ChartCase& chart : Charts()) {
        SCOPED_TRACE(chart.file);
        // Exactly this spelling: the page names the files so.
        ASSERT_TRUE(QDir(ChartFolder()).entryList(QDir::Files).contains(QString::fromLatin1(chart.file)));
        QFile file(QDir(ChartFolder()).filePath(QString::fromLatin1(chart.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        std::string why;
        const QByteArray postScript = Unwrap(file.readAll(), &why);
        ASSERT_FALSE(postScript.isEmpty()) << why;

        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile page(folder.filePath(QStringLiteral("chart.ps")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(postScript);
        page.close();
        QProcess gs;
        // pamcmyk32 writes the 4-byte CMYK PAM that ReadPam expects; page-%d gives each rendered
        // page its own file, so a chart that draws more than one page fails the count below.
        gs.start(ghostscript,
                 {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r72", "-sDEVICE=pamcmyk32",
                  "-sOutputFile=" + folder.filePath(QStringLiteral("page-%d.pam")), page.fileName()});
        ASSERT_TRUE(gs.waitForFinished(60000));
        EXPECT_EQ(gs.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(gs.exitCode(), 0) << gs.readAllStandardError().toStdString()
                                    << gs.readAllStandardOutput().toStdString();
        const QStringList pages = QDir(folder.path()).entryList({QStringLiteral("page-*.pam")}, QDir::Files);
        ASSERT_EQ(pages.size(), 1) << "pages rendered";

        const std::optional<Raster> raster = ReadPam(folder.filePath(pages.first()));
        ASSERT_TRUE(raster.has_value());
        EXPECT_EQ(raster->width, chart.width);
        EXPECT_EQ(raster->height, chart.height);
        const InkCount count = CountInks(*raster);
        // The area is computed in 64 bits before the division.
        const double coverage = double(count.inked) / (qint64(raster->width) * raster->height);
        EXPECT_GE(coverage, chart.minCoverage);
        // Inks not listed for a chart are not checked, so an alignment chart needs only black and
        // registration pixels.
        for (const Ink ink : chart.inks)
            EXPECT_GE(count.pure[ink], 200) << "ink " << ink;
    }
}

} // namespace
