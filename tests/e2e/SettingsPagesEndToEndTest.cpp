// The real WKB8RSZ on the simulated printer over the network, by keyboard alone (its key script): it changes
// one setting on each of the System Settings, Panel Language and Network Settings pages and applies it. The
// printer then holds exactly the new values, and its log exactly the three jobs.
#include "ToolBoxEndToEnd.h"

namespace tavo::test {
namespace {

// From the first page (focus on the Help link): to the tab bar and on to "Printer Maintenance" (the focus
// goes on into its list), into System Settings (the first field is "Sleep": one step up), back to Apply and
// press it; back to the list, down past Maintenance and Tray Settings to Panel Language (one language down),
// Apply; down past TCP/IP Settings to Network Settings, past "Display" to the web tool's box, clear it, Apply
// (the restart question is answered with OK, which is not Yes: no restart).
constexpr char Keys[] = "Tab Right Tab Down Shift+Tab Shift+Tab Space "
                        "Shift+Tab Down Down Down Tab Down Shift+Tab Shift+Tab Space "
                        "Shift+Tab Down Down Tab Tab Space Shift+Tab Shift+Tab Shift+Tab Space";

class SettingsPagesEndToEndTest : public ToolBoxEndToEndTest {
protected:
    void SetUp() override { WriteQueueOnPort("IP_" + sim.address()); }
};

TEST_F(SettingsPagesEndToEndTest, ChangesOneSettingOnEachPageByKeyboard) {
    ASSERT_TRUE(RunScript(Keys)) << "the key script did not end; trace:\n"
                                 << ReadLines(tracePath()).join('\n').toStdString();
    EndCleanly();
    EXPECT_TRUE(ReadLines(messagePath()).isEmpty())
        << "messages: " << ReadLines(messagePath()).join(' ').toStdString();

    // The jobs that changed something: every line that is not a query.
    QStringList written;
    for (const QByteArray& request : sim.requests()) {
        for (const QString& line : PjlLines(request)) {
            if (!line.startsWith("@PJL INFO") && !line.startsWith("@PJL DINQUIRE") &&
                !line.startsWith("@PJL ECHO"))
                written.append(line);
        }
    }
    EXPECT_EQ(written, (QStringList{"@PJL DEFAULT POWERSAVETIME=11", "@PJL DEFAULT LANG=FRENCH",
                                    "@PJL DEFAULT IWAHTTP=OFF"}));
    EXPECT_EQ(sim.control("get POWERSAVETIME").value(0), "11");
    EXPECT_EQ(sim.control("get LANG").value(0), "FRENCH");
    EXPECT_EQ(sim.control("get IWAHTTP").value(0), "OFF");
    EXPECT_EQ(sim.control("get IWAWIRELESSHTTP").value(0), "ON");
    for (const QString& event : sim.events())
        EXPECT_FALSE(event.startsWith("ignored") || event.startsWith("unknown") || event == "reboot")
            << event.toStdString();
}

} // namespace
} // namespace tavo::test
