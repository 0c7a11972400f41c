/*
 * Checks how PjlStreamParser splits a raw connection stream into events at exit sequences. Each
 * event has a kind: Request, Raw, Dropped or Violation. A table of streams is fed once whole and
 * once a byte at a time, and finish is called after each, so splitting at any byte must not change
 * the events. Other tests check that a request keeps its framing, that only PJL lines have a
 * length limit, and that unframed data is stored up to MaxKeptRawBytes while every byte is
 * counted.
 */
#include "PjlStreamParser.h"

#include <gtest/gtest.h>

namespace printersim {
namespace {

// A 9-byte exit sequence. A request is framed by two of them, and back-to-back requests place two
// side by side.
const QByteArray Exit("\x1b%-12345X");

// Reduces events to their kinds, so a mismatch in the table reports only the order of kinds.
QList<StreamEvent::Kind> kinds(const QList<StreamEvent>& events) {
    QList<StreamEvent::Kind> result;
    for (const StreamEvent& event : events)
        result.append(event.kind);
    return result;
}

struct FramingCase {
    const char* name;
    QByteArray stream;
    QList<StreamEvent::Kind> expected;
};

using Kind = StreamEvent::Kind;

void PrintTo(const FramingCase& c, std::ostream* out) {
    *out << c.name;
}

class Framing : public testing::TestWithParam<FramingCase> {};

// finish is called after feeding, so input left at the end, such as a half frame, gives its event
// only then.
TEST_P(Framing, SplitsTheStreamAtExitSequences) {
    const FramingCase& c = GetParam();
    // Fed whole and fed one byte at a time, the stream must give the same pieces.
    PjlStreamParser whole;
    QList<StreamEvent> events = whole.feed(c.stream);
    events += whole.finish();
    EXPECT_EQ(kinds(events), c.expected);

    PjlStreamParser bytewise;
    QList<StreamEvent> slow;
    // One-byte pieces split every exit sequence and line ending, so any state held between feed
    // calls is tested.
    for (const char byte : c.stream)
        slow += bytewise.feed(QByteArray(1, byte));
    slow += bytewise.finish();
    ASSERT_EQ(kinds(slow), c.expected);
    // Only the data of each event is compared, because the kinds have already been checked to
    // match.
    for (qsizetype i = 0; i < events.size(); ++i)
        EXPECT_EQ(slow.at(i).data, events.at(i).data) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Framing,
    testing::Values(
        FramingCase{"KeepAlive", Exit + Exit, {Kind::Request}},
        FramingCase{"OneRequest", Exit + "@PJL INFO IWADEVICE\r\n" + Exit, {Kind::Request}},
        FramingCase{"TwoRequestsBackToBack",
                    Exit + "@PJL DINQUIRE LANG\r\n" + Exit + Exit + "@PJL DINQUIRE TIMEOUT\r\n" + Exit,
                    {Kind::Request, Kind::Request}},
        FramingCase{"FramedPrintJob",
                    Exit +
                        "@PJL ENTER LANGUAGE=PCL\r\n\x1b"
                        "E data" +
                        Exit,
                    {Kind::Raw}},
        FramingCase{"UnframedFile", QByteArray("%!PS-Adobe chart\n\x00\x01\x02", 21), {Kind::Raw}},
        FramingCase{"FileThenRequest",
                    "chart bytes" + Exit + "@PJL INFO IWAOPTIONS\r\n" + Exit,
                    {Kind::Raw, Kind::Request}},
        FramingCase{"HalfFrame", Exit + "@PJL INFO IWADEV", {Kind::Dropped}},
        FramingCase{"LoneEscapes", QByteArray("\x1b\x1b%-1234\x1b"), {Kind::Raw}}),
    [](const testing::TestParamInfo<FramingCase>& param) { return param.param.name; });

TEST(PjlStreamParser, RequestKeepsBothExitSequences) {
    PjlStreamParser parser;
    const QByteArray framed = Exit + "@PJL DINQUIRE LANG\r\n" + Exit;
    // The whole request comes out at once with its leading and trailing exit sequences, and no
    // finish is needed.
    const QList<StreamEvent> events = parser.feed(framed);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().data, framed);
}

TEST(PjlStreamParser, OverlongPjlLineIsAViolation) {
    PjlStreamParser parser;
    QList<StreamEvent> events = parser.feed(Exit + "@PJL DEFAULT LANG=");
    const QByteArray chunk(4096, 'A');
    // Feeds until the first event, at most 20 chunks of 4096 bytes. A PJL line with no line break
    // must be reported as a Violation before that, and no Request is made.
    for (int i = 0; i < 20 && events.isEmpty(); ++i)
        events = parser.feed(chunk);
    ASSERT_EQ(kinds(events), QList<Kind>{Kind::Violation});
}

// After ENTER LANGUAGE the data is print data, so a long run without line breaks is not a PJL line
// and no limit applies.
TEST(PjlStreamParser, LongPrintDataWithoutLineBreaksIsNoViolation) {
    PjlStreamParser parser;
    QList<StreamEvent> events = parser.feed(Exit + "@PJL ENTER LANGUAGE=PCL\r\n");
    for (int i = 0; i < 40; ++i)
        events += parser.feed(QByteArray(4096, 'B'));
    events += parser.feed(Exit);
    ASSERT_EQ(kinds(events), QList<Kind>{Kind::Raw});
    // Two 9-byte exit sequences, the 25-byte ENTER line, and 40 × 4096 bytes of print data are all
    // kept in one Raw event.
    EXPECT_EQ(events.first().data.size(), 2 * Exit.size() + 25 + 40 * 4096);
}

TEST(PjlStreamParser, UnframedDataIsKeptOnlyUpToTheLimitButCounted) {
    PjlStreamParser parser;
    const QByteArray chunk(1024 * 1024, 'C');
    // Two chunks of 1 MiB more than the limit, so at least one whole chunk falls past what is
    // kept.
    const int chunks = static_cast<int>(PjlStreamParser::MaxKeptRawBytes / chunk.size()) + 2;
    for (int i = 0; i < chunks; ++i)
        ASSERT_TRUE(parser.feed(chunk).isEmpty());
    const QList<StreamEvent> events = parser.finish();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().data.size(), PjlStreamParser::MaxKeptRawBytes);
    // totalBytes counts every byte received, although the data holds only MaxKeptRawBytes of them.
    EXPECT_EQ(events.first().totalBytes, qint64{chunks} * chunk.size());
}

} // namespace
} // namespace printersim
