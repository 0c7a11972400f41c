// Without libQVSNMP.so beside the program, every SNMP request fails and the search finds nothing. The test
// runs a copy of its own program from a folder that holds no library.

#include "toolbox/comm/snmp/NetworkSearch.h"
#include "toolbox/comm/snmp/SnmpClient.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace tavo::test {
namespace {

constexpr char ChildVariable[] = "TAVO_SNMP_MISSING_LIBRARY_CHILD";

TEST(MissingLibraryTest, RequestsFailAndSearchFindsNothing) {
    if (std::getenv(ChildVariable)) {
        EXPECT_FALSE(toolbox::SnmpClient::Create(QStringLiteral("127.0.0.1")));
        toolbox::NetworkPrinterList list;
        EXPECT_FALSE(toolbox::SearchNetworkPrinters(list));
        EXPECT_TRUE(list.isEmpty());
        return;
    }
    namespace fs = std::filesystem;
    char folderTemplate[] = "/tmp/tavo-nolib-XXXXXX";
    ASSERT_TRUE(mkdtemp(folderTemplate));
    const fs::path folder(folderTemplate);
    const fs::path copy = folder / "snmp_client_test";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
    std::string program = copy.string();
    std::string filter = "--gtest_filter=MissingLibraryTest.*";
    char* arguments[] = {program.data(), filter.data(), nullptr};
    setenv(ChildVariable, "1", 1);
    setenv("QVSNMP_DISCOVERY_HOSTS", "127.0.0.1",
           1); // never broadcast, should the library be found after all
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    int status = -1;
    if (spawned == 0) {
        waitpid(child, &status, 0);
    }
    unsetenv(ChildVariable);
    fs::remove_all(folder);
    ASSERT_EQ(spawned, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy without the library failed";
}

} // namespace
} // namespace tavo::test
