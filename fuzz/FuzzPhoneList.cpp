// Arbitrary telephone lists through the reader. The first two bytes are the user's locale; the rest is the
// file. A list that comes back has entries, exactly one default where its index says, and fields cut to size;
// the same bytes behind a DTD never give a list.
#include "statuswindow/links/PhoneList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void CheckList(const tavo::statuswindow::PhoneList& list) {
    if (list.entries.empty() || list.defaultIndex >= list.entries.size())
        std::abort();
    std::size_t defaults = 0;
    for (const tavo::statuswindow::PhoneEntry& entry : list.entries) {
        if (entry.name.size() > tavo::statuswindow::MaxPhoneFieldLength ||
            entry.number.size() > tavo::statuswindow::MaxPhoneFieldLength)
            std::abort();
        defaults += entry.isDefault ? 1 : 0;
    }
    if (defaults != 1 || !list.entries[list.defaultIndex].isDefault)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const auto locale = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
    const QByteArray xml(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    if (const auto list = tavo::statuswindow::ParsePhoneList(xml, u"P7315ex", locale))
        CheckList(*list);
    const QByteArray withDtd = "<?xml version=\"1.0\"?><!DOCTYPE PhoneBook [<!ENTITY e \"x\">]>" + xml;
    if (xml.trimmed().startsWith('<') && !xml.contains("<?xml") &&
        tavo::statuswindow::ParsePhoneList(withDtd, u"P7315ex", locale))
        std::abort();
    return 0;
}
