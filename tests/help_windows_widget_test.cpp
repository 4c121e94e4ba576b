/*
 * Tests the exam's help windows. These are the instructions window, which shows the setup file's
 * text for a question type; the explanation window, which writes a question's explanation to an
 * HTML page in the program's own folder and shows it in a browser view; and the plain help widget
 * with its links. The HelpWindows fixture resets startup state, names the application and writes a
 * setup.xml into a temporary home. Its TearDown settles events and then expects neither window to
 * be loaded, so each test must unload or close what it opens. ExplanationWindow adds an exam bank,
 * the page link rules and a recording opener, and removes the opener before the base teardown
 * runs. Modal openings are checked and closed by a zero-delay timer that fires inside the modal
 * loop.
 */
#include "exam/ExamSession.h"
#include "exam/HelpTexts.h"
#include "exam/HelpWindows.h"
#include "exam/windows/WidgetExamHelp.h"
#include "exam/windows/frmHelpSelectandPlace.h"
#include "exam/windows/frmMoreHelp.h"
#include "foundation/SharedState.h"
#include "foundation/WindowTag.h"
#include "foundation/windows/WidgetPageLinks.h"
#include "platform/browser/BrowserView.h"
#include "platform/pages/PageAddress.h"
#include "platform/pages/ServedFiles.h"
#include "tests/support/EventWaits.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/RecordingLinkOpener.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/StrangeFiles.h"
#include "tests/support/TempHome.h"
#include "tests/support/UserClick.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Used as both the application name and its title, so window titles read "Ziduver - Instructions"
// and "Ziduver - Explanation".
const QString kApp = QStringLiteral("Ziduver");

// Builds a setup.xml in which only the MultipleChoice instruction varies. It has no SelectAndPlace
// element, which the case with interactive code 3 relies on to get an empty text.
QByteArray setupXml(const char* multipleChoice)
{
    return QByteArray("<SetupInfo>\n"
                      "\t<ExamEngineSettings>\n"
                      "\t\t<QuestionTypeInstructions>\n"
                      "\t\t\t<MultipleChoice>")
        + multipleChoice
        + "</MultipleChoice>\n"
          "\t\t\t<Essay>Write it out.</Essay>\n"
          "\t\t\t<FillInTheBlank>Fill each box.</FillInTheBlank>\n"
          "\t\t\t<OrderedList>Put them in order.</OrderedList>\n"
          "\t\t\t<Tree>Place each leaf.</Tree>\n"
          "\t\t</QuestionTypeInstructions>\n"
          "\t</ExamEngineSettings>\n"
          "</SetupInfo>\n";
}

class HelpWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStartupState();
        gLogin.gAppName = gLogin.gAppTitle = kApp;
        // Written before any window loads, because the instructions are read from this file.
        home.write(QStringLiteral("setup.xml"), setupXml("Pick one."));
    }
    void TearDown() override
    {
        // Lets pending and deferred-delete events run first, so windows unloaded during the test
        // are really gone when loaded() is checked.
        settle(0);
        EXPECT_EQ(frmHelpSelectandPlace::loaded(), nullptr);
        EXPECT_EQ(frmMoreHelp::loaded(), nullptr);
    }

    TempHome home;
    RecordingUiHooks ui;
};

TEST(ExamHelpWindow, EscClosesIt)
{
    // The QPointer turns null once the widget is deleted. The final delete of data() is then a
    // delete of null, which does nothing; it only frees the widget if closing failed to.
    const QPointer<WidgetExamHelp> help = new WidgetExamHelp(nullptr);
    help->showHelp(QStringLiteral("<p>How the exam works.</p>"));
    help->text()->setFocus();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(help->text(), &escape);
    // After Escape the widget may already be deleted or only hidden; either counts as closed.
    EXPECT_TRUE(!help || !help->isVisible());
    // Runs the deletion that closing queued, after which the guarded pointer must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(help) << "gone once closed";
    delete help.data();
}

