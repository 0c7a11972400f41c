/*
 * Maps printer paper size and paper type codes to string ids by a linear search of two constant
 * tables. A code that neither table holds yields 0, and the caller supplies its own fallback text
 * for that.
 */
#include "statuswindow/interpret/PaperNames.h"

#include <array>

namespace tavo::statuswindow {
namespace {

// One size code with two ids, the normal name and the rotated name; only codes 37 and 27 have a
// rotated id that differs from the normal one.
struct PaperSize {
    std::uint32_t code;
    int nameId;
    int rotatedId;
};

constexpr std::array<PaperSize, 20> paperSizes{{
    {1, 4001, 4001},  {9, 4002, 4002},  {11, 4003, 4003},   {13, 4004, 4004},   {41, 4005, 4005},
    {5, 4006, 4006},  {7, 4007, 4007},  {20, 4008, 4008},   {37, 4009, 4025},   {28, 4010, 4010},
    {27, 4011, 4026}, {43, 4013, 4013}, {69, 4014, 4014},   {31, 4015, 4015},   {1237, 4016, 4016},
    {91, 4017, 4017}, {73, 4018, 4018}, {1239, 4019, 4019}, {1238, 4021, 4021}, {256, 4020, 4020},
}};

struct PaperType {
    std::uint32_t code;
    int nameId;
};

constexpr std::array<PaperType, 28> paperTypes{{
    {0, 4101},  {23, 4102}, {4, 4113},  {1, 4104},  {13, 4105}, {6, 4106},  {5, 4107},
    {12, 4108}, {24, 4109}, {7, 4110},  {3, 4111},  {39, 4114}, {40, 4115}, {10, 4116},
    {41, 4117}, {29, 4201}, {32, 4202}, {31, 4213}, {33, 4204}, {34, 4205}, {35, 4207},
    {36, 4208}, {37, 4209}, {38, 4211}, {43, 4214}, {45, 4215}, {44, 4216}, {42, 4217},
}};

// Only the low two bits of the orientation byte count. For example, orientation 0x06 masks to 2,
// so size 37 gives 4025; orientation 0x03 masks to 3, so it gives 4009.
constexpr std::uint8_t orientationMask = 0x3;
constexpr std::uint8_t rotated = 2;

} // namespace

int PaperSizeNameId(std::uint32_t sizeCode, std::uint8_t orientation) {
    for (const PaperSize& size : paperSizes) {
        if (size.code == sizeCode)
            return (orientation & orientationMask) == rotated ? size.rotatedId : size.nameId;
    }
    // No id in the table is 0, so 0 can serve as the not-found result.
    return 0;
}

int PaperTypeNameId(std::uint32_t typeCode) {
    for (const PaperType& type : paperTypes) {
        if (type.code == typeCode)
            return type.nameId;
    }
    return 0;
}

} // namespace tavo::statuswindow
