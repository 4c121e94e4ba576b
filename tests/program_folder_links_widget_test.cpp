// In multi-user mode every user of the installation may write the program
// folder. What one of them leaves there under the names the program writes
// (a symbolic link to another user's file, or dangling into a folder outside)
// changes nothing the program writes: the tree question's pages, the
// explanation, the question sheet and the debug log. Each is still shown
// (the log's line goes to standard error), and the tree question still
// answers, grades and saves.
#include "exam/ExamSession.h"
#include "exam/QuestionList.h"
#include "exam/links/ReturnToMainWindowLink.h"
#include "exam/windows/frmMoreHelp.h"
#include "exam/windows/frmZiduver.h"
#include "foundation/DebugLog.h"
#include "foundation/ExamBankWriter.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "platform/browser/BrowserView.h"
#include "platform/db/Connection.h"
#include "results/windows/frmoffLineQuestions.h"
#include "tests/support/EventWaits.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/ExamLaunchRecord.h"
#include "tests/support/PageActions.h"
#include "tests/support/PlantedLinks.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/TempHome.h"
#include "tests/support/UserDataFolder.h"
#include "tools/mkdata/SampleInstallation.h"

#include <QAction>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Lets gtest print a QString in a failed expectation as its UTF-8 text between double quotes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The one time limit handed to every script run, page load and waitFor in this file.
constexpr int kWait = 30000;
// The question code of the tree question SetUp writes; the explanation, the question sheet and the
// progress query use the same code.
constexpr int kTree = 5;
// The script expression for the document of the frame named 'left', where the TreeView element and
// the picking functions are used; inPage binds it to `doc`.
const QString kTreeFrame = QStringLiteral("window.frames['left'].document");

// Runs an expression in a page's document `doc` (with the page actions) and
// gives its value as text.
QString inPage(BrowserView* view, const QString& document, const QString& expression)
{
    // The expression runs inside a function whose try/catch turns a thrown script error into text
    // starting with "error: ", so callers can put the failure in their message; the page actions
    // are pasted between `doc` and the expression so their functions are defined, and String()
    // makes a boolean come back as "true" or "false".
    return view
        ->runScript(QStringLiteral("(function () { try { var doc = %1; %2 return String(%3); } catch (e) { return "
                                   "'error: ' + e; } })()")
                        .arg(document, QString::fromUtf8(kPageActions), expression),
                    kWait)
        .toString();
}