TEST_F(HelpWindows, InstructionsShowTheTextOfTheQuestionType)
{
    // Each case gives a question type, an interactive code, the one box expected to be visible and
    // its text. Types 1 to 3 each have their own box, and type 4 chooses its text by interactive
    // code. Interactive code 3 and type 0 both show the interactive box empty.
    const struct Case {
        int type, interactive;
        const char* box;
        const char* text;
    } cases[] = {
        {1, 0, "txtMultiple", "Pick one."},
        {2, 0, "txtEssay", "Write it out."},
        {3, 0, "txtFillInBlank", "Fill each box."},
        {4, 1, "txtinteractive", "Put them in order."},
        {4, 2, "txtinteractive", "Place each leaf."},
        {4, 3, "txtinteractive", ""}, // no SelectAndPlace key in this setup.xml
        {0, 0, "txtinteractive", ""},
    };
    for (const Case& c : cases) {
        frmHelpSelectandPlace& w = frmHelpSelectandPlace::load(c.type, c.interactive, nullptr);
        w.show();
        EXPECT_EQ(w.windowTitle(), "Ziduver - Instructions");
        EXPECT_EQ(w.Command1->text(), "&Close");
        int shown = 0;
        // Counts the visible boxes among all four, so a case fails if none or more than one shows,
        // and checks the name and read-only text of the one that does.
        for (QPlainTextEdit* box : {w.txtMultiple, w.txtEssay, w.txtFillInBlank, w.txtinteractive}) {
            if (!box->isVisible())
                continue;
            ++shown;
            EXPECT_EQ(box->objectName(), QLatin1String(c.box)) << c.type << "/" << c.interactive;
            EXPECT_EQ(box->toPlainText(), QString::fromLatin1(c.text)) << c.type << "/" << c.interactive;
            EXPECT_TRUE(box->isReadOnly());
        }
        EXPECT_EQ(shown, 1) << c.type << "/" << c.interactive;
        // Unloaded before the next case so that TearDown finds no window loaded.
        w.unload();
    }
}

TEST_F(HelpWindows, InstructionsAreReadAgainAtEachActivation)
{
    frmHelpSelectandPlace& w = frmHelpSelectandPlace::load(1, 0, nullptr);
    w.show();
    EXPECT_EQ(w.txtMultiple->toPlainText(), "Pick one.");
    // Rewrites the file while the window stays open. Form_Activate must read it again, which shows
    // the text is not kept from load.
    home.write(QStringLiteral("setup.xml"), setupXml("Pick exactly one."));
    w.Form_Activate();
    EXPECT_EQ(w.txtMultiple->toPlainText(), "Pick exactly one.");
    w.unload();
}

TEST_F(HelpWindows, InstructionsOpenModallyWithTheirTagAndClose)
{
    ExamSession session;
    session.gQuestType = 4;
    session.gInteractiveCode = 2;
    QString tag, text;
    bool visible = false;
    // showQuestionInstructions blocks in a modal loop, so this zero-delay timer runs inside that
    // loop. It records what the window shows and clicks Close to give control back. ASSERT_NE here
    // returns only from the lambda.
    QTimer::singleShot(0, [&] {
        frmHelpSelectandPlace* w = frmHelpSelectandPlace::loaded();
        ASSERT_NE(w, nullptr);
        visible = w->isVisible() && w->isModal();
        tag = windowTag(w);
        text = w->txtinteractive->toPlainText();
        w->Command1->click();
    });
    // Set beforehand so the last check can see that opening the window cleared it.
    gGuard.gExamWindowActive = true;
    // With type 4 and interactive code 2 the text comes from the Tree element, "Place each leaf.".
    // The window carries the tag "L".
    showQuestionInstructions(session, nullptr, QStringLiteral("L"));
    EXPECT_TRUE(visible);
    EXPECT_EQ(tag, "L");
    EXPECT_EQ(text, "Place each leaf.");
    EXPECT_FALSE(gGuard.gExamWindowActive) << "a window over the exam clears the guard";
}

// An exam database with question 5 and its explanation, and the question as
// the explanation window reads it.
class ExplanationWindow : public HelpWindows {
protected:
    void SetUp() override
    {
        HelpWindows::SetUp();
        bank.shownQuestion(5, 1, 0, QStringLiteral("Question five"));
        bank.shownQuestion(6, 1, 0, QStringLiteral("Question six"));
        // The explanation carries a CRLF that must become <br>, a [localpath] link that must
        // resolve into the temporary home (as more.htm does below), and slashes in "and/or" and
        // "1/2" that must survive unchanged.
        setExplanation(5, QStringLiteral("Why:\r\nSee <a href=\"[localpath]more.htm\">and/or</a> 1/2"));
        home.write(QStringLiteral("more.htm"), "<html><body>More page</body></html>");
        question.questCode = 5;
        question.connectionString = bank.connectionString();
        question.fontName = QStringLiteral("Verdana");
        question.fontSize = 12;
        question.examDbPath = bank.path();
        // Links clicked in the view go through the link rules. The recording opener notes shown
        // and opened URLs instead of acting on them, and TearDown uninstalls it before the base
        // checks.
        installPageLinks();
        installLinkOpener(&opener);
    }

    void TearDown() override
    {
        installLinkOpener(nullptr);
        HelpWindows::TearDown();
    }

