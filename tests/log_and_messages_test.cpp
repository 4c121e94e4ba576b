/*
 * Checks the debug log, two display helpers and the message-box rules. The log sits in the
 * TempHome folder, and a test that points setProgramFolder elsewhere sets it back to home.path()
 * before reading the log. Each log write must either append one CRLF-ended line to a regular file
 * or, when that fails or the name is no plain file, put the line with a bare newline on standard
 * error, with control characters escaped. The message checks pin each style's buttons and results,
 * how the label breaks lines and the HTML error page.
 */
#include "foundation/DebugLog.h"
#include "foundation/DisplayRoutines.h"
#include "foundation/Messages.h"
#include "foundation/ProgramFolder.h"
#include "foundation/SharedState.h"
#include "tests/support/DebugLogFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/StrangeFiles.h"
#include "tests/support/TempHome.h"
#include "tests/support/UserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

// A line the log cannot take (its folder gone, its disk full) goes to
// standard error rather than nowhere.
TEST(DebugLog, AppendsLinesAndALineItCannotWriteGoesToStandardError)
{
    TempHome home;
    // The earlier line shows that writes append to the file rather than replace it.
    home.write(QStringLiteral("debug.log"), "earlier\r\n");
    {
        const CapturedStandardError standardError;
        WriteLog(QStringLiteral("first"));
        WriteLog(QStringLiteral("second"));
        EXPECT_EQ(standardError.text(), QString());
    }
    EXPECT_EQ(readDebugLog(), QStringLiteral("earlier\r\nfirst\r\nsecond\r\n"));

    {
        const CapturedStandardError standardError;
        {
            // The append fails under this limit, so the line goes to standard error; the inner
            // scope lifts the limit before the next write.
            const FileSizeLimit full(8);
            WriteLog(QStringLiteral("on a full disk"));
        }
        // A folder that does not exist makes opening the log fail, yet the call must still return
        // normally.
        setProgramFolder(home.file(QStringLiteral("no/such/folder")));
        EXPECT_NO_THROW(WriteLog(QStringLiteral("in no folder")));
        EXPECT_EQ(standardError.text(), QStringLiteral("on a full disk\nin no folder\n"));
        WriteLogAndStandardError(QStringLiteral("told twice"));
        EXPECT_TRUE(standardError.text().endsWith(QLatin1String("told twice\n")));
    }
    setProgramFolder(home.path());
    // Neither failed write reached the file.
    EXPECT_EQ(readDebugLog(), QStringLiteral("earlier\r\nfirst\r\nsecond\r\n"));
    WriteLogAndStandardError(QStringLiteral("told twice"));
    EXPECT_TRUE(readDebugLog().endsWith(QLatin1String("told twice\r\n")));
}

// A logged text may come from an exam or a folder's name: its line breaks
// and other control characters show as escapes, so one call writes one line,
// in the log and on standard error alike.
TEST(DebugLog, ATextWithLineBreaksStaysOneVisibleLine)
{
    TempHome home;
    const QString text =
        QStringLiteral("Exam folder x\r\nforged line\nrm -rf ~\x1b[2J\u2028\u2029\u0085\x7f\tend \u00e9");
    const QString shown = QStringLiteral(R"(Exam folder x\r\nforged line\nrm -rf ~\x1b[2J\u2028\u2029\u0085\x7f\tend )")
        + QStringLiteral("\u00e9");
    WriteLog(text);
    EXPECT_EQ(readDebugLog(), shown + QStringLiteral("\r\n"));
    const CapturedStandardError standardError;
    WriteLogAndStandardError(text);
    EXPECT_EQ(readDebugLog(), shown + QStringLiteral("\r\n") + shown + QStringLiteral("\r\n"));
    // With the folder gone, both writes end on standard error, each escaped and each on its own
    // line.
    setProgramFolder(home.file(QStringLiteral("no/such/folder")));
    WriteLog(text);
    EXPECT_EQ(standardError.text(), shown + QStringLiteral("\n") + shown + QStringLiteral("\n"));
    setProgramFolder(home.path());
}

// debug.log lies in a folder every user of the installation may write: a
// link in its name (to a file of another user's, or to none yet), a hard link
// to another file or a FIFO takes no line and makes no file; the line goes to
// standard error and nothing waits.
TEST(DebugLog, OnlyARegularFileOfOneNameIsAppended)
{
    const struct Case {
        const char* name;
        std::function<void(const QString& log, const QString& victim)> plant;
    } cases[] = {
        {"link to a file", [](const QString& log, const QString& victim) { QFile::link(victim, log); }},
        {"dangling link",
         [](const QString& log, const QString& victim) { QFile::link(victim + QStringLiteral(".new"), log); }},
        {"hard link",
         [](const QString& log, const QString& victim) {
             ::link(QFile::encodeName(victim).constData(), QFile::encodeName(log).constData());
         }},
        {"FIFO", [](const QString& log, const QString&) { strange_files::makeFifo(log); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        QTemporaryDir outside;
        // The victim lies outside the program folder, so the checks can see whether the log wrote
        // through a link into it or made a file beside it, such as the dangling link's .new
        // target.
        const QString victim = outside.filePath(QStringLiteral("victim"));
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the victim's own file\n");
        file.close();
        c.plant(home.file(QStringLiteral("debug.log")), victim);
        // Opening a FIFO for writing can block until a reader comes, so the watchdog records
        // whether it had to fire.
        FifoWatchdog watchdog(home.path(), 3);
        const CapturedStandardError standardError;
        WriteLog(QStringLiteral("a line"));
        EXPECT_EQ(standardError.text(), QStringLiteral("a line\n"));
        EXPECT_FALSE(watchdog.fired()) << "the log waited on a FIFO";
        QFile after(victim);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), QByteArray("the victim's own file\n"));
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                  QStringList{QStringLiteral("victim")});
    }

    // A log made new is no file others can write to.
    TempHome home;
    WriteLog(QStringLiteral("first"));
    // 0x0022 is Qt's WriteGroup plus WriteOther.
    EXPECT_EQ(QFileInfo(debugLogPath()).permissions() & 0x0022, QFileDevice::Permissions());
}

