/*
 * Runs the main window's menu commands (Clear History, the update check, Contact us and web links)
 * against a temporary exam database and program folder. The fixture resets the shared startup
 * state, sets the login's user code to 7 and its database to the bank, and gives users 7 and 8
 * progress rows. RecordingUiHooks answers each message box with the value queued by answerNext and
 * keeps every message shown, in order. RecordingOpener collects targets: opened holds those sent
 * to the desktop, shown those for the program's own page view.
 */
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "mainwindow/MenuCommands.h"
#include "tests/support/DebugLogFile.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/RecordingLinkOpener.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include "platform/db/Connection.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kClearQuestion =
    QStringLiteral("All Previous examination history will be cleared!\rDo you want to Continue ?");

class MenuCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Startup state is shared by the whole program, so it is reset before and after each test
        // to keep one test's settings out of the next.
        resetStartupState();
        gLogin.gAppName = QStringLiteral("Ziduver");
        gLogin.gUserCode = QStringLiteral("7");
        gLogin.gExamConnStr = bank.connectionString();
        bank.category(1).questions(1, 3, 1);
        // User 7 gets two rows per question, six in all, and user 8 one per question, three in
        // all. These counts let each test see whose rows a clear removed.
        for (int q = 1; q <= 3; ++q) {
            bank.progress(7, q, ExamBankFixture::Verdict::Right, 0);
            bank.progress(7, q, ExamBankFixture::Verdict::Wrong, 1);
            bank.progress(8, q, ExamBankFixture::Verdict::Wrong, 0);
        }
    }
    void TearDown() override { resetStartupState(); }

    int progressRows(int user)
    {
        return bank.conn().scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress WHERE userid = ?"), {user}).toInt();
    }
    void setup(const QByteArray& generalSettings)
    {
        // Writes setup.xml in the program folder with the given lines inside GeneralSettings, the
        // section the update and contact commands read here.
        home.write(QStringLiteral("setup.xml"),
                   "<?xml version=\"1.0\"?>\n<SetupInfo>\n\t<GeneralSettings>\n" + generalSettings
                       + "\t</GeneralSettings>\n</SetupInfo>\n");
    }

    TempHome home;
    ExamBankFixture bank;
    RecordingUiHooks ui;
};

} // namespace

TEST_F(MenuCommandsTest, ClearHistoryAnsweredNoRemovesNothingAndSaysNothingMore)
{
    // Answering No ends the command after the question: only one message is shown and no row is
    // removed.
    ui.answerNext(ResultNoOrCancel);
    EXPECT_EQ(clearUserHistory(nullptr), ClearHistoryOutcome::Declined);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, kClearQuestion);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Ziduver"));
    EXPECT_EQ(ui.messages()[0].style, YesNo);
    EXPECT_EQ(progressRows(7), 6);
    EXPECT_EQ(progressRows(8), 3);
}

TEST_F(MenuCommandsTest, ClearHistoryAnsweredYesRemovesOnlyTheUsersRowsThenSaysSo)
{
    // Debug is on, so the success line is logged; the old log is removed first so only this test's
    // line is counted.
    gStartup.gDebug = 1;
    removeDebugLog();
    ui.answerNext(ResultYes);
    EXPECT_EQ(clearUserHistory(nullptr), ClearHistoryOutcome::Cleared);
    EXPECT_EQ(progressRows(7), 0) << "every pass";
    EXPECT_EQ(progressRows(8), 3) << "another user's rows stay";
    EXPECT_EQ(ui.messageTexts(), (QStringList{kClearQuestion, QStringLiteral("History cleared......")}));
    EXPECT_EQ(ui.messages()[1].style, OneButton);
    const QStringList lines = debugLogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("History Cleared:mnuHistory_Click:frmMain")));
}