    void setExplanation(int code, const QVariant& text)
    {
        bank.conn().exec(QStringLiteral("UPDATE Qe_QuestionsHead SET Qq_Explanation = ? WHERE Qq_QuestCode = ?"),
                         {text, code});
    }

    // Reads the page's text by script and collapses whitespace, so the <br> reads as one space:
    // "Why: See and/or 1/2".
    static QString pageText(BrowserView* view)
    {
        return view->runScript(QStringLiteral("document.body ? document.body.innerText : ''")).toString().simplified();
    }

    static bool showing(BrowserView* view, const QString& end)
    {
        // True only when the URL has the given ending and the load completes within 100 ms. It is
        // polled through waitFor, which retries it.
        return view->locationUrl().endsWith(end) && view->waitForLoad(100);
    }

    ExamBankFixture bank;
    frmMoreHelp::Question question;
    RecordingOpener opener;
};

TEST_F(ExplanationWindow, ExplanationPageWithTheProgramFolderLinkAndBack)
{
    frmMoreHelp& w = frmMoreHelp::load(question, nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Ziduver - Explanation");
    // The page loads asynchronously, so the test waits until the view reaches explanation.html.
    ASSERT_TRUE(waitFor([&] { return showing(w.www2, QStringLiteral("/explanation.html")); }));

    // Written into the program's own folder, never the program folder.
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("explanation.html"))));
    QFile file(explanationFilePath(servedPageFiles().ownFolder()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares only from "<body" on, so the file's head may differ from the HTML the window keeps.
    EXPECT_TRUE(file.readAll().endsWith(w.ExplanationHtml().mid(w.ExplanationHtml().indexOf("<body")).toUtf8()));
    EXPECT_TRUE(w.ExplanationHtml().contains(QLatin1String("Why:<br>See ")));
    EXPECT_EQ(pageText(w.www2), "Why: See and/or 1/2");
    const QString link = w.www2->runScript(QStringLiteral("document.links[0].href")).toString();
    EXPECT_EQ(page_address::localPath(QUrl(link)), home.file(QStringLiteral("more.htm")));
    // Settles first so a late history change would already have reached the Back button.
    settle(100);
    EXPECT_FALSE(w.cmdBack->isEnabled()) << "no way back from the explanation itself";

    // A link clicked goes through the link rules, which show an HTML page in
    // the program's own page window, never the desktop's browser; the
    // explanation stays.
    ASSERT_TRUE(userClickOn(w.www2, QStringLiteral("document.links[0]")));
    // A local HTML link lands in opener.shown, meaning the program's own page window, and not in
    // opener.opened, while the view stays on the explanation.
    ASSERT_TRUE(waitFor([&] { return !opener.shown.empty(); }));
    EXPECT_EQ(opener.shown, std::vector<QUrl>{QUrl::fromLocalFile(home.file(QStringLiteral("more.htm")))});
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(showing(w.www2, QStringLiteral("/explanation.html")));
    EXPECT_EQ(pageText(w.www2), "Why: See and/or 1/2");

    EXPECT_FALSE(w.cmdBack->isEnabled());

    // A page the view went on to: Back leads to the explanation, and is off
    // there again.
    w.www2->navigate(QUrl::fromLocalFile(home.file(QStringLiteral("more.htm"))));
    // Going on to another page enables Back once the view has that page.
    ASSERT_TRUE(waitFor([&] { return w.cmdBack->isEnabled() && pageText(w.www2) == "More page"; }));
    w.cmdBack->click();
    ASSERT_TRUE(waitFor([&] { return showing(w.www2, QStringLiteral("/explanation.html")); }));
    ASSERT_TRUE(waitFor([&] { return pageText(w.www2) == "Why: See and/or 1/2"; }));
    settle(100);
    EXPECT_FALSE(w.cmdBack->isEnabled());

    // Back run on the explanation itself writes it again and leaves Back off.
    w.cmdBack_Click();
    ASSERT_TRUE(waitFor([&] { return pageText(w.www2) == "Why: See and/or 1/2"; }));
    w.cmdBack_Click(); // nowhere left to go: the same page again
    ASSERT_TRUE(waitFor([&] { return pageText(w.www2) == "Why: See and/or 1/2"; }));
    EXPECT_FALSE(w.cmdBack->isEnabled());
    // No message box was raised by anything above.
    EXPECT_TRUE(ui.messages().empty());
    w.unload();
}

TEST_F(ExplanationWindow, BlankOrMissingExplanation)
{
    // A null explanation still produces a page, with the text "No explanation given".
    setExplanation(6, QVariant()); // Null
    question.questCode = 6;
    frmMoreHelp& blank = frmMoreHelp::load(question, nullptr);
    blank.show();
    ASSERT_TRUE(waitFor([&] { return showing(blank.www2, QStringLiteral("/explanation.html")); }));
    EXPECT_EQ(pageText(blank.www2), "No explanation given");
    blank.unload();

    // With no row for the code nothing is written: the view stays on about:blank and
    // ExplanationHtml is empty.
    question.questCode = 99; // no row: the view stays blank
    frmMoreHelp& missing = frmMoreHelp::load(question, nullptr);
    missing.show();
    // The blank page may take its time on a busy machine; then nothing else
    // may follow it.
    waitFor([&] { return missing.www2->locationUrl() == QStringLiteral("about:blank"); });
    settle(200);
    EXPECT_EQ(missing.www2->locationUrl(), "about:blank");
    EXPECT_EQ(missing.ExplanationHtml(), QString());
    EXPECT_FALSE(missing.cmdBack->isEnabled());
    EXPECT_TRUE(ui.messages().empty());
    missing.unload();
}

TEST_F(ExplanationWindow, OpensModallyFromTheSessionAndCloses)
{
    ExamSession session;
    session.gQuestCode = 5;
    // The session's launch fields feed the window's connection, font and database path, here Arial
    // at size 10.
    session.launch.gQuizConnStr = bank.connectionString();
    session.launch.gQuizFontName = QStringLiteral("Arial");
    session.launch.gQuizFontSize = 10;
    session.launch.gQuizExamDbPath = bank.path();
    QString tag, page;
    QTimer::singleShot(0, [&] {
        frmMoreHelp* w = frmMoreHelp::loaded();
        ASSERT_NE(w, nullptr);
        tag = windowTag(w);
        page = w->ExplanationHtml();
        w->cmdOK->click();
    });
    showQuestionExplanation(session, nullptr, QStringLiteral("L"));
    EXPECT_EQ(tag, "L");
    // With size 10 in the session, the page's style carries font-size:12px, and the explanation
    // text follows the style directly.
    EXPECT_TRUE(page.contains(QLatin1String("font-family: Arial; font-size:12px\">Why:"))) << page.toStdString();
}

} // namespace

