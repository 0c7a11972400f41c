#pragma once

#include "ObjectId.h"
#include "QvSnmpApi.h"

namespace qvsnmp {

// The list handed out by pms_create_pdu_list: object identifiers for a later request.
class PduList final : public IPmsPduList {
public:
    PduList() = default;

    void Release() override;
    std::int32_t Count() override;
    std::int32_t AddObject(const char* objectId) override;
    std::int32_t ObjectAt(std::int32_t index, char* buffer256) override;
    std::int32_t RemoveAll() override;

private:
    ~PduList() = default;
    std::vector<ObjectId> objects_;
};

} // namespace qvsnmp
