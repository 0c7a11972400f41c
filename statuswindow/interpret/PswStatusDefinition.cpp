/*
 * Builds, at compile time, the constant table of 42 status records that the status choice and
 * status text read, along with the error-code tables and picture-overlay lists the records point
 * at. The record builders fill the exported record by position, so their brace lists follow that
 * struct's member order. The code helper copies a UTF-16 literal into a record's fixed code array.
 * A static_assert checks each row against its index and its pointer flags. The accessors at the
 * end hand the arrays out as spans that live as long as the process.
 */
#include "statuswindow/interpret/PswStatusDefinition.h"

namespace tavo::statuswindow {
namespace {

// Every configuration the picture knows: one or two trays, the MPF, with or without the option.
constexpr OverlayConfiguration everyConfiguration[MaxOverlayConfigurations] = {
    {1, 1, 0}, {1, 1, 1}, {2, 1, 0}, {2, 1, 1}, {0, 0, 0}};

// Makes an overlay valid for all five listed configuration triples; the (0, 0, 0) end triple lands
// in the last slot. The triples are copied one by one because a member array cannot be assigned as
// a whole.
constexpr PictureOverlay overlay(std::uint16_t bitmapId, std::int32_t x, std::int32_t y) {
    PictureOverlay result{bitmapId, x, y, {}};
    for (std::size_t i = 0; i < MaxOverlayConfigurations; ++i)
        result.configurations[i] = everyConfiguration[i];
    return result;
}

// The records' own overlay lists: B for the printer error (code 8), A for the other statuses that have one.
constexpr PictureOverlay listA[] = {overlay(10302, 128, 51)};
// Both lists hold a single overlay at the same position (128, 51) and differ only in the bitmap
// id.
constexpr PictureOverlay listB[] = {overlay(10301, 128, 51)};

// Pairs a list's address with its length so a record builder can store both; the count is narrowed
// to the record's 16-bit field.
struct OverlayList {
    const PictureOverlay* first;
    std::uint16_t count;
};

// N is deduced from the array type, so the count always matches the list. For example,
// overlays(listA) is {listA, 1}.
template <std::size_t N> constexpr OverlayList overlays(const PictureOverlay (&list)[N]) {
    return {list, static_cast<std::uint16_t>(N)};
}

// A null pointer with a zero count; tableIsWellFormed rejects any record where only one of the two
// is zero.
constexpr OverlayList noOverlays{nullptr, 0};

// N counts the literal's terminating zero, so u"016-316" has N = 8. The static_assert rejects at
// compile time any literal that would not fit together with that terminator.
template <std::size_t N>
constexpr ErrorCodeRecord code(const char16_t (&text)[N], std::uint32_t messageId, std::uint32_t remedyId) {
    static_assert(N <= sizeof(ErrorCodeRecord::code) / sizeof(ErrorCodeRecord::code[0]),
                  "the code fits its record");
    // The code array starts zeroed, so units past the copied text stay 0. The empty literal u"" (N
    // = 1) therefore writes a single 0, which is exactly an end record.
    ErrorCodeRecord record{{}, messageId, remedyId};
    for (std::size_t i = 0; i < N; ++i)
        record.code[i] = text[i];
    return record;
}

// The parameters take word before mask, but the record stores mask before word. The fourth field 0
// says there is no code table, the table pointer stays null, and the message id goes into the
// record directly. The other literal zeros fill fields this kind of record leaves unused.
constexpr PswStatusDefinition withMessage(std::uint32_t statusCode, std::uint32_t word, std::uint32_t mask,
                                          std::uint32_t messageId, std::uint16_t statusClass,
                                          OverlayList list) {
    return {statusCode, mask, word, 0, messageId, 0, nullptr, statusClass, list.count, 0, list.first, 0};
}

// Sets the table flag to 1 and stores the table pointer, leaving the direct message id 0, because
// the text for these statuses comes from the table instead.
constexpr PswStatusDefinition withCodes(std::uint32_t statusCode, std::uint32_t word, std::uint32_t mask,
                                        const ErrorCodeRecord* codes, std::uint16_t statusClass,
                                        OverlayList list) {
    return {statusCode, mask, word, 1, 0, 0, codes, statusClass, list.count, 0, list.first, 0};
}

// Error-code tables; each ends with the empty-code record that carries its defaults.
constexpr ErrorCodeRecord codes8[] = {
    code(u"016-316", 2175, 2176), code(u"016-318", 2177, 2178), code(u"004-310", 2212, 2213),
    code(u"010-377", 2216, 2217), code(u"016-404", 2259, 2260), code(u"016-405", 2259, 2260),
    code(u"016-520", 2259, 2260), code(u"016-521", 2259, 2260), code(u"016-522", 2259, 2260),
    code(u"016-523", 2259, 2260), code(u"016-524", 2259, 2260), code(u"016-527", 2259, 2260),
    code(u"016-541", 2259, 2260), code(u"016-542", 2259, 2260), code(u"016-543", 2259, 2260),
    code(u"016-930", 2261, 2262), code(u"016-931", 2263, 2264), code(u"117-321", 2474, 2475),
    code(u"", 2006, 2007),
};
// Only codes8's end record carries a remedy; this and every later end record has NoRemedyId.
// FromCodeTable reads an end record's remedy only for the printer error (code 8) anyway.
constexpr ErrorCodeRecord codes9[] = {
    code(u"077-300", 2009, 2010), code(u"077-301", 2011, 2012), code(u"075-910", 2193, 2194),
    code(u"077-302", 2233, 2234), code(u"005-301", 2235, 2236), code(u"", 2008, NoRemedyId),
};
// Its one code reuses the message and remedy pair of codes8's defaults (2006, 2007).
constexpr ErrorCodeRecord codes10[] = {
    code(u"042-700", 2006, 2007),
    code(u"", 2195, NoRemedyId),
};
constexpr ErrorCodeRecord codes11[] = {
    code(u"093-970", 2014, 2015), code(u"093-971", 2016, 2017), code(u"093-972", 2018, 2019),
    code(u"093-973", 2020, 2021), code(u"010-317", 2022, 2023), code(u"094-910", 2024, 2025),
    code(u"091-922", 2243, 2244), code(u"091-923", 2245, 2246), code(u"091-924", 2247, 2248),
    code(u"091-921", 2249, 2250), code(u"", 2013, NoRemedyId),
};
constexpr ErrorCodeRecord codes12[] = {
    code(u"093-960", 2029, 2030), code(u"093-961", 2031, 2032), code(u"093-962", 2033, 2034),
    code(u"093-963", 2035, 2036), code(u"091-960", 2279, 2280), code(u"091-961", 2281, 2282),
    code(u"091-962", 2283, 2284), code(u"091-963", 2285, 2286), code(u"009-367", 2287, 2288),
    code(u"009-368", 2289, 2290), code(u"009-369", 2291, 2292), code(u"009-370", 2293, 2294),
    code(u"091-943", 2299, 2300), code(u"091-944", 2301, 2302), code(u"091-945", 2303, 2304),
    code(u"091-942", 2305, 2306), code(u"009-360", 2431, 2432), code(u"009-361", 2433, 2434),
    code(u"009-362", 2435, 2436), code(u"009-363", 2437, 2438), code(u"091-917", 2445, 2446),
    code(u"091-918", 2447, 2448), code(u"091-919", 2449, 2450), code(u"091-914", 2451, 2452),
    code(u"", 2028, NoRemedyId),
};
constexpr ErrorCodeRecord codes13[] = {
    code(u"091-950", 2382, 2383), code(u"091-951", 2384, 2385), code(u"091-952", 2386, 2387),
    code(u"091-953", 2388, 2389), code(u"", 2043, NoRemedyId),
};
// Codes 14 and 37 share this table, which has nothing but its defaults.
constexpr ErrorCodeRecord codes14[] = {
    code(u"", 2052, NoRemedyId),
};
// Several codes share one message and remedy pair, yet each needs its own row because FindCode
// compares the whole code text.
constexpr ErrorCodeRecord codes15[] = {
    code(u"005-121", 2402, 2403), code(u"005-110", 2404, 2405), code(u"005-124", 2406, 2407),
    code(u"050-112", 2408, 2409), code(u"050-121", 2410, 2411), code(u"050-111", 2412, 2413),
    code(u"050-122", 2414, 2415), code(u"050-123", 2416, 2417), code(u"050-113", 2418, 2419),
    code(u"050-129", 2420, 2421), code(u"005-112", 2404, 2405), code(u"005-900", 2404, 2405),
    code(u"", 2055, NoRemedyId),
};
constexpr ErrorCodeRecord codes16[] = {
    code(u"093-930", 2065, 2066), code(u"093-931", 2067, 2068), code(u"093-932", 2069, 2070),
    code(u"093-933", 2071, 2072), code(u"010-351", 2073, 2074), code(u"094-911", 2075, 2076),
    code(u"024-927", 2077, 2078), code(u"091-932", 2457, 2458), code(u"091-933", 2459, 2460),
    code(u"091-934", 2461, 2462), code(u"091-931", 2149, 2150), code(u"", 2064, NoRemedyId),
};
// A row with NoRemedyId still picks its own message, but FromCodeTable then leaves the remedy
// empty.
constexpr ErrorCodeRecord codes17[] = {
    code(u"091-911", 2315, 2316),
    code(u"091-400", 2356, NoRemedyId),
    code(u"", 2166, NoRemedyId),
};
// Statuses 18, 19 and 27 use codes18, codes19 and codes27. UsesPaperTemplate marks them, so a
// remedy found in these tables is filled with the requested paper size and type names.
constexpr ErrorCodeRecord codes18[] = {
    code(u"024-965", 2220, 2221),
    code(u"024-966", 2222, 2223),
    code(u"024-969", 2224, 2225),
    code(u"", 2079, NoRemedyId),
};
constexpr ErrorCodeRecord codes19[] = {
    code(u"024-910", 2081, 2082),
    code(u"024-911", 2083, 2084),
    code(u"024-914", 2198, 2199),
    code(u"", 2080, NoRemedyId),
};
constexpr ErrorCodeRecord codes20[] = {
    code(u"016-718", 2086, 2087),
    code(u"", 2085, NoRemedyId),
};
constexpr ErrorCodeRecord codes21[] = {
    code(u"016-982", 2208, 2209),
    code(u"016-981", 2426, 2427),
    code(u"", 2207, NoRemedyId),
};
constexpr ErrorCodeRecord codes22[] = {
    code(u"016-720", 2089, 2090),
    code(u"016-799", 2091, 2092),
    code(u"", 2088, NoRemedyId),
};
// Six codes share message 2094 without a remedy: they show the same message as 016-757 but no
// remedy text.
constexpr ErrorCodeRecord codes23[] = {
    code(u"016-757", 2094, 2095),       code(u"016-758", 2096, 2097),
    code(u"016-759", 2098, 2099),       code(u"016-756", 2341, 2342),
    code(u"016-537", 2463, 2464),       code(u"016-531", 2094, NoRemedyId),
    code(u"016-532", 2094, NoRemedyId), code(u"016-533", 2094, NoRemedyId),
    code(u"016-534", 2094, NoRemedyId), code(u"016-535", 2094, NoRemedyId),
    code(u"016-536", 2094, NoRemedyId), code(u"", 2093, NoRemedyId),
};
constexpr ErrorCodeRecord codes24[] = {
    code(u"016-383", 2101, 2102), code(u"016-384", 2103, 2104),       code(u"016-385", 2105, 2106),
    code(u"016-386", 2107, 2108), code(u"016-387", 2109, 2110),       code(u"016-391", 2117, 2118),
    code(u"016-392", 2181, 2182), code(u"016-393", 2183, 2184),       code(u"016-394", 2343, 2344),
    code(u"024-360", 2428, 2429), code(u"016-746", 2455, NoRemedyId), code(u"016-734", 2455, NoRemedyId),
    code(u"", 2100, NoRemedyId),
};
constexpr ErrorCodeRecord codes25[] = {
    code(u"024-920", 2361, 2362),
    code(u"", 2360, NoRemedyId),
};
constexpr ErrorCodeRecord codes26[] = {
    code(u"024-946", 2201, 2202),
    code(u"024-947", 2203, 2204),
    code(u"024-948", 2205, 2206),
    code(u"", 2200, NoRemedyId),
};
// The same three codes as codes18 but with other ids, so the text for a hardware code depends on
// which status chose the table.
constexpr ErrorCodeRecord codes27[] = {
    code(u"024-965", 2120, 2121),
    code(u"024-966", 2122, 2123),
    code(u"024-969", 2210, 2211),
    code(u"", 2119, NoRemedyId),
};
constexpr ErrorCodeRecord codes28[] = {
    code(u"016-920", 2376, 2377), code(u"016-921", 2378, 2379), code(u"016-922", 2380, 2381),
    code(u"016-923", 2466, 2467), code(u"016-924", 2468, 2469), code(u"", 2375, NoRemedyId),
};
// The 091-479..482 codes appear here and again in codes36 with different ids; a lookup only ever
// searches the one table of the chosen status.
constexpr ErrorCodeRecord codes35[] = {
    code(u"093-423", 2136, NoRemedyId), code(u"093-424", 2137, NoRemedyId),
    code(u"093-425", 2138, NoRemedyId), code(u"093-426", 2139, NoRemedyId),
    code(u"091-480", 2346, 2470),       code(u"091-481", 2347, 2471),
    code(u"091-482", 2348, 2472),       code(u"091-479", 2349, 2473),
    code(u"091-412", 2350, NoRemedyId), code(u"091-413", 2351, NoRemedyId),
    code(u"091-414", 2352, NoRemedyId), code(u"091-411", 2353, NoRemedyId),
    code(u"094-419", 2355, NoRemedyId), code(u"", 2135, NoRemedyId),
};
// Reuses codes16's ids for 093-930..933 and shares default message 2135 with codes35.
constexpr ErrorCodeRecord codes36[] = {
    code(u"093-930", 2065, 2066),       code(u"093-931", 2067, 2068), code(u"093-932", 2069, 2070),
    code(u"093-933", 2071, 2072),       code(u"091-480", 2457, 2458), code(u"091-481", 2459, 2460),
    code(u"091-482", 2461, 2462),       code(u"091-479", 2149, 2150), code(u"010-421", 2073, NoRemedyId),
    code(u"094-422", 2075, NoRemedyId), code(u"", 2135, NoRemedyId),
};

// Row order is the priority: SelectStatusCode returns the first row whose word has a masked bit
// set. For example, word 2 = 0x1080 matches row 1 (0x1000) and row 8 (0x80), and row 1 wins. Rows
// 0 and 41 have mask 0 and never match, so 41 is reached only as the fallback NoStatusStatusCode.
constexpr PswStatusDefinition definitions[StatusCodeCount] = {
    withMessage(0, 0, 0, 0, 3, noOverlays),
    withMessage(1, 2, 0x1000, 2000, 2, overlays(listA)),
    withMessage(2, 2, 0x400, 2001, 2, overlays(listA)),
    withMessage(3, 2, 0x200, 2002, 2, overlays(listA)),
    withMessage(4, 1, 0x80000, 2002, 2, overlays(listA)),
    withMessage(5, 6, 0x4, 2003, 2, noOverlays),
    withMessage(6, 2, 0x100, 2004, 1, overlays(listA)),
    withMessage(7, 2, 0x10000, 2146, 1, overlays(listA)),
    withCodes(8, 2, 0x80, codes8, 0, overlays(listB)),
    withCodes(9, 3, 0x8000, codes9, 0, noOverlays),
    withCodes(10, 1, 0x200, codes10, 0, overlays(listA)),
    withCodes(11, 3, 0x2000, codes11, 0, noOverlays),
    withCodes(12, 1, 0x8000, codes12, 0, noOverlays),
    withCodes(13, 1, 0x4000, codes13, 0, noOverlays),
    withCodes(14, 1, 0x20, codes14, 0, overlays(listA)),
    withCodes(15, 3, 0x10000, codes15, 0, noOverlays),
    withCodes(16, 3, 0x4000, codes16, 0, noOverlays),
    withCodes(17, 2, 0x200000, codes17, 0, noOverlays),
    withCodes(18, 3, 0x4000000, codes18, 0, noOverlays),
    withCodes(19, 3, 0x40000, codes19, 0, noOverlays),
    withCodes(20, 3, 0x200000, codes20, 0, overlays(listA)),
    withCodes(21, 1, 0x1000, codes21, 0, overlays(listA)),
    withCodes(22, 1, 0x2000, codes22, 0, overlays(listA)),
    withCodes(23, 1, 0x40, codes23, 0, overlays(listA)),
    withCodes(24, 3, 0x8000000, codes24, 0, overlays(listA)),
    withCodes(25, 3, 0x1000000, codes25, 0, noOverlays),
    withCodes(26, 3, 0x40000000, codes26, 0, noOverlays),
    withCodes(27, 3, 0x800000, codes27, 0, noOverlays),
    withCodes(28, 2, 0x20000, codes28, 0, overlays(listA)),
    withMessage(29, 3, 0x1000, 2127, 0, overlays(listA)),
    withMessage(30, 6, 0x2, 2128, 1, overlays(listA)),
    withMessage(31, 3, 0x10, 2130, 3, noOverlays),
    withMessage(32, 3, 0x8, 2131, 3, noOverlays),
    withMessage(33, 4, 0x1, 2133, 1, overlays(listA)),
    withMessage(34, 4, 0x2, 2134, 3, noOverlays),
    withCodes(35, 3, 0x2, codes35, 1, noOverlays),
    withCodes(36, 3, 0x20000, codes36, 1, noOverlays),
    withCodes(37, 1, 0x100, codes14, 1, overlays(listA)),
    withMessage(38, 3, 0x40, 2143, 3, noOverlays),
    withMessage(39, 3, 0x1, 2144, 3, noOverlays),
    withMessage(40, 2, 0x800, 2145, 2, noOverlays),
    withMessage(41, 3, 0, 2999, 2, overlays(listA)),
};

// Only the first unit decides, in the same way FindCode stops on a record whose first unit is 0.
constexpr bool isEndRecord(const ErrorCodeRecord& record) {
    return record.code[0] == 0;
}

// Evaluated by the compiler through the static_assert below, so a misplaced row or a mismatched
// flag and pointer fails the build instead of misbehaving at run time.
constexpr bool tableIsWellFormed() {
    for (std::size_t i = 0; i < StatusCodeCount; ++i) {
        const PswStatusDefinition& d = definitions[i];
        if (d.statusCode != i || (d.hasCodeTable != 0) != (d.codeTable != nullptr))
            return false;
        if ((d.overlayCount != 0) != (d.overlays != nullptr))
            return false;
    }
    return true;
}
static_assert(tableIsWellFormed());

} // namespace

// A fixed-extent view of the static array; nothing is copied.
std::span<const PswStatusDefinition, StatusCodeCount> StatusDefinitionTable() {
    return definitions;
}

// Counts records up to the first end record and includes it, so a table of n codes yields n + 1
// records and back() is the defaults. For example, codes10 yields 2. The count relies on each
// table ending with an end record.
std::span<const ErrorCodeRecord> ErrorCodeTable(const PswStatusDefinition& definition) {
    if (definition.hasCodeTable == 0 || definition.codeTable == nullptr)
        return {};
    std::size_t count = 0;
    while (!isEndRecord(definition.codeTable[count]))
        ++count;
    return {definition.codeTable, count + 1};
}

// The record's overlays field has the exported type, so it is cast back to the PictureOverlay
// array it was built from.
std::span<const PictureOverlay> StatusOverlays(const PswStatusDefinition& definition) {
    if (definition.overlays == nullptr)
        return {};
    return {static_cast<const PictureOverlay*>(definition.overlays), definition.overlayCount};
}

// Views of the static lists themselves, so their addresses match the ones stored in the records.
std::span<const PictureOverlay> StatusOverlayListA() {
    return listA;
}
std::span<const PictureOverlay> StatusOverlayListB() {
    return listB;
}

} // namespace tavo::statuswindow
