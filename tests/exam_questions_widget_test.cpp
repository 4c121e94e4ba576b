// The exam window's questions: the page of each question type with the real
// page scripts, answers given through the page's own controls and recorded
// by Next, navigation per mode, the practice alert panel, the scenario view
// and the questions that cannot be shown.
#include "exam/QuestionList.h"
#include "exam/links/ReturnToMainWindowLink.h"
#include "exam/windows/frmZiduver.h"
#include "foundation/ExamBankWriter.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/BrowserView.h"
#include "platform/db/Connection.h"
#include "tests/support/DebugLogFile.h"
#include "tests/support/EventWaits.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/ExamLaunchRecord.h"
#include "tests/support/PageActions.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/TempHome.h"
#include "tools/mkdata/SampleInstallation.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTimer>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

// Lets googletest print a QString in a failed expectation as its text in double quotes, converted
// with toStdString, instead of as the object's bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The timeout for every page load, every script run and the wait for the tree frame's tree.
constexpr int kWait = 15000;
// The application name given to testLaunchRecord on each launch.
const QString kAppName = QStringLiteral("Ziduver");

// ---------------------------------------------------------------------------
// Questions of every type, written with the bank writer.

enum Kind { Choice, Essay, Fill, Ordered, Tree, Place };

// The test's own record of a written question, kept so that a question code read from the session
// can be turned back into its kind.
struct Question {
    int code;
    Kind kind;
    QString text;
};

// Writes the question's head row with category 1, chapter 0 and difficulty 1, so every question
// lands in the one category that each test sets up with bank.category(1, ...). The caller picks
// type and interactive: addQuestion passes 1 for choice, 2 for essay, 3 for fill, and 4 for the
// interactive kinds, with interactive 1 for ordered, 2 for tree and 3 for place.
void addHead(ExamBankWriter& writer, const Question& q, int type, int interactive)
{
    ExamBankWriter::QuestionRow row;
    row.code = q.code;
    row.category = 1;
    row.chapter = 0;
    row.type = type;
    row.interactive = interactive;
    row.text = q.text;
    row.difficulty = 1;
    writer.addQuestion(row);
}

// The answer rows of each kind: the right answers are "1," (choice), an essay
// naming money, "paris" (fill), "First,Second,Third" (ordered), "dog,cat"
// (place) and "Fruit#Apple#Pear,Tools#Saw" (tree).
void addQuestion(ExamBankWriter& w, const Question& q)
{
    // Each kind writes its head row with its own type codes and then its answer rows; answerFor
    // gives the right and wrong actions that match these rows.
    switch (q.kind) {
    case Choice:
        addHead(w, q, 1, 0);
        w.addChoice({q.code, 1, QStringLiteral("Alpha"), true});
        w.addChoice({q.code, 2, QStringLiteral("Beta"), false});
        w.addChoice({q.code, 3, QStringLiteral("Gamma"), false});
        break;
    case Essay:
        addHead(w, q, 2, 0);
        // The alternatives are split by "|". answerFor's right essay "Money, mostly" is expected
        // to be judged right against them, and its wrong essay holds neither word.
        w.addFillAnswer(q.code, QStringLiteral("cash|money"));
        break;
    case Fill:
        addHead(w, q, 3, 0);
        // answerFor types "paris" in lower case and expects it to be judged right. The apostrophe
        // test relies on the "O'Brien" alternative when it types "o'brien".
        w.addFillAnswer(q.code, QStringLiteral("Paris|Lutetia|O'Brien"));
        break;
    case Ordered:
        addHead(w, q, 4, 1);
        // The rows' first texts come in the order Third, First, Second, and their second texts in
        // the order First, Second, Third. answerFor adds items in that second order for the right
        // answer.
        w.addInteractiveRow({q.code, QStringLiteral("Third"), 1, QStringLiteral("First"), 1});
        w.addInteractiveRow({q.code, QStringLiteral("First"), 2, QStringLiteral("Second"), 2});
        w.addInteractiveRow({q.code, QStringLiteral("Second"), 3, QStringLiteral("Third"), 3});
        break;
    case Place:
        // The answer rows put dog at Place one and cat at Place two, which is why the right order
        // that answerFor picks is dog, then cat.
        addHead(w, q, 4, 3);
        w.addInteractiveRow({q.code, QStringLiteral("cat"), 1, QStringLiteral("Place one"), 1});
        w.addInteractiveRow({q.code, QStringLiteral("dog"), 2, QStringLiteral("Place two"), 2});
        w.addInteractiveAnswer({q.code, QStringLiteral("Place one"), 1, QStringLiteral("dog"), 0});
        w.addInteractiveAnswer({q.code, QStringLiteral("Place two"), 2, QStringLiteral("cat"), 0});
        break;
    case Tree:
        // All three rows share the root "Things". The third row has an empty first text and a 0,
        // so it only adds the leaf Pear. The answers put Apple and Pear under Fruit and Saw under
        // Tools.
        addHead(w, q, 4, 2);
        w.addInteractiveRow({q.code, QStringLiteral("Fruit"), 1, QStringLiteral("Apple"), 1, QStringLiteral("Things")});
        w.addInteractiveRow({q.code, QStringLiteral("Tools"), 2, QStringLiteral("Saw"), 2, QStringLiteral("Things")});
        w.addInteractiveRow({q.code, QString(), 0, QStringLiteral("Pear"), 3, QStringLiteral("Things")});
        w.addInteractiveAnswer({q.code, QStringLiteral("Apple"), 1, QStringLiteral("Fruit"), 1});
        w.addInteractiveAnswer({q.code, QStringLiteral("Pear"), 2, QStringLiteral("Fruit"), 1});
        w.addInteractiveAnswer({q.code, QStringLiteral("Saw"), 3, QStringLiteral("Tools"), 2});
        break;
    }
}

// ---------------------------------------------------------------------------
// The user's actions in a page document `doc`; each returns "ok" or the
// error.