// Each test gets a fresh temporary home, exam bank and recording UI hooks, the members at its end;
// SetUp fills the bank and TearDown ends any exam still running.
class ProgramFolderLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settle(0);
        resetSharedState();
        writeStaticPageFiles(home.path());
        // SetUp gives the return link a handler that does nothing, and TearDown takes it away
        // again with nullptr.
        ReturnToMainWindowLink::wire([] {});
        // A tree question (its right placement "Fruit#Apple,Tools#Saw") with
        // an explanation.
        bank.category(1, {}, true);
        // Type 4 with interactive 2 are the values the page tests in question_page_test.cpp name
        // Interactive and Tree, so this row is a tree question.
        ExamBankWriter::QuestionRow row;
        row.code = kTree;
        row.category = 1;
        row.chapter = 0;
        row.type = 4;
        row.interactive = 2;
        row.text = QStringLiteral("Sort the things");
        row.explanation = QStringLiteral("Apples are fruit.");
        row.difficulty = 1;
        bank.writer().addQuestion(row);
        // The two rows offer the nodes Fruit and Tools, the leaves Apple and Saw and the root
        // Things; the two answers place Apple under Fruit and Saw under Tools.
        bank.writer().addInteractiveRow({kTree, "Fruit", 1, "Apple", 1, QStringLiteral("Things")});
        bank.writer().addInteractiveRow({kTree, "Tools", 2, "Saw", 2, QStringLiteral("Things")});
        bank.writer().addInteractiveAnswer({kTree, "Apple", 1, "Fruit", 1});
        bank.writer().addInteractiveAnswer({kTree, "Saw", 2, "Tools", 2});
    }

    void TearDown() override
    {
        // A row that returned early can leave its exam open; the Yes is queued before the click
        // because ending the exam asks first, and ending it here keeps the next test from finding
        // a running window.
        if (frmZiduver* w = frmZiduver::running()) {
            ui.answerNext(ResultYes);
            w->cmdEndExam_Click();
        }
        settle(0);
        ReturnToMainWindowLink::wire(nullptr);
    }

    // Takes the exam, places the leaves right in the tree's own frame, and
    // ends it: "" when the answer was recorded, graded right and saved.
    QString answerTheTreeQuestion()
    {
        frmZiduver::launch(testLaunchRecord({QStringLiteral("PRACTICE"), 1, bank.path(), 60}, "Ziduver"));
        settle();
        frmZiduver* w = frmZiduver::running();
        // A null window means the launch did not open the exam; the recorded messages are returned
        // to say why.
        if (!w)
            return QStringLiteral("the exam did not start: ") + ui.messageTexts().join(QLatin1Char('|'));
        // Waits for the page to load and then for the TreeView element to appear in the left
        // frame; on failure the top document's text is returned to show what was loaded instead.
        if (!w->www1->waitForLoad(kWait)
            || !waitFor([&] { return inPage(w->www1, kTreeFrame, "!!doc.getElementById('TreeView')") == "true"; },
                        kWait))
            return QStringLiteral("the tree is not shown: ")
                + inPage(w->www1, QStringLiteral("document"), QStringLiteral("doc.body.innerText"));
        // The script picks each leaf in list D1, then its node in the tree, then presses ' Move
        // '; any error thrown stops it, and inPage returns "error: ..." in place of "ok".
        const QString moved = inPage(w->www1, kTreeFrame,
                                     "(function () { pick('D1', 'Apple'); pickTree('Fruit'); press(' Move     '); "
                                     "pick('D1', 'Saw'); pickTree('Tools'); press(' Move     '); return 'ok'; })()");
        if (moved != QLatin1String("ok"))
            return QStringLiteral("the leaves did not move: ") + moved;
        // A one-question exam records on its menu's Next.
        w->mnuNext->trigger();
        // Row 1 of the grid is the only question's row; its recorded answer and grade are read
        // right after Next, before the exam is ended.
        const QString recorded = w->session.msflex.text(1, colUserAnswer);
        const QString correct = w->session.msflex.text(1, colCorrect);
        // Next must raise no message; any one fails the row with its text.
        if (!ui.messages().empty())
            return QStringLiteral("a message: ") + ui.messageTexts().join(QLatin1Char('|'));
        // End Exam asks first.
        ui.answerNext(ResultYes);
        w->cmdEndExam_Click();
        settle(0);
        // The hooks' record is cleared after ending, before the test's own check that no message
        // was shown.
        ui.clear();
        // The recorded answer puts '#' between a node and its leaf and ',' between nodes, and "1"
        // in the grade column means right.
        if (recorded != QLatin1String("Fruit#Apple,Tools#Saw") || correct != QLatin1String("1"))
            return QStringLiteral("recorded \"%1\", graded \"%2\"").arg(recorded, correct);
        // A save that worked leaves exactly one progress row marked correct for user 2 and this
        // question.
        const int saved = bank.conn()
                              .scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress WHERE userid = 2 AND "
                                                     "QuestionID = ? AND Correct <> 0"),
                                      {kTree})
                              .toInt();
        return saved == 1 ? QString() : QStringLiteral("the right answer was not saved");
    }

    QString showTheExplanation()
    {
        frmMoreHelp::Question question;
        question.questCode = kTree;
        question.connectionString = bank.connectionString();
        question.fontName = QStringLiteral("Verdana");
        question.fontSize = 12;
        question.examDbPath = bank.path();
        frmMoreHelp& w = frmMoreHelp::load(question, nullptr);
        w.show();
        // Waits until the view's address ends in explanation.html and its text carries the
        // explanation SetUp wrote; the window is unloaded either way, so the next row opens a new
        // one.
        const bool shown = waitFor(
            [&] {
                return w.www2->locationUrl().endsWith(QLatin1String("/explanation.html"))
                    && inPage(w.www2, QStringLiteral("document"), QStringLiteral("doc.body.innerText"))
                           .contains(QLatin1String("Apples are fruit."));
            },
            kWait);
        w.unload();
        return shown ? QString() : QStringLiteral("the explanation is not shown");
    }

    QString showTheQuestionSheet()
    {
        // The session is filled by hand, without an exam window: one tree question of type 4 with
        // choice order "0" in row 1 of its grid.
        ExamSession session;
        session.launch.gAppTitle = QStringLiteral("Ziduver");
        session.launch.gQuizConnStr = bank.connectionString();
        session.launch.gQuizExamDbPath = bank.path();
        session.launch.gQuizFontName = QStringLiteral("Verdana");
        session.launch.gQuizFontSize = 12;
        session.msflex.addQuestion(kTree, 4);
        session.msflex.addColumn();
        session.msflex.setText(1, colChoiceOrder, QStringLiteral("0"));
        auto window = std::make_unique<frmoffLineQuestions>(session);
        window->show();
        // Three waits in turn: the window must build its HTML, its view must load, and the loaded
        // address must end in PrintQuestions.html with the question text in the body; the
        // unique_ptr destroys the window when the method returns.
        const bool shown =
            waitFor([&] { return !window->pageHtml().isEmpty(); }, kWait) && window->www1->waitForLoad(kWait)
            && waitFor(
                [&] {
                    return window->www1->locationUrl().endsWith(QLatin1String("/PrintQuestions.html"))
                        && inPage(window->www1, QStringLiteral("document"), QStringLiteral("doc.body.innerText"))
                               .contains(QLatin1String("Sort the things"));
                },
                kWait);
        return shown ? QString() : QStringLiteral("the question sheet is not shown");
    }

    static QString writeTheLog()
    {
        // Standard error is captured for this scope, and the row expects exactly the line and one
        // newline there, whatever was planted at debug.log.
        const CapturedStandardError standardError;
        WriteLog(QStringLiteral("a line of the log"));
        return standardError.text() == QLatin1String("a line of the log\n")
            ? QString()
            : QStringLiteral("the line went elsewhere: ") + standardError.text();
    }

    // The folder where SetUp writes the static page files and where each row plants its links.
    TempHome home;
    ExamBankFixture bank;
    RecordingUiHooks ui;
};

