/*
 * Checks the Tool Box help lookup: each helped window has a distinct topic file, and FindHelpFile
 * picks the first existing file from HelpCandidates in a fixed order of precedence. It also checks
 * that the shipped help pages link only to files that exist. The link test also opens the English
 * start page in a QTextBrowser to check its title and, on request, save a screenshot. The first
 * and third tests read the help under TAVO_HELP_DIR; the second builds its files in a temporary
 * folder.
 */
#include "QtPrinting.h"
#include "toolbox/ui/shell/HelpPath.h"
#include "toolbox/ui/shell/LanguageTable.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

// The navigation pane's fourteen pages and the selection window.
constexpr int HelpedDialogs[] = {103, 104, 105, 106, 134, 135, 109, 139, 119, 140, 117, 118, 124, 127, 131};

QString ShippedHelpFile(quint16 language) {
    // TAVO_HELP_DIR is a string-literal macro, so it joins with "/" at compile time.
    return QStringLiteral(TAVO_HELP_DIR "/") + HelpFileName(language);
}

// Creates the parent folders and an empty file; the tests below show an empty file is enough for
// FindHelpFile to accept it.
void Touch(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(HelpTopicsTest, EveryWindowHasItsOwnTopicInEveryLanguage) {
    QStringList topics;
    for (int dialogId : HelpedDialogs) {
        const QString topic = HelpTopicFileName(dialogId);
        EXPECT_TRUE(topic.endsWith(QStringLiteral(".html"))) << dialogId;
        topics << topic;
    }
    // With duplicates removed the count must still be 15, so no two windows share a topic.
    topics.removeDuplicates();
    EXPECT_EQ(topics.size(), static_cast<qsizetype>(std::size(HelpedDialogs))) << "one topic per window";
    // Ids without a topic give an empty name.
    EXPECT_TRUE(HelpTopicFileName(0).isEmpty());
    EXPECT_TRUE(HelpTopicFileName(101).isEmpty());

    for (quint16 language : SupportedLanguages) {
        const QString start = ShippedHelpFile(language);
        EXPECT_TRUE(QFileInfo(start).isFile()) << qPrintable(start);
        // Id 0 asks for no topic and gets the start page itself.
        EXPECT_EQ(FindHelpFile(start, 0), start);
        // A language's topics live beside its start page, in a folder named after that page
        // without its extension.
        const QString folder = QFileInfo(start).path() + u'/' + QFileInfo(start).completeBaseName();
        for (int dialogId : HelpedDialogs) {
            // The language's own topic, not the English fallback.
            EXPECT_EQ(FindHelpFile(start, dialogId), folder + u'/' + HelpTopicFileName(dialogId))
                << language << " " << dialogId;
        }
    }
}

TEST(HelpTopicsTest, AMissingFileFallsBackToEnglishThenToNone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString french = dir.filePath(QStringLiteral("WKB8RSF.html"));
    const QString english = dir.filePath(QStringLiteral("WKB8RSE.html"));
    const QString frenchTopic = dir.filePath(QStringLiteral("WKB8RSF/chart-print.html"));
    const QString englishTopic = dir.filePath(QStringLiteral("WKB8RSE/chart-print.html"));
    // Order of precedence: the language's topic, the English topic, the language's start page,
    // then the English start page. For English the repeated entries are dropped, and id 0 has no
    // topics at all.
    EXPECT_EQ(HelpCandidates(french, 124), (QStringList{frenchTopic, englishTopic, french, english}));
    EXPECT_EQ(HelpCandidates(english, 124), (QStringList{englishTopic, english}));
    EXPECT_EQ(HelpCandidates(french, 0), (QStringList{french, english}));
    EXPECT_TRUE(HelpCandidates(QString(), 124).isEmpty());

    // Nothing there: the caller shows "Cannot find file.".
    EXPECT_TRUE(FindHelpFile(french, 124).isEmpty());
    // Each Touch adds a more preferred file and the result moves to it: English start page, then
    // French start page, then English topic, then French topic.
    Touch(english);
    EXPECT_EQ(FindHelpFile(french, 124), english);
    Touch(french);
    EXPECT_EQ(FindHelpFile(french, 124), french);
    Touch(englishTopic);
    EXPECT_EQ(FindHelpFile(french, 124), englishTopic);
    EXPECT_EQ(FindHelpFile(french, 127), french) << "another page's topic is no fallback";
    Touch(frenchTopic);
    EXPECT_EQ(FindHelpFile(french, 124), frenchTopic);
    // A folder named like a topic is not a help file.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("WKB8RSF/reports.html"))));
    EXPECT_EQ(FindHelpFile(french, 105), french);
}

// Every link of every help page leads to a file of the help; the English start page, as a help viewer shows
// it, goes to TAVO_SCREENSHOT_DIR when that is set.
TEST(HelpTopicsTest, EveryLinkLeadsToAHelpFile) {
    // Captures the path before any '#' fragment; an href that is only a fragment has no characters
    // to match and is skipped.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    int links = 0;
    QDirIterator pages(QStringLiteral(TAVO_HELP_DIR), {QStringLiteral("*.html")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString page = pages.next();
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : link.globalMatch(text)) {
            // Targets resolve relative to the folder of the page that links them.
            const QString target = QFileInfo(page).dir().filePath(match.captured(1));
            EXPECT_TRUE(QFileInfo(target).isFile())
                << qPrintable(page) << " -> " << qPrintable(match.captured(1));
            ++links;
        }
    }
    // More than 135 links in all, so an empty or unread help folder cannot pass.
    EXPECT_GT(links, 9 * 15);

    int argc = 1;
    char name[] = "help-test";
    char* argv[] = {name, nullptr};
    // A widget needs a QApplication, which is created only here, after the file checks.
    QApplication application(argc, argv);
    QTextBrowser viewer;
    viewer.resize(760, 640);
    viewer.setSource(QUrl::fromLocalFile(ShippedHelpFile(LanguageEnglish)));
    // documentTitle comes from the page's title element.
    EXPECT_EQ(viewer.documentTitle(), QStringLiteral("Tool Box Help"));
    if (const QString folder = qEnvironmentVariable("TAVO_SCREENSHOT_DIR"); !folder.isEmpty())
        viewer.grab().save(QDir(folder).filePath(QStringLiteral("toolbox-help-start.png")));
}

} // namespace
} // namespace tavo::toolbox
