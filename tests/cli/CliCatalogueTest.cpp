// The settings pages as toolbox-cli reads and writes them: what a document's keys turn into, from the pages'
// own declarations and rules.
#include "toolbox/cli/SettingsCatalogue.h"

#include <gtest/gtest.h>

namespace tavo::toolbox::cli {
namespace {

const PageSettings& PageNamed(const QString& name) {
    for (const PageSettings& page : SettingsPages())
        if (page.page == name)
            return page;
    ADD_FAILURE() << "no page " << name.toStdString();
    return SettingsPages().front();
}

// The job and its timing for a document, as an import plans them on a printer that reported the defaults.
struct PlannedWrite {
    QString job;
    std::pair<quint32, int> timing;
};

PlannedWrite Plan(const PageSettings& page, const QMap<QString, QString>& document, const PrinterFacts& facts,
                  SettingValues values = {}) {
    const SettingInputs inputs = InputsFor(page, values, facts, document);
    PlannedWrite planned;
    planned.job =
        BuildWriteJob(page.declaration->rows, inputs, facts, values, EnglishTexts(), page.composite);
    planned.timing = page.timing(planned.job, values);
    return planned;
}

// The Service Tools page's waits: the printer ready before the toner permission or the altitude, and a pause
// after an altitude change.
TEST(CliCatalogueTest, ServiceToolsWritesWaitAsThePageDoes) {
    const PageSettings& page = PageNamed(QStringLiteral("Service Tools"));
    SettingValues printer;
    printer.Set(u"IWAALTITUDE", QStringLiteral("0"));
    printer.Set(u"IWACUSTOMTONER", QStringLiteral("OFF"));
    printer.Set(u"IWANMPAPER_DSTY", QStringLiteral("HEAVY"));
    const struct {
        const char* name;
        QMap<QString, QString> document;
        quint32 statusOption;
        int delayMs;
    } cases[] = {
        {"nothing differs", {{QStringLiteral("IWAALTITUDE"), QStringLiteral("0")}}, 0, 0},
        {"density only", {{QStringLiteral("IWANMPAPER_DSTY"), QStringLiteral("LIGHT")}}, 0, 0},
        {"toner", {{QStringLiteral("IWACUSTOMTONER"), QStringLiteral("ON")}}, 1, 0},
        {"altitude", {{QStringLiteral("IWAALTITUDE"), QStringLiteral("2")}}, 1, 3000},
    };
    PrinterFacts facts;
    facts.firmwareNew = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlannedWrite planned = Plan(page, c.document, facts, printer);
        EXPECT_EQ(planned.timing.first, c.statusOption) << planned.job.toStdString();
        EXPECT_EQ(planned.timing.second, c.delayMs);
    }
}

} // namespace
} // namespace tavo::toolbox::cli