namespace {

// The help file lies in a folder other users may write: a picture it names
// that is a FIFO or a device is not read, and the help shows at once.
TEST(ExamHelpWindow, APictureThatWouldNeverEndIsNotRead)
{
    TempHome home;
    ASSERT_TRUE(strange_files::makeFifo(home.file(QStringLiteral("fifo.png"))));
    // Watches the home folder; fired() afterwards tells whether the help blocked on the FIFO.
    FifoWatchdog watchdog(home.path(), 3);
    WidgetExamHelp help(nullptr);
    // Names the same FIFO by a relative path and by an absolute path, plus /dev/zero, a device
    // that never ends. The help text must still appear after a 50 ms settle.
    help.showHelp(QStringLiteral("<p>Help text<img src='fifo.png'><img src='%1'><img src='file:///dev/zero'></p>")
                      .arg(home.file(QStringLiteral("fifo.png"))));
    settle(50);
    EXPECT_FALSE(watchdog.fired()) << "the help waited on a FIFO";
    EXPECT_TRUE(help.text()->toPlainText().contains(QStringLiteral("Help text")));
    help.close();
}

// The program's help window: its links follow the same rules as a page's.
TEST(ExamHelpWindowLinks, GoThroughTheLinkRulesAndJumpsStayInTheText)
{
    TempHome home;
    RecordingUiHooks ui;
    RecordingOpener opener;
    installLinkOpener(&opener);
    WidgetExamHelp help(nullptr);
    help.showHelp(QStringLiteral("<p><a href='#end'>down</a></p><p id=end><a name=end>end</a></p>"));
    // Clicks are simulated by emitting anchorClicked. A fragment jump stays in the text, the https
    // link reaches opener.opened, and the unknown scheme produces exactly one message that names
    // it.
    emit help.text()->anchorClicked(QUrl(QStringLiteral("#end")));
    EXPECT_TRUE(opener.opened.empty()) << "a jump within the help text";
    emit help.text()->anchorClicked(QUrl(QStringLiteral("https://example.org/help")));
    emit help.text()->anchorClicked(QUrl(QStringLiteral("zidtest://hello")));
    // Uninstalled before the assertions, so a failing ASSERT cannot leave the opener installed.
    installLinkOpener(nullptr);
    EXPECT_EQ(opener.opened, std::vector<QUrl>{QUrl(QStringLiteral("https://example.org/help"))});
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.contains(QLatin1String("zidtest://hello")));
}

} // namespace
