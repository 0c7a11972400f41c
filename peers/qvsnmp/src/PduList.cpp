/*
 * Keeps up to 1024 parsed object identifiers for a caller across the C interface and hands them
 * back as dotted text. Release deletes the object, so it must be the last call made on it.
 */
#include "PduList.h"

#include <cstring>

namespace qvsnmp {
namespace {
constexpr std::size_t MaxObjects = 1024;
}

void PduList::Release() {
    delete this;
}

std::int32_t PduList::Count() {
    return static_cast<std::int32_t>(objects_.size());
}

std::int32_t PduList::AddObject(const char* objectId) {
    if (!objectId || objects_.size() == MaxObjects) {
        return ErrorArgument;
    }
    // The input is read up to 1024 bytes and does not need a NUL within that range; parseObjectId
    // then validates the text.
    const auto parsed = parseObjectId(std::string_view(objectId, strnlen(objectId, 1024)));
    if (!parsed) {
        return ErrorArgument;
    }
    objects_.push_back(*parsed);
    return Ok;
}

std::int32_t PduList::ObjectAt(std::int32_t index, char* buffer256) {
    if (!buffer256 || index < 0 || static_cast<std::size_t>(index) >= objects_.size()) {
        return ErrorArgument;
    }
    const ObjectId& object = objects_[static_cast<std::size_t>(index)];
    const std::string text = formatObjectId(object.data(), object.size());
    // The buffer is cleared before the size check, so an identifier too long for DeviceTextSize
    // leaves an empty text along with ErrorValueSize.
    std::memset(buffer256, 0, DeviceTextSize);
    if (text.size() >= DeviceTextSize) {
        return ErrorValueSize;
    }
    std::memcpy(buffer256, text.data(), text.size());
    return Ok;
}

std::int32_t PduList::RemoveAll() {
    objects_.clear();
    return Ok;
}

} // namespace qvsnmp
