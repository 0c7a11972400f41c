// Binding the status manager by name: a missing library gives 1, the first missing entry point 2..11.
#include "statuswindow/status/ManagerLibrary.h"
#include "statuswindow/status/StatusManagerClient.h"

#include <QString>
#include <gtest/gtest.h>

using namespace tavo::statuswindow;

namespace {

// A stub library lacking entry point number `missing`; 0 names the stub that has every required
// entry.
QString stub(int missing) {
    return qEnvironmentVariable("TAVO_STUB_DIR") + QStringLiteral("/libstub_qvsrm_%1.so").arg(missing);
}

TEST(ManagerBinding, EachMissingPieceGivesItsResult) {
    struct Case {
        QString file;
        int expected;
    };
    // A path that does not exist must give 1, and the complete stub must give 0.
    std::vector<Case> cases{{QStringLiteral("/nonexistent/libQVSRM.so"), 1}, {stub(0), 0}};
    for (int missing = 2; missing <= 11; ++missing)
        cases.push_back({stub(missing), missing});
    for (const Case& c : cases) {
        ManagerLibrary library;
        EXPECT_EQ(library.bind(c.file), c.expected) << c.file.toStdString();
        // A library counts as bound only when bind returned 0.
        EXPECT_EQ(library.isBound(), c.expected == 0);
    }
}

TEST(ManagerBinding, AManagerThatRefusesTheSessionGives16AndTheOptionalEntryMayBeMissing) {
    ManagerLibrary library;
    ASSERT_EQ(library.bind(stub(0)), 0);
    // The complete stub lacks this entry yet binds with 0.
    EXPECT_EQ(library.entryPoints().RegSetValueHKLM, nullptr);
    int window = 0;
    StatusManagerClient client(library.entryPoints(), &window);
    // The stub's open refuses the session, so open reports SessionNotOpened.
    EXPECT_EQ(client.open(u"Office"), SessionNotOpened);
}

} // namespace
