#pragma once

// What an offscreen status window test stands in: the application, the registry and the runtime folder
// inside a folder of the test's own, and an in-process manager that answers like an available printer.

#include "FakeManager.h"
#include "statuswindow/status/StatusItemTable.h"
#include "support/TestApplication.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::test {

class WindowEnvironment : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        qputenv("TAVO_REGISTRY_ROOT", folder.path().toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
    }
    QTemporaryDir folder;
};

// Every item present and zero, but the printer available, the user allowed, and every toner at 80 %.
inline void SetAvailablePrinter(FakeManager& fake) {
    for (const statuswindow::StatusItemTemplate& item : statuswindow::statusItemTemplates()) {
        const std::uint32_t size = item.size == statuswindow::VariableItemSize ? 4 : item.size;
        fake.values[std::u16string(item.name)] = std::vector<std::uint8_t>(size, 0);
    }
    fake.values[u"PrinterExtStatus"] = dwordBytes(7);
    fake.values[u"UserAuthority"] = dwordBytes(1);
    fake.values[u"TonerRemain"] = {80, 80, 80, 80};
}

} // namespace tavo::test