TEST_F(MenuCommandsTest, ClearHistoryDatabaseErrorIsLoggedAndShownInsteadOfTheSuccess)
{
    gStartup.gDebug = 0;
    removeDebugLog();
    // Dropping the table makes the delete fail after the user answers Yes.
    bank.conn().execScript(QStringLiteral("DROP TABLE Qe_Progress"));
    ui.answerNext(ResultYes);
    EXPECT_EQ(clearUserHistory(nullptr), ClearHistoryOutcome::Failed);
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_NE(ui.messages()[1].text, QStringLiteral("History cleared......"));
    // The failure message carries the database error, which names the missing table.
    EXPECT_TRUE(ui.messages()[1].text.contains(QStringLiteral("Qe_Progress"))) << ui.messages()[1].text.toStdString();
    const QStringList lines = debugLogLines();
    ASSERT_EQ(lines.size(), 1) << "logged whatever the debug flag";
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" : mnuHistory_Click : frmMain ")));

    // A user code that is no number never reaches the database.
    ui.clear();
    gLogin.gUserCode = QStringLiteral("7 OR 1=1");
    ui.answerNext(ResultYes);
    EXPECT_EQ(clearUserHistory(nullptr), ClearHistoryOutcome::Failed);
}

// Another program holding the exam: Clear History says so in the program's
// words and removes nothing.
TEST_F(MenuCommandsTest, ClearHistoryUnderAnotherProgramsLockSaysWhyAndRemovesNothing)
{
    // A second connection on the same file takes the exclusive lock, so the delete by Clear
    // History cannot go ahead.
    db::Connection other = db::Connection::openFile(bank.path());
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    ui.answerNext(ResultYes);
    EXPECT_EQ(clearUserHistory(nullptr), ClearHistoryOutcome::Failed);
    // The lock is released before the checks, because progressRows reads the same file and would
    // be shut out while the lock is held.
    other.exec(QStringLiteral("ROLLBACK"));
    ASSERT_EQ(ui.messages().size(), 2u);
    // The message names the exam file by its path and separates its lines with \r\n.
    EXPECT_EQ(ui.messages()[1].text, QStringLiteral("The history could not be cleared.\r\nThe exam database ")
                                         + bank.path()
                                         + QStringLiteral(" is in use by another program.\r\n"
                                                          "Close the other program that uses it, then try again."));
    EXPECT_EQ(progressRows(7), 6);
}

TEST_F(MenuCommandsTest, UpdateCheckAsksTheSetupTextWithOkAndCancel)
{
    // Each answer is queued before the call that asks: Ok makes confirmUpdateCheck return true,
    // and Cancel makes it return false.
    setup("\t\t<UpdateMessage>Ask the server?</UpdateMessage>\n");
    ui.answerNext(ResultOk);
    EXPECT_TRUE(confirmUpdateCheck(nullptr));
    ui.answerNext(ResultNoOrCancel);
    EXPECT_FALSE(confirmUpdateCheck(nullptr));
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Ask the server?"));
    EXPECT_EQ(ui.messages()[0].style, OkCancel);

    // Without the text nothing is asked and nothing opens.
    ui.clear();
    setup("");
    EXPECT_FALSE(confirmUpdateCheck(nullptr));
    ASSERT_EQ(ui.messages().size(), 1u);
    // The one message is a notice with a single button, not a question.
    EXPECT_EQ(ui.messages()[0].style, OneButton);
}

TEST_F(MenuCommandsTest, ContactHelpAndWebLinksOpenThroughTheOpener)
{
    // The ContactUs value has outer blanks, which the command trims. The Help value differs in
    // case from the help file's name on disk.
    setup("\t\t<ContactUs>  mailto:support@example.org  </ContactUs>\n\t\t<Help>ZiduverHelp.htm</Help>\n");
    home.write(QStringLiteral("ziduverhelp.HTM"), "<p>help</p>");
    // The target has outer blanks, a [localpath] prefix and the file name in other case. The shown
    // URL expected below is the file as stored in the program folder, so the prefix resolves to
    // that folder and the name matches regardless of case.
    bank.writer().addUserLink({1, 0, QStringLiteral("Guide"), QStringLiteral(" [localpath]ziduverhelp.htm ")});
    // Link 2 has no target and serial 99 does not exist; both are passed over without a message.
    bank.writer().addUserLink({2, 0, QStringLiteral("Nothing"), std::nullopt});
    bank.writer().addUserLink({3, 0, QStringLiteral("Program"), QStringLiteral("/bin/sh")});

    RecordingOpener opener;
    openContact(opener, nullptr);
    OpenWebLink(1, opener, nullptr);
    OpenWebLink(2, opener, nullptr);
    OpenWebLink(99, opener, nullptr);
    EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    OpenWebLink(3, opener, nullptr);
    EXPECT_EQ(ui.messages().size(), 1u) << "a program from an exam database is refused";

    const QUrl help = QUrl::fromLocalFile(home.file(QStringLiteral("ziduverhelp.HTM")));
    // Help is the program's own window, never the desktop's opener.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("mailto:support@example.org")));
    // An exam's link to an HTML page shows it in the program's own view.
    EXPECT_EQ(opener.shown, std::vector<QUrl>{help});
}

