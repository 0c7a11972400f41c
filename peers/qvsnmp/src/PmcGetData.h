#pragma once

#include "QvSnmpApi.h"
#include "SnmpExchange.h"

#include <optional>

namespace qvsnmp {

// The GET object handed out by pmc_create_get_data. Used by one thread at a time.
class PmcGetData final : public IPmcGetData {
public:
    PmcGetData() = default;

    void Release() override;
    std::int32_t SetCommunity(const char* community) override;
    std::int32_t Open(const char* host, std::int32_t familyCode, std::int32_t port, std::int32_t version,
                      const char* userName, std::int32_t securityLevel, std::int32_t authProtocol,
                      std::int32_t privProtocol, const char* authPassphrase, const char* privPassphrase,
                      const char* contextName, std::int32_t timeoutMs, std::int32_t retries,
                      std::int32_t reserved) override;
    std::int32_t AddObject(const char* objectId, std::int32_t reserved) override;
    std::int32_t ClearObjects() override;
    std::int32_t Request() override;
    std::int32_t GetValueType(std::int32_t* type) override;
    std::int32_t GetValueBytes(unsigned char* buffer) override;
    std::int32_t GetValueLength(std::int32_t* length) override;
    std::int32_t GetValueInteger(std::int32_t* value) override;

private:
    ~PmcGetData() = default;

    // The answer, fetched on first use.
    const GetResult& answer();
    // The value as the bytes GetValueBytes delivers, or the reason it has none.
    std::int32_t valueBytes(std::string& bytes);

    std::string community_ = "public";
    std::optional<RequestSettings> settings_;
    std::vector<ObjectId> objects_;
    std::optional<GetResult> answer_;
};

} // namespace qvsnmp
