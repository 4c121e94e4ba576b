// The exam window judges no answer of a page whose answer script did not
// come: it names the file and why, records nothing, and goes on once the
// script is back. Wherever the exam lies, the program's own scripts are the
// program's; an installation's own script that never says it is ready and
// reports its lists joined by "," is judged as before.
#include "exam/ExamClock.h"
#include "exam/QuestionList.h"
#include "exam/links/ResultWindowLink.h"
#include "exam/links/ReturnToMainWindowLink.h"
#include "exam/windows/WidgetActionButton.h"
#include "exam/windows/frmZiduver.h"
#include "foundation/Messages.h"
#include "foundation/ProgramFolder.h"
#include "platform/browser/BrowserView.h"
#include "platform/db/Connection.h"
#include "tests/support/EventWaits.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/ExamLaunchRecord.h"
#include "tests/support/PageActions.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/TempHome.h"
#include "tools/mkdata/SampleInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

constexpr int kWait = 15000;
const QString kAppName = QStringLiteral("Ziduver");
const QString kNotChecked = QStringLiteral("The answer could not be checked.");

// An installation's own answer script, written before the ready report: it
// defines the pages' handlers and reports the answer lists joined by ",".
const char* const kOwnScript = R"JS(
function answerList() {
  var d3 = document.getElementsByName('D3')[0];
  var texts = [];
  for (var i = 0; i < d3.options.length; i++) texts.push(d3.options[i].text);
  window.status = texts.length ? texts.join(',') : '~';
}
function moveFrom(name) {
  var from = document.getElementsByName(name)[0];
  if (!from || from.selectedIndex < 0) return false;
  document.getElementsByName('D3')[0].appendChild(from.options[from.selectedIndex]);
  return true;
}
function Add1() { moveFrom('D2'); answerList(); }
function Add() { if (!moveFrom('D1')) moveFrom('D2'); answerList(); }
function Remove() {}
function MoveUp() {}
function MoveDown() {}
function test() {}
function do1() {
  var inputs = document.getElementsByName('menu'), answer = '';
  for (var i = 0; i < inputs.length; i++) if (inputs[i].checked) answer += inputs[i].value + ',';
  window.status = answer || '~';
}
)JS";

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

class PageScriptCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settle(0);
        ASSERT_EQ(frmZiduver::running(), nullptr);
        writeStaticPageFiles(home.path());
        setTickSourceFactory([] { return std::make_unique<ManualTickSource>(); });
        ReturnToMainWindowLink::wire([] {});
        ResultWindowLink::wire([](const ExamSession&, QWidget*) {});
    }

    void TearDown() override
    {
        writeStaticPageFiles(programFolder());
        endExam();
        ReturnToMainWindowLink::wire(nullptr);
        ResultWindowLink::wire(nullptr);
        setTickSourceFactory(nullptr);
    }

    // Ends the exam on screen, writing what was answered.
    void endExam()
    {
        if (frmZiduver* w = frmZiduver::running()) {
            ui.answerNext(ResultYes);
            w->cmdEndExam_Click();
            settle(0);
        }
        if (frmZiduver* w = frmZiduver::running())
            w->unload();
        settle(0);
    }

    // Questions 1 to n of category 1, chapter 7, each of the given head.
    void bankOf(int n, int type, int interactive)
    {
        bank.category(1, {n, n, n, n, n}, true).chapter(7, 1, true);
        for (int q = 1; q <= n; ++q) {
            ExamBankWriter::QuestionRow row;
            row.code = q;
            row.category = 1;
            row.chapter = 7;
            row.type = type;
            row.interactive = interactive;
            row.text = QStringLiteral("Question %1").arg(q);
            row.difficulty = 1;
            bank.writer().addQuestion(row);
        }
    }

    void choiceBank(int n)
    {
        bankOf(n, 1, 0);
        for (int q = 1; q <= n; ++q)
            bank.choice(q, 1, QStringLiteral("Right"), true).choice(q, 2, QStringLiteral("Wrong"), false);
    }

    frmZiduver& launch(int count)
    {
        frmZiduver::launch(testLaunchRecord({QStringLiteral("PRACTICE"), count, bank.path(), 60}, kAppName));
        settle();
        frmZiduver* w = frmZiduver::running();
        if (!w)
            throw std::runtime_error("the exam did not start: "
                                     + ui.messageTexts().join(QLatin1Char('|')).toStdString());
        EXPECT_TRUE(w->www1->waitForLoad(kWait));
        return *w;
    }

    // Runs the page actions in the document `doc` names; "ok" or the error.
    static QString act(frmZiduver& w, const QString& actions, const QString& doc = QStringLiteral("document"))
    {
        EXPECT_TRUE(w.www1->waitForLoad(kWait));
        return w.www1
            ->runScript(QStringLiteral("(function () { try { var doc = %1; %2 %3; return 'ok'; } "
                                       "catch (e) { return 'error: ' + e; } })()")
                            .arg(doc, QString::fromUtf8(kPageActions), actions),
                        kWait)
            .toString();
    }

    static QString cell(frmZiduver& w, int row, int col) { return w.session.msflex.text(row, col); }

    TempHome home;
    ExamBankFixture bank;
    RecordingUiHooks ui;
};