const QString kPage = QStringLiteral("document");
// A tree question's controls and its TreeView live in the frame named "left", so tree actions and
// the tree check run against that frame's document and not against the top page.
const QString kTreeFrame = QStringLiteral("window.frames['left'].document");

// Wraps the body in a function that runs at once, binds doc to the chosen document and puts the
// kPageActions helpers ahead of the body. For a value it returns String(body), so a boolean comes
// back as "true" or "false". Otherwise it runs the body and returns 'ok'. For example,
// script(kPage, "tick('1')") yields "ok", or "error: ..." when tick throws. A thrown error comes
// back as text so that EXPECT_EQ prints it.
QString script(const QString& document, const QString& body, bool value = false)
{
    return QStringLiteral("(function () { try { var doc = %1; %2 %3 } catch (e) { return 'error: ' + e; } })()")
        .arg(document, QString::fromUtf8(kPageActions),
             value ? QStringLiteral("return String(%1);").arg(body) : body + QStringLiteral("; return 'ok';"));
}

// Each test gets a fresh temporary home, an exam bank, UI hooks that record and answer message
// boxes, and a map of the questions written to the bank.
class ExamQuestionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settle(0);
        // A test may only start when no exam window from an earlier test is still running.
        ASSERT_EQ(frmZiduver::running(), nullptr);
        // The debug log is removed so that the missing-row test reads only its own entries. The
        // return link gets a callback that does nothing, and TearDown takes it away again by
        // wiring nullptr.
        writeStaticPageFiles(home.path());
        removeDebugLog();
        ReturnToMainWindowLink::wire([] {});
    }

    void TearDown() override
    {
        // A test that leaves its exam open gets it ended here. A Yes is queued first for the "Do
        // you want to end exam?" confirmation that End Exam raises.
        if (frmZiduver* w = frmZiduver::running()) {
            ui.answerNext(ResultYes);
            w->cmdEndExam_Click();
        }
        settle(0);
        ReturnToMainWindowLink::wire(nullptr);
        // The scenario test sets this shared global to 1, so it goes back to 0 before the next
        // test.
        gStartup.gBlockRightClick = 0;
    }

    // Writes the question to the fixture's bank and remembers it, so onScreen can find its kind
    // later.
    void add(const Question& q)
    {
        addQuestion(bank.writer(), q);
        questions[q.code] = q;
    }

    // Starts an exam of `count` questions in `mode` on the fixture's bank and waits until its
    // first page is ready. The failure message lists any messages the start raised. It throws
    // rather than using ASSERT, because googletest's ASSERT macros only work in functions that
    // return void.
    frmZiduver& launch(const char* mode, int count)
    {
        frmZiduver::launch(testLaunchRecord({QString::fromLatin1(mode), count, bank.path(), 60}, kAppName));
        settle();
        frmZiduver* w = frmZiduver::running();
        EXPECT_NE(w, nullptr) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        if (!w)
            throw std::runtime_error("the exam did not start");
        ready(*w);
        return *w;
    }

    // The page on screen has loaded, the tree frame has drawn its tree.
    void ready(frmZiduver& w)
    {
        // For a tree question, the page load alone is not enough: the tree frame must also hold
        // its TreeView element before actions can run in it.
        ASSERT_TRUE(w.www1->waitForLoad(kWait));
        // Type 4 with interactive code 2 is the tree kind that addQuestion writes.
        if (w.session.gQuestType == 4 && w.session.gInteractiveCode == 2) {
            ASSERT_TRUE(waitFor(
                [&] { return value(w, kTreeFrame, "!!doc.getElementById('TreeView')") == QLatin1String("true"); },
                kWait));
        }
    }

    // Returns the expression's value as a string, or "error: ..." when the script throws.
    static QString value(frmZiduver& w, const QString& document, const char* expression)
    {
        return w.www1->runScript(script(document, QString::fromUtf8(expression), true), kWait).toString();
    }

    // Runs the actions and waits for them.
    static void act(frmZiduver& w, const QString& document, const QString& actions)
    {
        // The failure message shows the actions, so a broken helper call can be told apart from
        // the others.
        EXPECT_EQ(w.www1->runScript(script(document, actions), kWait).toString(), QStringLiteral("ok"))
            << actions.toStdString();
    }

    // Starts the actions and returns at once: the command that follows
    // must find their reports.
    static void fire(frmZiduver& w, const QString& document, const QString& actions)
    {
        // runJavaScript is not waited on here. The tests use this so that the Next click that
        // follows must itself collect what the actions reported.
        w.www1->page()->runJavaScript(script(document, actions));
    }

    // at() throws for a code that was not written through add or set by hand in questions.
    const Question& onScreen(frmZiduver& w) { return questions.at(w.session.gQuestCode); }
    // The grid row of the question on screen; rows count from 1, as the navigation test's loops
    // show.
    int row(frmZiduver& w) const { return w.session.CurrentQuestion; }
    // Reads one cell of the session's grid; the tests read the colUserAnswer, colCorrect and
    // colNoAnswer columns.
    static QString cell(frmZiduver& w, int r, int col) { return w.session.msflex.text(r, col); }

    TempHome home;
    ExamBankFixture bank;
    RecordingUiHooks ui;
    std::map<int, Question> questions;
};

// The actions that give the right or a wrong answer on a question's page,
// the document they run in and the answer recorded for them.
struct Answer {
    // The document the actions run in: kPage, or kTreeFrame for a tree.
    QString document;
    // Calls to the kPageActions helpers. Button labels are passed to press exactly as written,
    // spaces included.
    QString actions;
    // The text the grid's user-answer cell is expected to hold after Next.
    QString recorded;
};

