// The status definition table as a host gets it: load libWKP8RSZ.so, look up GetPSWStatusTable by name and
// read the records through the pointer it hands out. Nothing of the library is linked in.
#include "platform/abi/WKP8RSZ.h"
#include "tests/interpret/StatusRecordBytes.h"

#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using GetTable = decltype(&GetPSWStatusTable);

class ExportedTable : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binDir = std::getenv("TAVO_BIN_DIR");
        ASSERT_NE(binDir, nullptr) << "TAVO_BIN_DIR names the folder of libWKP8RSZ.so";
        const std::string path = std::string(binDir) + "/libWKP8RSZ.so";
        library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        getTable_ = reinterpret_cast<GetTable>(dlsym(library_, "GetPSWStatusTable"));
        ASSERT_NE(getTable_, nullptr) << "GetPSWStatusTable is exported by name";
    }
    void TearDown() override {
        if (library_ != nullptr)
            dlclose(library_);
    }

    void* library_ = nullptr;
    GetTable getTable_ = nullptr;
};

TEST_F(ExportedTable, HandsOutTheFortyTwoRecordsWithoutAWindow) {
    PswModule module = nullptr;
    const PswStatusDefinition* table = nullptr;
    std::uint32_t count = 0;
    std::uint32_t reserved = 0xDEADBEEF;
    ASSERT_EQ(getTable_(&module, &table, &count, &reserved), 0);
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(count, 42u);
    EXPECT_EQ(reserved, 0u);
    ASSERT_NE(table, nullptr);
    tavo::statuswindow::test::ExpectTableAsHostSeesIt(reinterpret_cast<const unsigned char*>(table));

    const PswStatusDefinition* again = nullptr;
    ASSERT_EQ(getTable_(&module, &again, &count, &reserved), 0);
    EXPECT_EQ(again, table) << "one constant table for the life of the library";
}

} // namespace
