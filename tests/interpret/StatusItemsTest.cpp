// Item buffers of any size decode without reading past their end; missing bytes read as zero.
#include "statuswindow/interpret/StatusItems.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tavo::statuswindow {
namespace {

// A heap copy of exactly the given bytes, so that AddressSanitizer sees any read beyond them.
class Buffer {
public:
    // Copies the bytes into a heap block of exactly their size, so a read past the end falls
    // outside the allocation.
    explicit Buffer(std::vector<std::uint8_t> bytes)
        : size_(bytes.size()), data_(std::make_unique<std::uint8_t[]>(bytes.size())) {
        std::copy(bytes.begin(), bytes.end(), data_.get());
    }
    // The view is valid only while this Buffer lives.
    ItemBytes bytes() const { return {data_.get(), size_}; }

private:
    std::size_t size_;
    std::unique_ptr<std::uint8_t[]> data_;
};

// Builds a tray list item: a 4-byte little-endian count, then the given number of records. Record
// i has id i + 1 in its first byte, 3 at offset 2 and 40 at offset 6. The decoder reads these as
// id, value and level. The count may disagree with the records on purpose.
std::vector<std::uint8_t> TrayList(std::uint32_t count, std::size_t records) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8),
                                    static_cast<std::uint8_t>(count >> 16),
                                    static_cast<std::uint8_t>(count >> 24)};
    for (std::size_t i = 0; i < records; ++i) {
        // Only the low byte of the id is written, enough for the few records used here.
        const auto id = static_cast<std::uint16_t>(i + 1);
        const std::uint8_t record[TrayRecordSize] = {
            static_cast<std::uint8_t>(id), 0, 3, 0, 0, 0, 40, 0, 0, 0, 0, 0};
        bytes.insert(bytes.end(), std::begin(record), std::end(record));
    }
    return bytes;
}

// Missing bytes read as zero. From 3C 01 10, a u32 at offset 0 is 0x0010013C, a u16 at offset 2 is
// 0x0010, and offset 3 lies past the end.
TEST(StatusItems, IntegersAreLittleEndianAndShortBuffersReadAsZero) {
    const Buffer item({0x3C, 0x01, 0x10});
    EXPECT_EQ(ReadItemU32(item.bytes(), 0), 0x0010013Cu);
    EXPECT_EQ(ReadItemU16(item.bytes(), 1), 0x1001u);
    EXPECT_EQ(ReadItemU16(item.bytes(), 2), 0x0010u);
    EXPECT_EQ(ReadItemU8(item.bytes(), 3), 0u);
    // Offset plus size would wrap past zero; the read must still give 0 rather than touch memory.
    EXPECT_EQ(ReadItemU32(item.bytes(), 0xFFFFFFFFFFFFFFF0u), 0u)
        << "an offset near the end of the address space";
    EXPECT_EQ(ReadItemU32({}, 0), 0u);
}

// Ten bytes cover words 1 and 2 and half of word 3. Byte 8 is word 3's low byte, so word 3 reads 9
// and words 4..6 read 0.
TEST(StatusItems, StatusWordsOfAShortItem) {
    std::vector<std::uint8_t> bytes(10, 0);
    bytes[8] = 0x09;
    const Buffer item(bytes);
    const StatusWords words = DecodeStatusWords(item.bytes());
    EXPECT_EQ(words[2], 0x9u);
    EXPECT_EQ(words[5], 0u);
}

// Layout shown by the bytes: tray u16 at 0 (0x07D1 = 2001), size u16 at 2 (0x25 = 37), type at
// byte 4 (0x17 = 23), orientation at byte 6. Bytes 5 and 7 feed none of these fields.
TEST(StatusItems, PaperRequestFields) {
    const Buffer item({0xD1, 0x07, 0x25, 0x00, 0x17, 0x99, 0x02, 0x77});
    const PaperRequest paper = DecodePaperRequest(item.bytes());
    EXPECT_EQ(paper.tray, 2001);
    EXPECT_EQ(paper.sizeCode, 37);
    EXPECT_EQ(paper.typeCode, 23);
    EXPECT_EQ(paper.orientation, 2);
}

// The result holds the smaller of the stated count and the whole records present. Example: count 3
// with 2 records plus 11 stray bytes gives 2, because 11 bytes are less than a record.
TEST(StatusItems, TrayListKeepsOnlyTheRecordsItHolds) {
    const struct {
        const char* name;
        std::uint32_t count;
        std::size_t records;
        std::size_t extraBytes;
        std::size_t expected;
    } cases[] = {
        {"count matches", 3, 3, 0, 3},
        {"count larger than the records", 5, 2, 0, 2},
        {"count 0xFFFFFFFF", 0xFFFFFFFFu, 1, 0, 1},
        {"a cut-off last record is left out", 3, 2, 11, 2},
        {"count smaller than the records", 1, 3, 0, 1},
        {"no records", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = TrayList(c.count, c.records);
        // The extra bytes are 0xFF, so a partly read record would show up as a wrong id, value or
        // level.
        bytes.insert(bytes.end(), c.extraBytes, 0xFF);
        const Buffer item(bytes);
        const std::vector<TrayRecord> trays = DecodeTrayList(item.bytes());
        ASSERT_EQ(trays.size(), c.expected) << c.name;
        for (std::size_t i = 0; i < trays.size(); ++i) {
            EXPECT_EQ(trays[i].id, i + 1) << c.name;
            EXPECT_EQ(trays[i].value, 3) << c.name;
            EXPECT_EQ(trays[i].level, 40) << c.name;
        }
    }
    // Sizes 0..3 have no room for the 4-byte count, so the list is empty.
    for (std::size_t size = 0; size < 4; ++size) {
        const Buffer item(std::vector<std::uint8_t>(size, 0xFF));
        EXPECT_TRUE(DecodeTrayList(item.bytes()).empty()) << "no room for the count, size " << size;
    }
}

} // namespace
} // namespace tavo::statuswindow