// Builds one Answer for each kind. A choice ticks '1' or '2' and records "1," or "2,". A fill
// records the typed text plus "|", for example "paris|". Ordered and place answers pick each item
// and press Add, and the recorded text joins the items with commas. For a tree, each "leaf>branch"
// move is split on '>'. The wrong moves Saw>Fruit, Apple>Tools, Pear>Fruit are recorded as
// "Fruit#Saw#Pear,Tools#Apple".
Answer answerFor(Kind kind, bool right)
{
    switch (kind) {
    case Choice:
        return {kPage, right ? QStringLiteral("tick('1')") : QStringLiteral("tick('2')"),
                right ? QStringLiteral("1,") : QStringLiteral("2,")};
    case Essay: {
        const QString text = right ? QStringLiteral("Money, mostly") : QStringLiteral("Nothing at all");
        // The essay is typed into the page's 'ta' list, and its recorded text is the typed text
        // itself.
        return {kPage, QStringLiteral("typeInto(list('ta'), '%1')").arg(text), text};
    }
    case Fill: {
        const QString text = right ? QStringLiteral("paris") : QStringLiteral("Rome");
        return {kPage, QStringLiteral("typeInto(list('txtFill'), '%1')").arg(text), text + QLatin1Char('|')};
    }
    case Ordered: {
        const QStringList order =
            right ? QStringList{"First", "Second", "Third"} : QStringList{"Second", "First", "Third"};
        QString actions;
        for (const QString& item : order)
            actions += QStringLiteral("pick('D2', '%1'); press(' Add  >>  ');").arg(item);
        return {kPage, actions, order.join(QLatin1Char(','))};
    }
    case Place: {
        // Items for the place question are picked from D1, while the ordered list uses D2.
        const QStringList order = right ? QStringList{"dog", "cat"} : QStringList{"cat", "dog"};
        QString actions;
        for (const QString& item : order)
            actions += QStringLiteral("pick('D1', '%1'); press(' Add  >>  ');").arg(item);
        return {kPage, actions, order.join(QLatin1Char(','))};
    }
    case Tree: {
        const QStringList moves = right ? QStringList{"Apple>Fruit", "Pear>Fruit", "Saw>Tools"}
                                        : QStringList{"Saw>Fruit", "Apple>Tools", "Pear>Fruit"};
        QString actions;
        for (const QString& move : moves) {
            const QStringList parts = move.split(QLatin1Char('>'));
            // The leaf is picked in D1 and the branch in the tree, then Move places the leaf under
            // that branch.
            actions += QStringLiteral("pick('D1', '%1'); pickTree('%2'); press(' Move     ');").arg(parts[0], parts[1]);
        }
        return {kTreeFrame, actions,
                right ? QStringLiteral("Fruit#Apple#Pear,Tools#Saw") : QStringLiteral("Fruit#Saw#Pear,Tools#Apple")};
    }
    }
    // Reached only for a Kind value outside the listed cases; it gives an empty Answer.
    return {};
}

// ---------------------------------------------------------------------------

TEST_F(ExamQuestionsTest, EachPageTypeRecordsTheAnswerGivenOnItsOwnControlsWhenNextIsClicked)
{
    struct Case {
        const char* name;
        Kind kind;
    };
    // One case for each of the six kinds, each run once with the right answer and once with a
    // wrong one.
    const Case cases[] = {{"multiple choice", Choice}, {"essay", Essay}, {"fill in", Fill}, {"ordered list", Ordered},
                          {"select and place", Place}, {"tree", Tree}};
    for (const Case& c : cases) {
        for (const bool right : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (right ? ", right" : ", wrong"));
            // One question per exam: practice shows it again after Next.
            ExamBankFixture own;
            own.category(1, {}, true);
            addQuestion(own.writer(), {7, c.kind, QStringLiteral("The question's text")});
            addQuestion(own.writer(), {8, Choice, QStringLiteral("Another question")});
            // The launch is done directly rather than through the fixture's launch, because the
            // bank here is the case's own bank.
            frmZiduver::launch(testLaunchRecord({QStringLiteral("PRACTICE"), 2, own.path(), 60}, kAppName));
            settle();
            ASSERT_NE(frmZiduver::running(), nullptr);
            frmZiduver& w = *frmZiduver::running();
            ready(w);
            // The two questions may come in either order. When question 8 comes first, Next moves
            // on to 7. Either way question 7 then sits at "2 of 2", which the check after Next
            // expects.
            if (w.session.gQuestCode != 7) {
                w.cmdNext->click();
                ready(w);
            }
            ASSERT_EQ(w.session.gQuestCode, 7);
            // The row is read before Next, because Next changes CurrentQuestion.
            const int r = row(w);
            const Answer answer = answerFor(c.kind, right);
            // The last action goes straight into the click: the check must
            // find its report (a tree Move included), and a typed text that
            // only reports on blur.
            fire(w, answer.document, answer.actions);
            w.cmdNext->click();
            // A fresh essay box holds the row's blank placeholder before
            // the typed text.
            const QString recorded = cell(w, r, colUserAnswer);
            EXPECT_EQ(c.kind == Essay ? recorded.trimmed() : recorded, answer.recorded);
            // A wrong answer is still an answer, so colNoAnswer must read "0" in both runs.
            EXPECT_EQ(cell(w, r, colCorrect), right ? QStringLiteral("1") : QStringLiteral("0"));
            EXPECT_EQ(cell(w, r, colNoAnswer), QStringLiteral("0"));
            EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(w.lblQno->text(), QStringLiteral("2 of 2"));
            EXPECT_TRUE(w.cmdNext->isEnabled()) << "practice keeps Next at its last question";
            // The case's exam is ended and its messages cleared, so the next case starts with no
            // window running and no recorded messages.
            ui.answerNext(ResultYes);
            w.cmdEndExam_Click();
            settle(0);
            ASSERT_EQ(frmZiduver::running(), nullptr);
            ui.clear();
        }
    }
}