TEST(DisplayRoutines, FileExistsAndCharsPerLine)
{
    TempHome home;
    // With debug off, finding a file or refusing a folder leaves the log empty.
    gStartup.gDebug = 0;
    home.write(QStringLiteral("a.txt"), "x");
    EXPECT_TRUE(FileExists(home.file(QStringLiteral("a.txt"))));
    EXPECT_FALSE(FileExists(home.path()));
    EXPECT_EQ(readDebugLog(), QString());
    EXPECT_FALSE(FileExists(home.file(QStringLiteral("missing.txt"))));
    EXPECT_EQ(readDebugLog().count(QStringLiteral("\r\n")), 1) << "a missing file leaves one error line, debug off";

    EXPECT_EQ(charsPerLine(300, 6), 45);
    EXPECT_EQ(charsPerLine(300, 0), -1);
}

TEST(MessageBox, ButtonsAndResultsPerStyle)
{
    struct Case {
        short style;
        const char* left;
        const char* right;
        short leftResult;
    };
    // Style 1 has no left button, so its left result goes unchecked. Every style answers -2 for
    // the right button, while the left button gives -1 for style 3 and 100 for the rest.
    for (const Case& c : {Case{1, "", "OK", 100}, Case{2, "Yes", "No", 100}, Case{3, "Ok", "Cancel", -1},
                          Case{4, "Save", "Go Back", 100}, Case{7, "OK", "OK", 100}}) {
        const MessageButtons buttons = messageButtonsFor(c.style);
        EXPECT_EQ(buttons.left, QString::fromLatin1(c.left)) << c.style;
        EXPECT_EQ(buttons.right, QString::fromLatin1(c.right)) << c.style;
        if (*c.left) {
            EXPECT_EQ(messageResultFor(c.style, 0), c.leftResult) << c.style;
        }
        EXPECT_EQ(messageResultFor(c.style, 1), -2) << "the right-hand button, the single OK included";
        EXPECT_EQ(buttons.middle.isEmpty(), c.style != 4) << "only save, discard or go back has a middle button";
    }
    EXPECT_EQ(messageButtonsFor(SaveDiscardCancel).middle, QStringLiteral("Discard"));
    // Index 2 is the middle button.
    EXPECT_EQ(messageResultFor(SaveDiscardCancel, 2), ResultDiscard);
}

TEST(MessageBox, LineBreaksOfEveryKindBreakTheLabelOnce)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // CR, LF and CRLF each make one break, but LF followed by CR makes two. So a\n\rb and a\n\r\nb
    // both show one empty line between a and b.
    for (const Case& c : {Case{"one\rtwo", "one\ntwo"}, Case{"one\ntwo", "one\ntwo"}, Case{"one\r\ntwo", "one\ntwo"},
                          Case{"\r\nDuplicate Exam Code found.\rFollowing Exam(s) will be discarded \rb.qzr",
                               "\nDuplicate Exam Code found.\nFollowing Exam(s) will be discarded \nb.qzr"},
                          Case{"a\r\rb", "a\n\nb"}, Case{"a\n\r\nb", "a\n\nb"}, Case{"a\n\rb", "a\n\nb"},
                          Case{"no break", "no break"}, Case{"", ""}}) {
        EXPECT_EQ(messageBoxLines(QString::fromLatin1(c.text)), QString::fromLatin1(c.shown)) << c.text;
    }
}

TEST(MessageBox, HtmlMessagePageKeepsLinesAndMarkup)
{
    // Each CRLF becomes <br> plus a newline, markup passes through unescaped, and two more <br>
    // end the text.
    const QString page = dbMessagePage(QStringLiteral("Line one\r\nLine <b>two</b>"));
    EXPECT_TRUE(page.contains(QStringLiteral("Line one<br>\nLine <b>two</b><br><br></font> </body></html>")));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<html><HEAD> <SCRIPT> ")));
    EXPECT_TRUE(page.contains(QStringLiteral(" <font face=Arial size=2>")));
    EXPECT_TRUE(page.contains(QStringLiteral("Sorry, you don't have permission to do this.")));
}

} // namespace