// An exam whose folder holds the program folder (the exam in the user's
// home, the program folder in it): its pages get the program's own script,
// every answer is judged as given, and End Exam writes them.
TEST_F(PageScriptCheckTest, AnExamInAFolderAboveTheProgramFolderIsJudgedAndSaved)
{
    choiceBank(2);
    const QString inside = QFileInfo(bank.path()).path() + QStringLiteral("/Ziduver");
    writeStaticPageFiles(inside);
    setProgramFolder(inside);
    const auto back = qScopeGuard([&] { setProgramFolder(home.path()); });

    frmZiduver& w = launch(2);
    ASSERT_EQ(act(w, QStringLiteral("tick('1')")), QStringLiteral("ok"));
    w.cmdNext->click();
    EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell(w, 1, colUserAnswer), QStringLiteral("1,"));
    EXPECT_EQ(cell(w, 1, colCorrect), QStringLiteral("1"));
    ASSERT_EQ(act(w, QStringLiteral("tick('2')")), QStringLiteral("ok"));
    endExam();
    EXPECT_EQ(frmZiduver::running(), nullptr);
    EXPECT_EQ(bank.conn().scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress")).toInt(), 2);
    EXPECT_EQ(bank.conn().scalar(QStringLiteral("SELECT sum(Correct) FROM Qe_Progress")).toInt(), 1);
}