TEST_F(ExamQuestionsTest, ApostrophesInBankAndUserAnswersSurviveAPreviousAndNextRoundTrip)
{
    bank.category(1, {}, true);
    add({21, Fill, QStringLiteral("Who wrote it?")});
    // An ordered list whose items hold apostrophes.
    {
        ExamBankWriter& w = bank.writer();
        // Question 22 is written by hand, because addQuestion's rows hold no apostrophes. Its
        // entry in questions is set by hand for the same reason.
        addHead(w, {22, Ordered, QStringLiteral("Order them")}, 4, 1);
        w.addInteractiveRow({22, QStringLiteral("Keep calm"), 1, QStringLiteral("Don't panic"), 1});
        w.addInteractiveRow({22, QStringLiteral("Don't panic"), 2, QStringLiteral("Keep calm"), 2});
        questions[22] = {22, Ordered, QStringLiteral("Order them")};
    }
    frmZiduver& w = launch("PRACTICE", 2);
    // The fill text is written inside double quotes in the script, so its apostrophe does not end
    // the string.
    const auto answer = [&] {
        if (onScreen(w).kind == Fill)
            act(w, kPage, QStringLiteral("typeInto(list('txtFill'), \"o'brien\")"));
        else
            act(w, kPage,
                QStringLiteral("pick('D2', \"Don't panic\"); press(' Add  >>  '); pick('D2', 'Keep calm'); "
                               "press(' Add  >>  ');"));
    };
    const auto shown = [&] {
        // texts joins the list's items with "|", as the expected "Don't panic|Keep calm" shows.
        return onScreen(w).kind == Fill ? value(w, kPage, "list('txtFill').value")
                                        : value(w, kPage, "texts(list('D3'))");
    };
    const auto expectedShown = [&] {
        return onScreen(w).kind == Fill ? QStringLiteral("o'brien") : QStringLiteral("Don't panic|Keep calm");
    };
    // The kind is found from the row's question code, because the two questions may come in either
    // order.
    const auto expectRecorded = [&](int r) {
        const bool fill = questions.at(w.session.msflex.questionCode(r)).kind == Fill;
        EXPECT_EQ(cell(w, r, colUserAnswer),
                  fill ? QStringLiteral("o'brien|") : QStringLiteral("Don't panic,Keep calm"));
        EXPECT_EQ(cell(w, r, colCorrect), QStringLiteral("1")) << "row " << r;
    };

    // The first answer is recorded by Next. The second is recorded by Previous, which judges the
    // question it leaves.
    answer();
    w.cmdNext->click();
    ready(w);
    answer();
    ASSERT_TRUE(w.cmdPrev->isEnabled());
    w.cmdPrev->click();
    ready(w);
    expectRecorded(1);
    expectRecorded(2);
    EXPECT_EQ(shown(), expectedShown()) << "question 1 shows its recorded answer";
    // Going forward again shows the second answer from its record. The final Previous judges it
    // once more, and both rows must still read right.
    w.cmdNext->click();
    ready(w);
    EXPECT_EQ(shown(), expectedShown()) << "question 2 shows its recorded answer";
    w.cmdPrev->click();
    ready(w);
    expectRecorded(1);
    expectRecorded(2);
    EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

// Texts holding the separators of the answer's recorded form: a tree leaf
// "fstab, mtab" and list items "x,y" and "z" against "x" and "y,z". Every
// placed right is right through Previous and Next and into the progress
// rows End Exam writes; the misplaced list is wrong though its texts joined
// by "," read the same as the right ones.
TEST_F(ExamQuestionsTest, AnswersWhoseTextsHoldCommasAndHashesAreJudgedAsPlacedUpToTheProgressRows)
{
    bank.category(1, {}, true);
    ExamBankWriter& wr = bank.writer();
    // The tree's leaf "fstab, mtab" holds a comma and its branch "C# #1" holds hashes: the same
    // characters that join branches and leaves in the recorded form.
    addHead(wr, {31, Tree, QStringLiteral("Sort the files.")}, 4, 2);
    const QString root = QStringLiteral("/");
    wr.addInteractiveRow({31, QStringLiteral("/etc"), 1, QStringLiteral("fstab, mtab"), 1, root});
    wr.addInteractiveRow({31, QStringLiteral("C# #1"), 2, QStringLiteral("#!/bin/bash"), 2, root});
    wr.addInteractiveRow({31, QString(), 3, QStringLiteral("passwd"), 3, root});
    wr.addInteractiveAnswer({31, QStringLiteral("fstab, mtab"), 1, QStringLiteral("/etc"), 1});
    wr.addInteractiveAnswer({31, QStringLiteral("passwd"), 2, QStringLiteral("/etc"), 1});
    wr.addInteractiveAnswer({31, QStringLiteral("#!/bin/bash"), 3, QStringLiteral("C# #1"), 2});
    questions[31] = {31, Tree, QStringLiteral("Sort the files.")};
    addHead(wr, {32, Ordered, QStringLiteral("Order them.")}, 4, 1);
    // Row i gets right[3-i] as its first text and right[i] as its second. With i = 0 that is
    // ("y,z", 1, "x,y", 1), and with i = 3 it is ("x,y", 4, "y,z", 4). The right order is x,y | z
    // | x | y,z.
    const QStringList right = {"x,y", "z", "x", "y,z"};
    for (int i = 0; i < 4; ++i)
        wr.addInteractiveRow({32, right[3 - i], i + 1, right[i], i + 1});
    questions[32] = {32, Ordered, QStringLiteral("Order them.")};
    // Question 33 has the same rows. It is answered as x | y,z | x,y | z, which joined by commas
    // reads "x,y,z,x,y,z" just like the right order.
    addHead(wr, {33, Ordered, QStringLiteral("Order them again.")}, 4, 1);
    for (int i = 0; i < 4; ++i)
        wr.addInteractiveRow({33, right[3 - i], i + 1, right[i], i + 1});
    questions[33] = {33, Ordered, QStringLiteral("Order them again.")};

    frmZiduver& w = launch("PRACTICE", 3);
    const auto answer = [&] {
        // Passwd is moved before fstab, mtab, so the tree lists the leaves under /etc in that
        // order.
        if (onScreen(w).kind == Tree) {
            act(w, kTreeFrame,
                QStringLiteral("pick('D1', 'passwd'); pickTree('/etc'); press(' Move     ');"
                               "pick('D1', 'fstab, mtab'); pickTree('/etc'); press(' Move     ');"
                               "pick('D1', '#!/bin/bash'); pickTree('C# #1'); press(' Move     ');"));
            return;
        }
        // Question 32 in the right order; 33 as "x", "y,z", "x,y", "z".
        const QStringList order = w.session.gQuestCode == 32 ? right : QStringList{"x", "y,z", "x,y", "z"};
        QString clicks;
        for (const QString& item : order)
            clicks += QStringLiteral("pick('D2', '%1'); press(' Add  >>  ');").arg(item);
        act(w, kPage, clicks);
    };
    const auto shown = [&] {
        return onScreen(w).kind == Tree ? value(w, kTreeFrame, "texts(doc.getElementById('TreeView'))")
                                        : value(w, kPage, "texts(list('D3'))");
    };
    // The expected texts follow the order of placement: each branch comes before the leaves moved
    // under it.
    const std::map<int, QString> expectedShown = {{31, "/etc|passwd|fstab, mtab|C# #1|#!/bin/bash"},
                                                  {32, "x,y|z|x|y,z"},
                                                  {33, "x|y,z|x,y|z"}};
    for (int q = 1; q <= 3; ++q) {
        answer();
        // No Next after the third answer; the first Previous below is what records it.
        if (q < 3) {
            w.cmdNext->click();
            ready(w);
        }
    }
    // Back to the first question and forward again: each shows its answer
    // as placed and is judged again from it.
    for (int q = 3; q > 1; --q) {
        w.cmdPrev->click();
        ready(w);
        EXPECT_EQ(shown(), expectedShown.at(w.session.gQuestCode)) << "question " << w.session.gQuestCode;
    }
    for (int q = 1; q < 3; ++q) {
        w.cmdNext->click();
        ready(w);
        EXPECT_EQ(shown(), expectedShown.at(w.session.gQuestCode)) << "question " << w.session.gQuestCode;
    }
    std::map<int, QString> verdicts;
    // Verdicts are keyed by question code, because the grid's row order is not fixed.
    for (int r = 1; r <= 3; ++r)
        verdicts[w.session.msflex.questionCode(r)] = cell(w, r, colCorrect);
    EXPECT_EQ(verdicts, (std::map<int, QString>{{31, "1"}, {32, "1"}, {33, "0"}}));

    ui.answerNext(ResultYes);
    // Ending the exam writes one Qe_Progress row per question. Each holds the counts of right and
    // wrong verdicts, for example "1/0" for a right answer.
    w.cmdEndExam_Click();
    settle(0);
    ASSERT_EQ(frmZiduver::running(), nullptr);
    std::map<int, QString> progress;
    for (const db::Row& r : bank.conn().query(QStringLiteral("SELECT QuestionID, Correct, Wrong FROM Qe_Progress")))
        progress[int(r.integer(0))] = QStringLiteral("%1/%2").arg(r.integer(1)).arg(r.integer(2));
    EXPECT_EQ(progress, (std::map<int, QString>{{31, "1/0"}, {32, "1/0"}, {33, "0/1"}}));
    // The end-of-exam confirmation must be the only message the whole test raised.
    EXPECT_EQ(ui.messageTexts(), QStringList{"Do you want to end exam?"});
}

TEST_F(ExamQuestionsTest, NextAndPreviousFollowTheExamsLengthPerModeAndPosition)
{
    // Ticked for practice, with the simulated exam's directives.
    // Ticked for practice, with the simulated exam's directives; the pretest
    // takes 30 / 1 + 1 questions of its one category.
    bank.category(1, {3, 3, 3, 3, 3}, true);
    // Thirty-one questions, so that the pretest can take its 31 from the one category.
    for (int code = 1; code <= 31; ++code)
        add({code, Choice, QStringLiteral("Question %1").arg(code)});
    struct Case {
        const char* mode;
        int asked;
        bool nextAtLast; // Next stays enabled at the last question
    };
    const Case cases[] = {{"PRACTICE", 3, true}, {"TEST", 31, false}, {"SIMULATED", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        frmZiduver& w = launch(c.mode, c.asked);
        // The length is read from the session rather than taken from c.asked.
        const int n = w.session.launch.gQuizQuestionCount;
        ASSERT_GE(n, 3);
        ASSERT_EQ(w.session.questionCount(), n);
        for (int r = 1; r <= n; ++r) {
            SCOPED_TRACE(testing::Message() << "question " << r);
            EXPECT_EQ(w.lblQno->text(), QStringLiteral("%1 of %2").arg(r).arg(n));
            EXPECT_EQ(w.session.gQuestCode, w.session.msflex.questionCode(r));
            EXPECT_EQ(w.Label2->text().toInt(), w.session.msflex.questionCode(r));
            EXPECT_EQ(w.session.QuestionsReached, r);
            EXPECT_EQ(w.cmdPrev->isEnabled(), r > 1) << "Previous from question 2, in the pretest too";
            // Outside practice, Next goes off at the last question.
            EXPECT_EQ(w.cmdNext->isEnabled(), r < n || c.nextAtLast);
            EXPECT_TRUE(value(w, kPage, "doc.body.innerText")
                            .contains(QStringLiteral("Question %1").arg(w.session.gQuestCode)));
            if (r < n) {
                w.cmdNext->click();
                ready(w);
            }
        }
        if (c.nextAtLast) {
            w.cmdNext->click();
            ready(w);
            EXPECT_EQ(w.lblQno->text(), QStringLiteral("%1 of %1").arg(n)) << "Next at the last shows it again";
            EXPECT_TRUE(w.cmdNext->isEnabled());
        }
        // Every question was checked on the way: unanswered, not right.
        for (int r = 1; r < n; ++r) {
            EXPECT_EQ(cell(w, r, colCorrect), QStringLiteral("0"));
            EXPECT_EQ(cell(w, r, colNoAnswer), QStringLiteral("1"));
        }
        // Back to the start; the questions reached stay.
        for (int r = n - 1; r >= 1; --r) {
            ASSERT_TRUE(w.cmdPrev->isEnabled());
            w.cmdPrev->click();
            ready(w);
            EXPECT_EQ(w.lblQno->text(), QStringLiteral("%1 of %2").arg(r).arg(n));
            EXPECT_EQ(w.cmdPrev->isEnabled(), r > 1);
            EXPECT_TRUE(w.cmdNext->isEnabled());
        }
        EXPECT_EQ(w.session.QuestionsReached, n);
        // The menu's Next and Previous are the buttons'.
        w.mnuNext->trigger();
        ready(w);
        EXPECT_EQ(w.lblQno->text(), QStringLiteral("2 of %1").arg(n));
        w.mnuPrev->trigger();
        ready(w);
        EXPECT_EQ(w.lblQno->text(), QStringLiteral("1 of %1").arg(n));
        EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        ui.answerNext(ResultYes);
        w.cmdEndExam_Click();
        settle(0);
        ui.clear();
    }
}

// Neither button is enabled in a one-question exam, so the menu's Next is used to judge the
// question.
TEST_F(ExamQuestionsTest, AOneQuestionExamNeverMovesAndKeepsNextOnlyInPractice)
{
    bank.category(1, {1, 1, 1, 1, 1}, true);
    add({1, Choice, QStringLiteral("Question 1")});
    for (const char* mode : {"PRACTICE", "SIMULATED"}) {
        SCOPED_TRACE(mode);
        frmZiduver& w = launch(mode, 1);
        ASSERT_EQ(w.session.launch.gQuizQuestionCount, 1);
        EXPECT_FALSE(w.cmdNext->isEnabled());
        EXPECT_FALSE(w.cmdPrev->isEnabled());
        act(w, kPage, QStringLiteral("tick('1')"));
        // The menu's Next still judges the answer and shows the same question again, without
        // moving.
        w.mnuNext->trigger();
        ready(w);
        EXPECT_EQ(w.lblQno->text(), QStringLiteral("1 of 1"));
        EXPECT_EQ(w.session.CurrentQuestion, 1);
        EXPECT_EQ(cell(w, 1, colCorrect), QStringLiteral("1"));
        EXPECT_EQ(value(w, kPage, "doc.querySelector('input[value=\"1\"]').checked"), QStringLiteral("true"))
            << "shown again with its answer";
        // Only practice turns Next on once the question has been shown again.
        EXPECT_EQ(w.cmdNext->isEnabled(), QString::fromLatin1(mode) == QLatin1String("PRACTICE"));
        EXPECT_FALSE(w.cmdPrev->isEnabled()) << "nothing before question 1";
        ui.answerNext(ResultYes);
        w.cmdEndExam_Click();
        settle(0);
    }
}

TEST_F(ExamQuestionsTest, PracticeAlertStopsAWrongAnswerOnlyWithFeedbackAndLetsNextQuestionPassOnce)
{
    bank.category(1, {}, true);
    for (int code = 1; code <= 4; ++code)
        add({code, Choice, QStringLiteral("Question %1").arg(code)});
    frmZiduver& w = launch("PRACTICE", 4);
    // In practice the footer's show-result box is shown and the alert panel starts hidden.
    EXPECT_TRUE(w.chkShowresult->isVisible());
    EXPECT_FALSE(w.fraAltert->isVisible());

    // No box ticked: a wrong answer moves on.
    w.cmdNext->click();
    ready(w);
    EXPECT_EQ(w.lblQno->text(), QStringLiteral("2 of 4"));
    // With no box ticked, Next leaves the alert action set to "NEXTQUESTION" and moves on.
    EXPECT_EQ(w.session.gAlertAction, QStringLiteral("NEXTQUESTION"));
    EXPECT_FALSE(w.fraAltert->isVisible());

    // Ticking one box ticks the other; unticking either unticks both.
    w.chkShowresult->click();
    EXPECT_TRUE(w.chkResult->isChecked());
    w.chkResult->click();
    EXPECT_FALSE(w.chkShowresult->isChecked());
    w.chkResult->click();
    EXPECT_TRUE(w.chkShowresult->isChecked());

    // A box ticked: the panel comes up over the question, which stays.
    const auto expectPanel = [&](bool up, const char* step) {
        // While the panel is up, everything but the panel is disabled: the top frame, the footer,
        // the answer view and the page.
        SCOPED_TRACE(step);
        EXPECT_EQ(w.fraAltert->isVisible(), up);
        EXPECT_EQ(w.frimTop->isEnabled(), !up);
        EXPECT_EQ(w.fraFooter->isEnabled(), !up);
        EXPECT_EQ(w.chkShowresult->isEnabled(), !up) << "the footer's box goes off with the footer";
        EXPECT_EQ(w.ViewAnswer->isEnabled(), !up);
        EXPECT_EQ(w.www1->isEnabled(), !up);
    };
    // Question 2 has nothing ticked, so it is wrong and raises the panel instead of moving.
    w.cmdNext->click();
    expectPanel(true, "wrong with feedback");
    EXPECT_EQ(w.SkinLabel2->text(), QStringLiteral("Incorrect!"));
    EXPECT_EQ(w.lblQno->text(), QStringLiteral("2 of 4"));
    // While the panel is up, the alert action is left empty.
    EXPECT_TRUE(w.session.gAlertAction.isEmpty());
    EXPECT_TRUE(w.ViewAnswer->geometry().contains(w.fraAltert->geometry())) << "laid over the question area";

    // Try Again: back on the same question.
    w.cmdTryAgain->click();
    expectPanel(false, "try again");
    EXPECT_EQ(w.lblQno->text(), QStringLiteral("2 of 4"));
    w.cmdNext->click();
    expectPanel(true, "still wrong");
    EXPECT_EQ(w.lblQno->text(), QStringLiteral("2 of 4"));

    // Next Question: moves on past the wrong answer, which is recorded; the
    // pass it grants is used by that one answer.
    const int wrongRow = row(w);
    w.cmdNextQuest->click();
    ready(w);
    expectPanel(false, "next question");
    EXPECT_EQ(w.lblQno->text(), QStringLiteral("3 of 4"));
    EXPECT_EQ(cell(w, wrongRow, colCorrect), QStringLiteral("0"));
    // The pass granted by Next Question is used up by then, so question 3's wrong answer raises
    // the panel again.
    w.cmdNext->click();
    expectPanel(true, "the next wrong answer");
    w.cmdTryAgain->click();

    // A right answer never raises the panel.
    act(w, kPage, QStringLiteral("tick('1')"));
    w.cmdNext->click();
    ready(w);
    expectPanel(false, "right");
    EXPECT_EQ(w.lblQno->text(), QStringLiteral("4 of 4"));
    // A wrong answer at the last question raises the panel too.
    w.cmdNext->click();
    expectPanel(true, "wrong at the last");

    // Show Answer from the panel: the panel goes, the right choice is drawn.
    w.cmShowanswer1->click();
    ready(w);
    expectPanel(false, "show answer");
    // Both Show Answer buttons switch their labels together.
    EXPECT_EQ(w.cmdShowAnswer->text(), QStringLiteral("&Hide Answer"));
    EXPECT_EQ(w.cmShowanswer1->text(), QStringLiteral("&Hide Answer"));
    EXPECT_EQ(value(w, kPage, "doc.querySelector('input[value=\"1\"]').checked"), QStringLiteral("true"));
    // Hiding the answer unticks the right choice again, so the drawn answer does not stand as the
    // user's answer.
    w.cmdShowAnswer->click();
    ready(w);
    EXPECT_EQ(w.cmShowanswer1->text(), QStringLiteral("&Show Answer"));
    EXPECT_EQ(value(w, kPage, "doc.querySelector('input[value=\"1\"]').checked"), QStringLiteral("false"));
    EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ExamQuestionsTest, ShowAnswerRedrawsTheTreeFromItsRewrittenPages)
{
    bank.category(1, {}, true);
    add({5, Tree, QStringLiteral("Sort the things")});
    frmZiduver& w = launch("PRACTICE", 1);
    // A tree question is shown through main.html.
    EXPECT_EQ(QFileInfo(w.www1->locationUrl()).fileName(), QStringLiteral("main.html"));
    // Before Show Answer the tree holds only its branches.
    EXPECT_EQ(value(w, kTreeFrame, "texts(doc.getElementById('TreeView'))"), QStringLiteral("Fruit|Tools"));
    w.cmdShowAnswer->click();
    ready(w);
    // With the answer shown, every leaf appears under its branch in the answer rows' order.
    EXPECT_EQ(value(w, kTreeFrame, "texts(doc.getElementById('TreeView'))"),
              QStringLiteral("Fruit|Apple|Pear|Tools|Saw"));
    w.cmdShowAnswer->click();
    ready(w);
    EXPECT_EQ(value(w, kTreeFrame, "texts(doc.getElementById('TreeView'))"), QStringLiteral("Fruit|Tools"));
}

TEST_F(ExamQuestionsTest, AQuestionWithoutItsRowShowsAnErrorPageLogsItAndJudgesNothing)
{
    bank.category(1, {}, true);
    for (int code = 1; code <= 3; ++code)
        add({code, Choice, QStringLiteral("Question %1").arg(code)});
    frmZiduver& w = launch("PRACTICE", 3);
    // The head row of question 2 is deleted after the launch, so the exam still lists the question
    // but cannot find its row.
    const int missing = w.session.msflex.questionCode(2);
    bank.conn().exec(QStringLiteral("DELETE FROM Qe_QuestionsHead WHERE Qq_QuestCode = ?"), {missing});

    act(w, kPage, QStringLiteral("tick('1')"));
    w.cmdNext->click();
    ready(w);
    EXPECT_EQ(cell(w, 1, colCorrect), QStringLiteral("1"));
    EXPECT_EQ(w.lblQno->text(), QStringLiteral("2 of 3"));
    EXPECT_EQ(w.session.gQuestCode, missing);
    // A question without its row leaves gQuestType at 0, so no answer type applies to it.
    EXPECT_EQ(w.session.gQuestType, 0);
    const QString page = value(w, kPage, "doc.body.innerText");
    EXPECT_TRUE(page.contains(QStringLiteral("cannot be shown"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Question 1"))) << "the page before never stays";
    // The failure is written to the debug log under ShowQuestion, with no message box.
    EXPECT_TRUE(readDebugLog().contains(QStringLiteral("ShowQuestion"))) << readDebugLog().toStdString();
    EXPECT_TRUE(ui.messages().empty()) << "no message box";

    w.cmdNext->click();
    ready(w);
    EXPECT_EQ(w.lblQno->text(), QStringLiteral("3 of 3"));
    // Leaving the error page records a single space as the user answer and no verdict for that
    // row.
    EXPECT_EQ(cell(w, 2, colUserAnswer), QStringLiteral(" ")) << "nothing judged for the question not shown";
    EXPECT_EQ(cell(w, 2, colCorrect), QString());
    EXPECT_EQ(cell(w, 1, colUserAnswer), QStringLiteral("1,")) << "the answer before belongs to its own row";
    EXPECT_TRUE(value(w, kPage, "doc.body.innerText")
                    .contains(QStringLiteral("Question %1").arg(w.session.msflex.questionCode(3))));
}

TEST_F(ExamQuestionsTest, ScenarioTabsShowTheScenarioAndAMissingScenarioIsToldOncePerQuestion)
{
    bank.category(1, {}, true);
    // The Scenario folder is made next to the bank's file.
    const QString examFolder = QFileInfo(bank.path()).absolutePath();
    QDir().mkpath(examFolder + QStringLiteral("/Scenario"));
    {
        QFile page(examFolder + QStringLiteral("/Scenario/case.htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body>The outage case</body></html>");
    }
    ExamBankWriter& writer = bank.writer();
    // The scenario row names "CASE.HTM" while the file on disk is "case.htm"; question 1 expects
    // the page to be found anyway. Scenario 2 names a page that is never written.
    writer.addScenario(1, QStringLiteral("CASE.HTM"));
    writer.addScenario(2, QStringLiteral("gone.htm"));
    // Writes a multiple-choice head row marked as a scenario question and linked to the given
    // scenario id.
    const auto scenarioQuestion = [&](int code, int scenario) {
        ExamBankWriter::QuestionRow q = ExamBankWriter::QuestionRow::multipleChoice(code);
        q.category = 1;
        q.chapter = 0;
        q.text = QStringLiteral("Question %1").arg(code);
        q.difficulty = 1;
        q.isScenario = 1;
        q.scenarioId = scenario;
        writer.addQuestion(q);
        questions[code] = {code, Choice, *q.text};
    };
    scenarioQuestion(1, 1); // its page, found in any case
    scenarioQuestion(2, 9); // no scenario row
    scenarioQuestion(3, 2); // a row whose page is missing
    add({4, Choice, QStringLiteral("Question 4")});
    // Set here to check that the question and scenario views block the context menu; TearDown sets
    // it back to 0.
    gStartup.gBlockRightClick = 1;
    frmZiduver& w = launch("PRACTICE", 4);
    EXPECT_EQ(w.www1->view()->contextMenuPolicy(), Qt::NoContextMenu) << "blocked right clicks block the menu";

    for (int r = 1; r <= 4; ++r) {
        const int code = w.session.gQuestCode;
        SCOPED_TRACE(testing::Message() << "question " << code);
        ui.clear();
        // Activations show the question again: no second message.
        for (int again = 0; again < 3; ++again) {
            w.cmdReset->click();
            ready(w);
        }
        EXPECT_TRUE(w.ViewAnswer->isVisible());
        // Question 2's scenario id 9 has no row. Its message comes when the question arrives,
        // which the check after Next below covers, and never again on Reset.
        if (code == 2) {
            EXPECT_TRUE(ui.messageTexts().isEmpty()) << "told once, when the question came";
            // When question 2 is not the first question, going back and forward brings it once
            // more, and the message must come once more.
            if (r > 1) {
                w.cmdPrev->click();
                ready(w);
                w.cmdNext->click();
                ready(w);
                EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Could not locate scenario.")})
                    << "and again when it comes again";
            }
        } else if (code == 4) {
            EXPECT_FALSE(w.TabScenario->isVisible());
            EXPECT_TRUE(!w.ScenarioBroser || !w.ScenarioBroser->isVisible());
        } else {
            ASSERT_TRUE(w.TabScenario->isVisible());
            EXPECT_EQ(w.TabScenario->tabText(0), QStringLiteral("Question"));
            EXPECT_EQ(w.TabScenario->tabText(1), QStringLiteral("Scenario"));
            EXPECT_EQ(w.TabScenario->currentIndex(), 0) << "a scenario question starts on its question";
            ASSERT_NE(w.ScenarioBroser, nullptr);
            EXPECT_EQ(w.ScenarioBroser->view()->contextMenuPolicy(), Qt::NoContextMenu);
            w.TabScenario->setCurrentIndex(1);
            EXPECT_TRUE(w.ScenarioBroser->isVisible());
            EXPECT_FALSE(w.ViewAnswer->isVisible());
            ASSERT_TRUE(w.ScenarioBroser->waitForLoad(kWait));
            const QString shown =
                w.ScenarioBroser->runScript(QStringLiteral("document.body.innerText"), kWait).toString();
            if (code == 1) {
                EXPECT_TRUE(shown.contains(QStringLiteral("The outage case"))) << shown.toStdString();
            } else {
                // Question 3's scenario row points at a page that does not exist.
                EXPECT_FALSE(shown.contains(QStringLiteral("outage"))) << "a missing page is shown as missing";
            }
        }
        // Only the arrival at question 2 raises a message; question 3's missing page raises none.
        if (r < 4) {
            ui.clear();
            w.cmdNext->click();
            ready(w);
            EXPECT_TRUE(w.ViewAnswer->isVisible()) << "Next goes back to the question";
            const QStringList told = ui.messageTexts();
            EXPECT_EQ(told,
                      w.session.gQuestCode == 2 ? QStringList{QStringLiteral("Could not locate scenario.")}
                                                : QStringList{});
        }
    }
}

TEST_F(ExamQuestionsTest, ACommandThatComesWhileACheckRunsIsRefused)
{
    bank.category(1, {}, true);
    for (int code = 1; code <= 3; ++code)
        add({code, Choice, QStringLiteral("Question %1").arg(code)});
    frmZiduver& w = launch("PRACTICE", 3);
    act(w, kPage, QStringLiteral("tick('1')"));
    // The check waits for the page in a local event loop, which runs this
    // timer: its Next must neither judge nor move.
    QTimer::singleShot(0, &w, [&w] {
        w.mnuNext->trigger();
        w.mnuPrev->trigger();
        w.cmdReset->click();
    });
    w.cmdNext->click();
    ready(w);
    // Only the click's own Next ran: question 1 was judged once and the exam moved once.
    EXPECT_EQ(w.lblQno->text(), QStringLiteral("2 of 3"));
    EXPECT_EQ(cell(w, 1, colUserAnswer), QStringLiteral("1,"));
    EXPECT_EQ(cell(w, 1, colCorrect), QStringLiteral("1"));
    // Row 2 holds no verdict, so the refused Next did not judge the question it came to.
    EXPECT_EQ(cell(w, 2, colCorrect), QString());
    // The refused commands are not run later either: after pending events are settled, the exam is
    // still at question 2.
    settle();
    EXPECT_EQ(w.lblQno->text(), QStringLiteral("2 of 3"));
}

} // namespace