TEST_F(ProgramFolderLinksTest, NothingTheProgramWritesThereFollowsALinkAndEveryPageStillShows)
{
    // Each row names what is shown, the file names the program writes for it, and the call that
    // shows it.
    const struct Row {
        const char* what;
        QStringList names;
        std::function<QString()> show; // "" when shown (and, for the tree, answered, graded and saved)
    } rows[] = {
        {"the tree question's pages",
         {QStringLiteral("left.htm"), QStringLiteral("Question.htm")},
         [this] { return answerTheTreeQuestion(); }},
        {"the explanation", {QStringLiteral("explanation.html")}, [this] { return showTheExplanation(); }},
        {"the question sheet", {QStringLiteral("PrintQuestions.html")}, [this] { return showTheQuestionSheet(); }},
        {"the debug log", {QStringLiteral("debug.log")}, [] { return writeTheLog(); }},
    };
    // Every row runs once with links to existing files and once with dangling links.
    for (const PlantedLinks::Target target : {PlantedLinks::Target::Existing, PlantedLinks::Target::Dangling}) {
        for (const Row& row : rows) {
            // The trace names the row and the kind of link, so a failure says which of the eight
            // runs it was.
            SCOPED_TRACE(testing::Message() << row.what << ", links " << PlantedLinks::name(target));
            // The links exist only for this row's pass; harm() must come back empty as well as
            // show(), and the hooks must have recorded no message.
            const PlantedLinks links(home.path(), row.names, target);
            EXPECT_EQ(row.show(), QString());
            EXPECT_EQ(links.harm(), QString());
            EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
            ui.clear();
        }
        // Emptying the progress table lets the tree question's count of saved right answers be 1
        // again on the next pass.
        bank.conn().exec(QStringLiteral("DELETE FROM Qe_Progress"));
    }
}

} // namespace