// A page whose script is missing, refused or broken: every command that
// judges the answer stops at a message naming the script and why; nothing
// is recorded and the exam stays on its question. Once the script is back,
// the question shown anew records its answer.
TEST_F(PageScriptCheckTest, APageWithoutItsScriptIsToldByNameAndNothingIsJudged)
{
    const QString script = home.file(QStringLiteral("interactive.js"));
    QTemporaryDir outside;
    const QString elsewhere = outside.path() + QStringLiteral("/interactive.js");
    QFile::copy(script, elsewhere);
    const struct {
        const char* name;
        std::function<void()> breakIt;
        const char* why;
    } cases[] = {
        {"missing", [&] { QFile::remove(script); }, "could not be found"},
        {"a link leading out",
         [&] {
             QFile::remove(script);
             QFile::link(elsewhere, script);
         },
         "was refused: it is a link that leads out of the program folder"},
        {"broken", [&] { writeFile(script, "window.do1 = function ( {"); }, "did not run"},
    };
    choiceBank(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeStaticPageFiles(home.path());
        c.breakIt();
        bank.conn().exec(QStringLiteral("DELETE FROM Qe_Progress"));
        frmZiduver& w = launch(3);
        ASSERT_EQ(act(w, QStringLiteral("tick('1')")), QStringLiteral("ok"));
        for (const std::function<void()>& command :
             {std::function<void()>([&] { w.cmdNext->click(); }), std::function<void()>([&] { w.cmdEndExam->click(); }),
              std::function<void()>([&] { w.cmdShowAnswer->click(); })}) {
            ui.clear();
            command();
            settle();
            ASSERT_EQ(ui.messages().size(), 1u) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
            const QString text = ui.messages()[0].text;
            EXPECT_TRUE(text.startsWith(kNotChecked + QStringLiteral("\r\nThe question page's answer script ") + script
                                        + QLatin1Char(' ') + QLatin1String(c.why)))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("put back the program's interactive.js"))) << text.toStdString();
            EXPECT_EQ(frmZiduver::running(), &w);
            EXPECT_EQ(w.session.CurrentQuestion, 1);
            EXPECT_TRUE(cell(w, 1, colCorrect).isEmpty()) << "nothing judged";
            EXPECT_TRUE(cell(w, 1, colNoAnswer).isEmpty());
            EXPECT_EQ(act(w, QStringLiteral("if (!doc.querySelector('input[value=\"1\"]').checked) throw 'gone'")),
                      QStringLiteral("ok"))
                << "the choice stays made";
        }
        // Back again: the page shown anew gets it, with the choice made
        // before, which is judged.
        writeStaticPageFiles(home.path());
        ui.clear();
        w.cmdNext->click();
        EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(cell(w, 1, colCorrect), QStringLiteral("1"));
        EXPECT_EQ(w.session.CurrentQuestion, 2);
        endExam();
        EXPECT_EQ(bank.conn().scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress")).toInt(), 1);
    }
}

// What the user typed on a page without its script stays on screen, and
// once the script is back the same command judges it.
TEST_F(PageScriptCheckTest, WhatWasTypedWithoutTheScriptIsKeptAndJudgedOnceItIsBack)
{
    bankOf(2, 3, 0);
    for (int q = 1; q <= 2; ++q)
        bank.writer().addFillAnswer(q, QStringLiteral("Paris"));
    QFile::remove(home.file(QStringLiteral("interactive.js")));
    frmZiduver& w = launch(2);
    ASSERT_EQ(act(w, QStringLiteral("typeInto(box('txtFill'), 'Paris')")), QStringLiteral("ok"));
    w.cmdNext->click();
    settle();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("interactive.js could not be found")));
    EXPECT_EQ(act(w, QStringLiteral("if (box('txtFill').value !== 'Paris') throw 'gone'")), QStringLiteral("ok"));
    EXPECT_TRUE(cell(w, 1, colCorrect).isEmpty());

    writeStaticPageFiles(home.path());
    ui.clear();
    w.cmdNext->click();
    EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell(w, 1, colUserAnswer), QStringLiteral("Paris|"));
    EXPECT_EQ(cell(w, 1, colCorrect), QStringLiteral("1"));
    EXPECT_EQ(w.session.CurrentQuestion, 2);
}

