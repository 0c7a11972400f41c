// The resolver is asked with zeroed hints, never with none: glibc turns missing hints into AI_ADDRCONFIG,
// and an IPv6 literal then does not resolve on a host without a global IPv6 address. This program stands in
// for getaddrinfo to see the hints each call passes, then lets the real one answer.
#include "platform/spooler/FileSpooler.h"
#include "toolbox/comm/spooler/SpoolerPorts.h"

#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mutex>
#include <netdb.h>
#include <utility>
#include <vector>

namespace {

struct SeenCall {
    bool hadHints = false;
    int flags = 0;
    int family = 0;
};

std::mutex seenMutex;
std::vector<SeenCall> seen;

std::vector<SeenCall> TakeSeen() {
    const std::lock_guard lock(seenMutex);
    return std::exchange(seen, {});
}

} // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
    using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    {
        const std::lock_guard lock(seenMutex);
        seen.push_back({hints != nullptr, hints ? hints->ai_flags : 0, hints ? hints->ai_family : 0});
    }
    return real(node, service, hints, res);
}

namespace {

using namespace tavo::platform;
using namespace tavo::toolbox;

TEST(ResolverHintsTest, HostNamesAreResolvedWithZeroedHints) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("spooler.json");
    ASSERT_TRUE(WriteSpoolerFile(file, SpoolerFileContent{}));
    const FileSpooler spooler(file);

    for (const char* name : {"::1", "127.0.0.1", "localhost", "2001:db8::5"}) {
        SCOPED_TRACE(name);
        TakeSeen();
        EXPECT_TRUE(ResolveHostNumeric(QString::fromLatin1(name), spooler).has_value());
        const std::vector<SeenCall> calls = TakeSeen();
        ASSERT_FALSE(calls.empty()) << "the resolver was not asked";
        for (const SeenCall& call : calls) {
            EXPECT_TRUE(call.hadHints);
            EXPECT_EQ(call.flags, 0);
            EXPECT_EQ(call.family, AF_UNSPEC);
        }
    }
}

} // namespace
