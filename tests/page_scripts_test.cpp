/*
 * Checks how a page's answer-script file is classified and how the user is told about it. A
 * throwaway program folder gets one file for each case: absent, a dangling link, a folder, a FIFO,
 * a link leading out, an oversized file and a usable script. Each is passed through pageFileState
 * against a ServedFiles rooted at that folder, and then through pageScriptProblemText. A second
 * part checks which file missingPageFile blames for a tree page or a plain page, and that a page
 * with no answer gets no script.
 */
#include "exam/PageScripts.h"
#include "platform/pages/ServedFiles.h"
#include "tests/support/StrangeFiles.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Why a page's file did not come, as the disk and the served files tell it,
// and the message that names the file, why, and what to do.
TEST(PageScripts, TheMessageNamesTheFileAndWhyItDidNotCome)
{
    // home is the program folder; outside is a second folder, so that out.js can be a link whose
    // target lies beyond it.
    TempHome home;
    QTemporaryDir outside;
    home.write(QStringLiteral("good.js"), "window.do1 = function () {};");
    home.write(QStringLiteral("outside.js"), "");
    // The file is written in the home and then moved out, so that out.js links to a file that
    // exists, just outside the program folder.
    QFile::rename(home.file(QStringLiteral("outside.js")), outside.path() + QStringLiteral("/outside.js"));
    ASSERT_TRUE(QFile::link(outside.path() + QStringLiteral("/outside.js"), home.file(QStringLiteral("out.js"))));
    // gone.js is never written, so this link has no target; the table expects it to count as
    // Missing, not as a link leading out.
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("gone.js")), home.file(QStringLiteral("dangling.js"))));
    ASSERT_TRUE(strange_files::makeFolder(home.file(QStringLiteral("folder.js"))));
    ASSERT_TRUE(strange_files::makeFifo(home.file(QStringLiteral("fifo.js"))));
    // qint64(5) << 20 is 5 × 1 048 576 = 5 242 880 bytes, past the 4 MB limit that the TooLarge
    // message names.
    ASSERT_TRUE(strange_files::makeSparse(home.file(QStringLiteral("big.js")), "//", qint64(5) << 20));
    ServedFiles served;
    // pageFileState judges links and sizes against this program folder, so it must be the home
    // itself.
    served.setProgramFolder(home.path());

    const struct {
        const char* name;
        PageFileState state;
        const char* why;
    } cases[] = {
        {"none.js", PageFileState::Missing, " could not be found: "},
        {"dangling.js", PageFileState::Missing, " could not be found: "},
        {"folder.js", PageFileState::NotRegular, " was refused: it is not a regular file: "},
        {"fifo.js", PageFileState::NotRegular, " was refused: it is not a regular file: "},
        {"out.js", PageFileState::LeadsOut, " was refused: it is a link that leads out of the program folder: "},
        {"big.js", PageFileState::TooLarge, " was refused: it is larger than 4 MB: "},
        {"good.js", PageFileState::Usable, " did not run (it is damaged, or not an answer script of this program): "},
    };
    // pageScriptFor gives an optional; it is dereferenced here, so these arguments must yield a
    // script.
    const PageScript script = *pageScriptFor(1, 0, home.path());
    // Set up before the loop and read after it, so any FIFO open that waits is caught.
    FifoWatchdog watchdog(home.path(), 3);
    for (const auto& c : cases) {
        const QString file = home.file(QString::fromLatin1(c.name));
        const PageFileState state = pageFileState(file, served);
        EXPECT_EQ(state, c.state) << c.name;
        // The message is the caller's text, CR LF, the script's path with the reason, the effect,
        // CR LF, and the remedy naming the bare file name.
        EXPECT_EQ(pageScriptProblemText(QStringLiteral("The answer could not be checked."), script, file, state),
                  QStringLiteral("The answer could not be checked.\r\nThe question page's answer script ") + file
                      + QLatin1String(c.why)
                      + QStringLiteral("without it the page reports no answer.\r\nAsk the administrator to put back "
                                       "the program's ")
                      + QString::fromLatin1(c.name)
                      + QStringLiteral(" (ziduver-mkdata --static-files writes it anew), then try again."))
            << c.name;
    }
    EXPECT_FALSE(watchdog.fired()) << "a FIFO was opened in a way that waits";

    // The tree: its frame page is named as such, and which file is missing
    // follows what the page showed.
    const PageScript tree = *pageScriptFor(4, 2, home.path());
    // With an empty list, a "frame" report blames the tree's frame page and a "handlers" report
    // blames its script.
    EXPECT_EQ(missingPageFile(tree, {}, QStringLiteral("frame")), tree.framePage);
    EXPECT_EQ(missingPageFile(tree, {}, QStringLiteral("handlers")), tree.script);
    EXPECT_EQ(missingPageFile(tree, {QStringLiteral("new.js")}, QStringLiteral("frame")), std::nullopt);
    EXPECT_EQ(missingPageFile(script, {QStringLiteral("new.js")}, QStringLiteral("handlers")), script.script)
        << "another script's report is not this one's";
    EXPECT_EQ(missingPageFile(script, {}, QStringLiteral("ok")), std::nullopt) << "an installation's own script";
    // With an empty caller text, the message opens with CR LF and uses the tree's own wording for
    // its frame page.
    EXPECT_TRUE(pageScriptProblemText(QString(), tree, tree.framePage, PageFileState::Missing)
                    .startsWith(QStringLiteral("\r\nThe tree question's frame page ") + tree.framePage
                                + QStringLiteral(" could not be found")));
    EXPECT_FALSE(pageScriptFor(4, 9, home.path()).has_value()) << "a page with no answer needs no script";
}

} // namespace