// The tree question: a missing frame page names main.html, a missing
// script of the answer frame names new.js.
TEST_F(PageScriptCheckTest, TheTreeQuestionNamesItsFramePageOrItsFramesScript)
{
    bankOf(2, 4, 2);
    for (int q = 1; q <= 2; ++q) {
        bank.writer().addInteractiveRow(
            {q, QStringLiteral("Fruit"), 1, QStringLiteral("Apple"), 1, QStringLiteral("Things")});
        bank.writer().addInteractiveAnswer({q, QStringLiteral("Apple"), 1, QStringLiteral("Fruit"), 1});
    }
    const struct {
        const char* file;
        bool broken; // else missing
        const char* why;
    } cases[] = {
        {"main.html", false, " could not be found"},
        {"new.js", false, " could not be found"},
        {"new.js", true, " did not run"},
    };
    for (const auto& c : cases) {
        const QString file = home.file(QString::fromLatin1(c.file));
        SCOPED_TRACE(c.file + std::string(c.why));
        writeStaticPageFiles(home.path());
        if (c.broken)
            writeFile(file, "window.MoveNodes = function ( {");
        else
            QFile::remove(file);
        frmZiduver& w = launch(2);
        ui.clear();
        w.cmdNext->click();
        settle();
        ASSERT_EQ(ui.messages().size(), 1u) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ui.messages()[0].text.startsWith(kNotChecked + QStringLiteral("\r\nThe ")))
            << ui.messages()[0].text.toStdString();
        EXPECT_TRUE(ui.messages()[0].text.contains(file + QLatin1String(c.why))) << ui.messages()[0].text.toStdString();
        EXPECT_TRUE(cell(w, 1, colCorrect).isEmpty());

        writeStaticPageFiles(home.path());
        ui.clear();
        w.cmdNext->click();
        settle();
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_TRUE(ui.messages()[0].text.endsWith(QStringLiteral("Answer the question again.")));
        ASSERT_TRUE(waitFor(
            [&] {
                return act(w, QStringLiteral("if (!doc.getElementById('TreeView')) throw 0"),
                           QStringLiteral("window.frames['left'].document"))
                    == QLatin1String("ok");
            },
            kWait));
        ASSERT_EQ(act(w, QStringLiteral("pick('D1', 'Apple'); pickTree('Fruit'); press(' Move     ')"),
                      QStringLiteral("window.frames['left'].document")),
                  QStringLiteral("ok"));
        ui.clear();
        w.cmdNext->click();
        EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(cell(w, 1, colCorrect), QStringLiteral("1"));
        endExam();
    }
}

// An installation's own interactive.js that never says it is ready and
// reports the list pages' answers joined by ",": its handlers are there, so
// its pages are judged, and its ordered list and select-and-place answers
// are recorded and judged as given.
TEST_F(PageScriptCheckTest, AnInstallationsOwnScriptIsJudgedAndItsJoinedListsRecorded)
{
    writeFile(home.file(QStringLiteral("interactive.js")), kOwnScript);
    bank.category(1, {2, 2, 2, 2, 2}, true).chapter(7, 1, true);
    for (const auto& [code, interactive] : {std::pair{1, 1}, std::pair{2, 3}}) {
        ExamBankWriter::QuestionRow row;
        row.code = code;
        row.category = 1;
        row.chapter = 7;
        row.type = 4;
        row.interactive = interactive;
        row.text = QStringLiteral("Question %1").arg(code);
        row.difficulty = 1;
        bank.writer().addQuestion(row);
    }
    bank.writer().addInteractiveRow({1, QStringLiteral("Second"), 1, QStringLiteral("First"), 1});
    bank.writer().addInteractiveRow({1, QStringLiteral("First"), 2, QStringLiteral("Second"), 2});
    bank.writer().addInteractiveRow({2, QStringLiteral("cat"), 1, QStringLiteral("Place one"), 1});
    bank.writer().addInteractiveRow({2, QStringLiteral("dog"), 2, QStringLiteral("Place two"), 2});
    bank.writer().addInteractiveAnswer({2, QStringLiteral("Place one"), 1, QStringLiteral("dog"), 0});
    bank.writer().addInteractiveAnswer({2, QStringLiteral("Place two"), 2, QStringLiteral("cat"), 0});

    frmZiduver& w = launch(2);
    for (int row = 1; row <= 2; ++row) {
        SCOPED_TRACE(row);
        const bool ordered = w.session.gInteractiveCode == 1;
        const QStringList items = ordered ? QStringList{"First", "Second"} : QStringList{"dog", "cat"};
        QString actions;
        for (const QString& item : items)
            actions += QStringLiteral("pick('%1', '%2'); press(' Add  >>  ');").arg(ordered ? "D2" : "D1", item);
        ASSERT_EQ(act(w, actions), QStringLiteral("ok"));
        ui.clear();
        w.cmdNext->click();
        EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(cell(w, row, colUserAnswer), items.join(QLatin1Char(',')));
        EXPECT_EQ(cell(w, row, colCorrect), QStringLiteral("1"));
    }
}

} // namespace