// Contact us comes from setup.xml, which every user of a shared program
// folder may write: it opens what an exam's link may open and nothing else,
// refused with the words the link rules give, the desktop never asked.
TEST_F(MenuCommandsTest, ContactFollowsTheLinkRulesOfAnExamsLinks)
{
    QTemporaryDir outside;
    const QString launcher = outside.filePath(QStringLiteral("run.desktop"));
    {
        QFile file(launcher);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=sh -c true\n");
    }
    home.write(QStringLiteral("Contact.pdf"), "%PDF-1.4\n");
    home.write(QStringLiteral("contact.htm"), "<p>Write to us</p>");
    // A case with both URLs empty must be refused with a message. contact.pdf must reach
    // Contact.pdf on the desktop, and the page must go to the program's own view.
    const struct Case {
        const char* name;
        QString target;
        QUrl opened; // empty: refused
        QUrl shown;  // in the program's own page view
    } cases[] = {
        {"a launcher outside every folder", QUrl::fromLocalFile(launcher).toString(), {}, {}},
        {"the launcher by its path", launcher, {}, {}},
        {"a made-up scheme", QStringLiteral("zidtest://hello"), {}, {}},
        {"a mail attaching a file", QStringLiteral("mailto:support@example.org?attach=/etc/passwd"), {}, {}},
        {"a web page", QStringLiteral("http://example.org/contact"), QUrl("http://example.org/contact"), {}},
        {"a document of the program folder",
         QStringLiteral("contact.pdf"),
         QUrl::fromLocalFile(home.file(QStringLiteral("Contact.pdf"))),
         {}},
        {"a page of the program folder",
         home.file(QStringLiteral("contact.htm")),
         {},
         QUrl::fromLocalFile(home.file(QStringLiteral("contact.htm")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is HTML-escaped so that characters such as & and < pass through the XML file
        // intact.
        setup("\t\t<ContactUs>" + c.target.toHtmlEscaped().toUtf8() + "</ContactUs>\n");
        // Messages are cleared and the opener is made fresh for each case, so the checks see only
        // this case's messages and targets.
        ui.clear();
        RecordingOpener opener;
        openContact(opener, nullptr);
        EXPECT_EQ(opener.opened, c.opened.isEmpty() ? std::vector<QUrl>{} : std::vector<QUrl>{c.opened});
        EXPECT_EQ(opener.shown, c.shown.isEmpty() ? std::vector<QUrl>{} : std::vector<QUrl>{c.shown});
        if (c.opened.isEmpty() && c.shown.isEmpty()) {
            ASSERT_EQ(ui.messages().size(), 1u);
            EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("was not opened: ")))
                << ui.messages()[0].text.toStdString();
        } else {
            EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST_F(MenuCommandsTest, WebLinkOfAnUnreadableDatabaseIsReported)
{
    // The connection string names a file that does not exist, so reading the link fails, one
    // message reports it and nothing opens.
    gLogin.gExamConnStr = QStringLiteral("DBQ=") + home.file(QStringLiteral("none.qzr")) + ";";
    RecordingOpener opener;
    OpenWebLink(1, opener, nullptr);
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(ui.messages().size(), 1u);
}
