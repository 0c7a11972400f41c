#pragma once

// The status definition records as a host that knows only their byte layout reads them, and what each must
// hold. Shared by the test of the table itself and the test of the exported function.
#include <QString>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace tavo::statuswindow::test {

// Reads a little-endian integer from raw bytes, the way a host that only knows the layout would.
template <typename T> T At(const void* base, std::size_t offset) {
    T value{};
    std::memcpy(&value, static_cast<const unsigned char*>(base) + offset, sizeof value);
    return value;
}

inline QString CodeAt(const unsigned char* errorRecord) {
    QString text;
    for (std::size_t i = 0; i < 12; ++i) {
        const auto unit = At<std::uint16_t>(errorRecord, 2 * i);
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

struct RecordCase {
    std::uint32_t code, word, mask;
    std::uint16_t statusClass;
    int codeCount; // -1: no code table
    std::uint32_t defaultMessage, defaultRemedy;
    char overlayList; // 'A', 'B' or 0
};

// The rows below are the records as the host sees them; code counts exclude the end record.
inline const RecordCase records[] = {
    {0, 0, 0, 3, -1, 0, 0, 0},
    {1, 2, 0x1000, 2, -1, 2000, 0, 'A'},
    {2, 2, 0x400, 2, -1, 2001, 0, 'A'},
    {3, 2, 0x200, 2, -1, 2002, 0, 'A'},
    {4, 1, 0x80000, 2, -1, 2002, 0, 'A'},
    {5, 6, 0x4, 2, -1, 2003, 0, 0},
    {6, 2, 0x100, 1, -1, 2004, 0, 'A'},
    {7, 2, 0x10000, 1, -1, 2146, 0, 'A'},
    {8, 2, 0x80, 0, 18, 2006, 2007, 'B'},
    {9, 3, 0x8000, 0, 5, 2008, 1000, 0},
    {10, 1, 0x200, 0, 1, 2195, 1000, 'A'},
    {11, 3, 0x2000, 0, 10, 2013, 1000, 0},
    {12, 1, 0x8000, 0, 24, 2028, 1000, 0},
    {13, 1, 0x4000, 0, 4, 2043, 1000, 0},
    {14, 1, 0x20, 0, 0, 2052, 1000, 'A'},
    {15, 3, 0x10000, 0, 12, 2055, 1000, 0},
    {16, 3, 0x4000, 0, 11, 2064, 1000, 0},
    {17, 2, 0x200000, 0, 2, 2166, 1000, 0},
    {18, 3, 0x4000000, 0, 3, 2079, 1000, 0},
    {19, 3, 0x40000, 0, 3, 2080, 1000, 0},
    {20, 3, 0x200000, 0, 1, 2085, 1000, 'A'},
    {21, 1, 0x1000, 0, 2, 2207, 1000, 'A'},
    {22, 1, 0x2000, 0, 2, 2088, 1000, 'A'},
    {23, 1, 0x40, 0, 11, 2093, 1000, 'A'},
    {24, 3, 0x8000000, 0, 12, 2100, 1000, 'A'},
    {25, 3, 0x1000000, 0, 1, 2360, 1000, 0},
    {26, 3, 0x40000000, 0, 3, 2200, 1000, 0},
    {27, 3, 0x800000, 0, 3, 2119, 1000, 0},
    {28, 2, 0x20000, 0, 5, 2375, 1000, 'A'},
    {29, 3, 0x1000, 0, -1, 2127, 0, 'A'},
    {30, 6, 0x2, 1, -1, 2128, 0, 'A'},
    {31, 3, 0x10, 3, -1, 2130, 0, 0},
    {32, 3, 0x8, 3, -1, 2131, 0, 0},
    {33, 4, 0x1, 1, -1, 2133, 0, 'A'},
    {34, 4, 0x2, 3, -1, 2134, 0, 0},
    {35, 3, 0x2, 1, 13, 2135, 1000, 0},
    {36, 3, 0x20000, 1, 10, 2135, 1000, 0},
    {37, 1, 0x100, 1, 0, 2052, 1000, 'A'},
    {38, 3, 0x40, 3, -1, 2143, 0, 0},
    {39, 3, 0x1, 3, -1, 2144, 0, 0},
    {40, 2, 0x800, 2, -1, 2145, 0, 0},
    {41, 3, 0, 2, -1, 2999, 0, 'A'},
};

// One error-code entry the host must find at a position of a record's table.
struct CodeCase {
    std::uint32_t status;
    std::size_t index;
    const char16_t* code;
    std::uint32_t messageId, remedyId;
};

inline const CodeCase codeEntries[] = {
    {8, 0, u"016-316", 2175, 2176},   {8, 17, u"117-321", 2474, 2475},  {12, 23, u"091-914", 2451, 2452},
    {15, 11, u"005-900", 2404, 2405}, {17, 1, u"091-400", 2356, 1000},  {23, 10, u"016-536", 2094, 1000},
    {27, 2, u"024-969", 2210, 2211},  {35, 12, u"094-419", 2355, 1000}, {36, 9, u"094-422", 2075, 1000},
};

static_assert(std::size(records) == 42);

// Checks every record of a table that starts at base, byte by byte.
inline void ExpectTableAsHostSeesIt(const unsigned char* base) {
    for (const RecordCase& c : records) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        const unsigned char* record = base + 56 * c.code;
        EXPECT_EQ(At<std::uint32_t>(record, 0), c.code);
        EXPECT_EQ(At<std::uint32_t>(record, 4), c.mask);
        EXPECT_EQ(At<std::uint32_t>(record, 8), c.word);
        EXPECT_EQ(At<std::uint32_t>(record, 20), 0u);
        EXPECT_EQ(At<std::uint16_t>(record, 32), c.statusClass);
        EXPECT_EQ(At<std::uint32_t>(record, 36), 0u);
        EXPECT_EQ(At<std::uint64_t>(record, 48), 0u);

        const auto table = At<const unsigned char*>(record, 24);
        if (c.codeCount < 0) {
            EXPECT_EQ(At<std::uint32_t>(record, 12), 0u);
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(At<std::uint32_t>(record, 16), c.defaultMessage);
        } else {
            EXPECT_EQ(At<std::uint32_t>(record, 12), 1u);
            ASSERT_NE(table, nullptr);
            const unsigned char* end = table + 32 * static_cast<std::size_t>(c.codeCount);
            for (const unsigned char* entry = table; entry != end; entry += 32)
                EXPECT_FALSE(CodeAt(entry).isEmpty()) << "a code before the end";
            EXPECT_TRUE(CodeAt(end).isEmpty()) << "the end record comes after the codes";
            EXPECT_EQ(At<std::uint32_t>(end, 24), c.defaultMessage);
            EXPECT_EQ(At<std::uint32_t>(end, 28), c.defaultRemedy);
        }

        // An overlay: bitmap id (16 bits), then x and y (32 bits each) from offset 4.
        const auto overlays = At<const unsigned char*>(record, 40);
        const auto overlayCount = At<std::uint16_t>(record, 34);
        if (c.overlayList == 0) {
            EXPECT_EQ(overlays, nullptr);
            EXPECT_EQ(overlayCount, 0);
        } else {
            ASSERT_NE(overlays, nullptr);
            EXPECT_EQ(overlayCount, 1);
            EXPECT_EQ(At<std::uint16_t>(overlays, 0), c.overlayList == 'A' ? 10302 : 10301);
            EXPECT_EQ(At<std::int32_t>(overlays, 4), 128);
            EXPECT_EQ(At<std::int32_t>(overlays, 8), 51);
        }
    }
    for (const CodeCase& c : codeEntries) {
        SCOPED_TRACE("code " + std::to_string(c.status) + " entry " + std::to_string(c.index));
        const auto table = At<const unsigned char*>(base + 56 * c.status, 24);
        ASSERT_NE(table, nullptr);
        const unsigned char* entry = table + 32 * c.index;
        EXPECT_EQ(CodeAt(entry), QString::fromUtf16(c.code));
        EXPECT_EQ(At<std::uint32_t>(entry, 24), c.messageId);
        EXPECT_EQ(At<std::uint32_t>(entry, 28), c.remedyId);
    }
}

} // namespace tavo::statuswindow::test
