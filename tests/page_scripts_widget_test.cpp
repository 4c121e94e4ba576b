// The question pages' static scripts (sample/interactive.js, sample/new.js,
// sample/main.html) driven through the pages' own controls: each page must
// report its complete answer, in the answer format of its question type,
// whenever it changes, "~" when it becomes empty, and nothing else.
#include "exam/AnswerCheck.h"
#include "exam/ListAnswer.h"
#include "exam/ExamSaveCheck.h"
#include "exam/PageLock.h"
#include "exam/QuestionList.h"
#include "exam/QuestionPage.h"
#include "foundation/ExamBank.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/BrowserView.h"
#include "platform/browser/ScriptWait.h"
#include "platform/db/Connection.h"
#include "platform/pages/ServedFiles.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/PageActions.h"
#include "tests/support/TempHome.h"
#include "tests/support/UserClick.h"
#include "tools/mkdata/SampleInstallation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

// Readable texts in failed expectations (long ones cut).
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << (text.size() > 200 ? text.left(200) + QStringLiteral("...") : text).toStdString() << '"';
}

namespace {

// The upper bound in milliseconds for every wait on the browser: loads, status flushes, script
// results and waitUntil conditions. A step that times out fails its expectation instead of hanging
// the run.
constexpr int kWait = 15000;

// kFont and kSize go into every hand-made page's styles. The tree test expects the drawn tree's
// computed size to read "14px" from kSize, and BuiltPageTest passes kSize.toInt() - 2 = 12 to the
// builder.
const QString kFont = QStringLiteral("Arial");
const QString kSize = QStringLiteral("14");

// ---------------------------------------------------------------------------
// Pages laid out as the exam window writes them.

enum class Head { Plain, BlockRightClick };

// The page frame: head with the program folder's interactive.js, the body
// with its key handler, the question text and the answer part.
QString questionPage(const QString& programFolder, Head head, bool keyHandler, bool listStyle, QString body)
{
    // The script is named by an absolute path in the program folder, while showPage writes the
    // page with Data/Exam as its base, so the page's own folder never decides where the script
    // comes from.
    const QString script = programFolder + QStringLiteral("/interactive.js");
    QString page;
    // This head adds an inline script that hooks mouse down and up on both document and window
    // ahead of the body. The radio case shown behind it checks that the answer script still
    // reports through these handlers.
    if (head == Head::BlockRightClick) {
        page = QStringLiteral("<html><HEAD> <script language=\"javascript\" src=\"") + script
            + QStringLiteral("\";></script><script>")
            + QStringLiteral(
                   " function right(e) {   if (navigator.appName == 'Netscape' && (e.which == 3 || e.which == 2)) "
                   "return false; else if (navigator.appName == 'Microsoft Internet Explorer' && "
                   "(event.button == 2 || event.button == 3)) {alert(\"Sorry, you don't have permission to "
                   "do this.\"); return false;}return true;}document.onmousedown=right; "
                   "document.onmouseup=right; ")
            + QStringLiteral("if (document.layers) window.captureEvents(Event.MOUSEDOWN); if (document.layers) ")
            + QStringLiteral("window.captureEvents(Event.MOUSEUP);window.onmousedown=right;window.onmouseup=right;")
            + QStringLiteral("</script></HEAD> ");
    } else {
        page = QStringLiteral("<html><HEAD> <script language=\"javascript\" src=\"") + script
            + QStringLiteral("\" > </script></HEAD> ");
    }
    // List pages give their selects the class Sbutton; this block sets that class's font and
    // minimum width, and a minimum width for form buttons, filled in from kFont and kSize.
    if (listStyle)
        page += QStringLiteral("<style type=\"text/css\"> <!-- .Sbutton {  font-family:%1; font-size: %2px; "
                               "min-width: 12em; } form input[type=button] { min-width: 7em; } .Stext {  font-family: "
                               "Geneva, Arial, Helvetica, "
                               "san-serif; font-size: xx-small; color: #5E5446} --> </style>")
                    .arg(kFont, kSize);
    // With the handler, each key press on the body calls the script's test(). The ChoiceBoxes case
    // sends Enter through it and expects no report.
    const QString key = keyHandler ? QStringLiteral("onKeypress=\"test()\"") : QString();
    // The right-click variant also turns off drag and text selection on the body; the key handler,
    // if any, goes into either form through %1.
    const QString bodyOpen = head == Head::BlockRightClick
        ? QStringLiteral("<body %1  ondragstart=\"return false\" onselectstart=\" return false\" topmargin=0>").arg(key)
        : QStringLiteral("<body %1 topmargin=0>").arg(key);
    // Each table cell opened in the body gets the inline font, so text in choice tables reads in
    // the same font as the surrounding paragraph.
    body.replace(QStringLiteral("<td"),
                 QStringLiteral("<td Style = \"font-family: %1; font-size:%2px\"").arg(kFont, kSize));
    // The body is trimmed and wrapped in one font-styled paragraph, which is closed just before
    // the body ends.
    return page + bodyOpen + QStringLiteral("<p Style = \"font-family: %1; font-size:%2px\">").arg(kFont, kSize)
        + body.trimmed() + QStringLiteral("</p></body></html>");
}

// seq becomes the input's value, and so the number the page reports for that choice; ticked writes
// the checked attribute, as for a choice already answered.
struct Choice {
    int seq;
    const char* text;
    bool ticked;
};

QString choicesPart(const std::vector<Choice>& choices, bool several)
{
    QString html = QStringLiteral("Which ones?<br><br>");
    // Choices are lettered from this string, so a call takes at most seven choices.
    const char* letters = "ABCDEFG";
    for (size_t i = 0; i < choices.size(); ++i) {
        html += QLatin1Char(letters[i]) + QStringLiteral("<table><tr><td valign=\"top\">");
        // Checkboxes allow several ticks and radios only one. All inputs share the name "menu" and
        // call do1() on a click. In ChoiceBoxes, ticking 3 and then 1 reports "3," and then
        // "1,3,".
        html += several ? QStringLiteral("<input type=\"checkbox\" name=\"menu\" value=")
                        : QStringLiteral("<input type=\"radio\" name=\"menu\" value=");
        // The value is written unquoted, which holds for the plain numbers used here.
        html += QString::number(choices[i].seq);
        html +=
            choices[i].ticked ? QStringLiteral(" onClick=\"do1();\" checked>") : QStringLiteral(" onClick=\"do1();\">");
        html +=
            QStringLiteral("</td><td>") + QString::fromUtf8(choices[i].text) + QStringLiteral("<br></td></tr></table>");
    }
    return html;
}

// The textarea "ta" calls SaveText() on mouse up, key up and blur; the given text is its starting
// content. The inline script focuses the box once the form is parsed.
QString essayPart(const QString& text)
{
    return QStringLiteral("Explain.<br><br><form name=\"myForm\"><textarea cols = 100 rows=15 name=\"ta\" onMouseUp = "
                          "\"SaveText()\" onKeyUp = \"SaveText()\" onBlur=\"SaveText()\">")
        + text + QStringLiteral("</textarea> <script> document.myForm.ta.focus();</script></form>");
}

// One box per value; a null value is a blank without a recorded text.
QString fillPart(const QStringList& values)
{
    // Each box is named txtFill and calls SaveFillText() on mouse up, key up and blur. The page
    // reports the boxes in order, joined and ended by "|", for example "Paris||".
    QString html = QStringLiteral("Capital?<br><br><br><form name=\"myForm\">");
    for (const QString& value : values) {
        html += QStringLiteral("<input type=text name = txtFill width=100 onMouseUp = \"SaveFillText()\" onKeyUp = "
                               "\"SaveFillText()\" onBlur=\"SaveFillText()\" value=");
        // A null value and an empty one both write value=''. A value is placed between single
        // quotes as it stands, so the cases' values contain no quote.
        html += value.isNull() ? QStringLiteral("''><br>") : QStringLiteral("'") + value + QStringLiteral("'><br>");
    }
    // With two or more boxes, txtFill is a collection with a length, and the first box takes the
    // focus; with one box, the name gives the element itself.
    return html
        + QStringLiteral("<script> if (document.myForm.txtFill.length > 0) {document.myForm.txtFill[0].focus();} "
                         "else{document.myForm.txtFill.focus();} </script></form>");
}

// The value is prefix plus index, counting from first; the text goes in as HTML. options("vv",
// places, 2) writes vv2 and vv3.
QString options(const QString& prefix, const QStringList& texts, int first = 0)
{
    QString html;
    for (int i = 0; i < texts.size(); ++i)
        html += QStringLiteral("<option value=%1%2>%3</option>").arg(prefix).arg(first + i).arg(texts[i]);
    return html;
}

// D1 offers the items (v0…), D3 holds the answers placed so far (vvv0…), and D2 lists the places,
// numbered on from the items. With two items, the places are vv2 and vv3. Add() and Remove() are
// the two buttons.
QString selectPlacePart(const QStringList& items, const QStringList& placed, const QStringList& places)
{
    return QStringLiteral("Place them.<br><br><br><br><form method=\"POST\" name=\"myForm\"><table border=\"0\" "
                          "cellpadding=\"2\" cellspacing =\"2\"><tr><td valign=\"top\"><select size=\"20\" "
                          "name=\"D1\" class=\"Sbutton\">")
        + options(QStringLiteral("v"), items)
        + QStringLiteral("</select></td><td valign=\"top\">  <input type=\"button\" value=\" Add  >>  \" name=\"B1\" "
                         "OnClick=\"Add();\">&nbsp;<br><br> <input type=\"button\" value=\"  Remove \" name=\"B2\" "
                         "OnClick=\"Remove();\"></td><td valign=\"top\"><select size=\"20\" name=\"D3\" "
                         "class=\"Sbutton\">")
        + options(QStringLiteral("vvv"), placed)
        + QStringLiteral("</select></td><td valign=\"top\"><select size=\"20\" name=\"D2\" class=\"Sbutton\">")
        + options(QStringLiteral("vv"), places, int(items.size()))
        + QStringLiteral("</select></td></tr></table></form>");
}

// D2 offers the items and D3 holds the ordering so far. Add1() appends, and Remove(), MoveUp() and
// MoveDown() act on D3. The buttons are found by their values, because two of them share the name
// B1 and two share B2.
QString orderedListPart(const QStringList& items, const QStringList& placed)
{
    return QStringLiteral("Put them in order.<br><br><br><br><form method=\"POST\" name=\"myForm\"><table border=\"0\" "
                          "cellpadding=\"2\" cellspacing =\"2\"><tr><td valign=\"top\"><select size=\"20\" "
                          "name=\"D2\" class=\"Sbutton\">")
        + options(QStringLiteral("v"), items)
        + QStringLiteral("</select></td><td valign=\"top\">  <input type=\"button\" value=\" Add  >>  \" name=\"B1\" "
                         "OnClick=\"Add1();\">&nbsp;<br><br> <input type=\"button\" value=\"  Remove \" name=\"B2\" "
                         "OnClick=\"Remove();\"><br><br><br><br><input type=\"button\" value=\"    Up   \" "
                         "name=\"B1\" OnClick=\"MoveUp();\">&nbsp;<br><br><input type=\"button\" value=\"  Down \" "
                         "name=\"B2\" OnClick=\"MoveDown();\"></td><td valign=\"top\"><select size=\"20\" "
                         "name=\"D3\" class=\"Sbutton\">")
        + options(QStringLiteral("vvv"), placed) + QStringLiteral("</select></td></tr></table></form>");
}

// A list page's report of the texts "a,b,c" (the cases' texts hold no comma).
QString L(const char* texts)
{
    // L("a,b") gives ["a","b"], the compact JSON that a list page reports and that applyPageReport
    // turns into the recorded answer.
    const QStringList items = QString::fromUtf8(texts).split(QLatin1Char(','));
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}

// The tree page's report (or starting state) of the entries "node#leaf,node".
QString T(const QString& entries)
{
    // Used both for the tree's starting state and for the reports expected from it, so a report
    // compares equal to T of the same entries.
    return list_answer::treeJson(list_answer::splitTree(entries));
}

// The tree question's answer frame, one line, and its question frame. The
// state is given as entries "node#leaf,node".
QString treeLeftPage(const QString& question, const QStringList& leaves, const QString& state, const QString& root)
{
    // The value carries its own double quotes and CR LF line ends; it is written right after
    // value= with no quotes of its own.
    const QString style = QStringLiteral("\"<style type=text/css>\r\n<!--\r\n.f {\r\nfont-family: %1;\r\nfont-size: "
                                         "%2px;\r\n}\r\n-->\r\n</style>\"")
                              .arg(kFont, kSize);
    QString quoted = question;
    // The question goes inside value="…", so its double quotes become single quotes: TreeNew's
    // "group" is stored as 'group'.
    quoted.replace(QLatin1Char('"'), QLatin1Char('\''));
    // new.js is named relatively, so it is looked up beside left.htm, which showTree writes into
    // the home next to the static files.
    return QStringLiteral("<html><head></head><script Language=\"javascript\" src=\"new.js\"></script>")
        + QStringLiteral("<body Style = \"font-family: %1; font-size:%2px\">").arg(kFont, kSize)
        + QStringLiteral("<form><br><Table cellpadding=4 cellspacing=0 border=\"0\"><tr><td valign=\"top\"><select "
                         "valign=\"Center\" size=\"10\" name=\"D1\" class=\"f\">")
        + options(QStringLiteral("v"), leaves, 1)
        + QStringLiteral("</select></td><td valign=\"top\"><br><input type=\"button\" value=\" Move     \" "
                         "name=\"B1\"  onClick=\"MoveNodes()\" >&nbsp;<br><br><input type=\"button\" "
                         "value=\"Remove\" name=\"B2\" onClick=\"RemoveNodes()\"></td><td valign=\"top\" "
                         "id=\"TreeCell\"></td>   </tr>")
        + QStringLiteral("<input type=\"hidden\" name=\"hidRowVal2\" value=\"") + T(state).toHtmlEscaped()
        + QStringLiteral("\">")
        + QStringLiteral("<input type=\"hidden\" name=\"Question\" value=\"") + quoted + QStringLiteral("\">")
        + QStringLiteral("<input type=\"hidden\" name=\"qFont\" value=") + style + QStringLiteral(">")
        + QStringLiteral("<input type=\"hidden\" name=\"hidRowVal3\" value=\"") + root + QStringLiteral("\" > ")
        + QStringLiteral("</form> </body> </html>");
}

QString treeQuestionPage(const QString& question)
{
    // The question frame only shows the question text in the page font; the tree test reads its
    // textContent back.
    return QStringLiteral("<html><body Style = \"font-family: %1; font-size:%2px\">").arg(kFont, kSize) + question
        + QStringLiteral("</body></html>");
}

// ---------------------------------------------------------------------------
// What the exam window does with the reports: the last one is the answer,
// an essay's reports are joined, "~" empties it, "" and "DONE" are ignored;
// a list or tree page's JSON becomes the recorded form.

enum class QuestionKind { Choice, Essay, Fill, List, Tree };

// type maps the kind's position to a question type: Choice 1, Essay 2, Fill 3, List and Tree 4.
// interactive is 1 for a list, 2 for a tree and 0 otherwise. Each report is folded into answer in
// order, so a Tree case is applied as type 4 with interactive 2.
QString pageAnswerAfter(QuestionKind kind, QString answer, const QStringList& reports)
{
    const int type[] = {1, 2, 3, 4, 4};
    const int interactive = kind == QuestionKind::List ? 1 : kind == QuestionKind::Tree ? 2 : 0;
    for (const QString& report : reports)
        applyPageReport(answer, type[int(kind)], interactive, report);
    return answer;
}

// ---------------------------------------------------------------------------
// The user's actions, run in the answer document `doc`. Every action ends
// with "ok"; a missing control names itself.

const QString kTopDocument = QStringLiteral("document");
// The tree's answer frame, named "left" inside main.html; every tree action and check runs in its
// document.
const QString kTreeDocument = QStringLiteral("window.frames['left'].document");

// The action runs with doc bound and the kPageActions helpers defined. It returns "ok", or "error:
// " with the exception, so act can tell a failed step from one that simply reports nothing.
QString actionScript(const QString& document, const QString& body)
{
    return QStringLiteral(
               "(function () { try { var doc = %1; %2 %3; return 'ok'; } catch (e) { return 'error: ' + e; } })()")
        .arg(document, QString::fromUtf8(kPageActions), body);
}

// String() turns every result into text, so a check compares with "true", "0" or a joined list
// such as "Saw|Pear".
QString checkScript(const QString& document, const QString& expression)
{
    return QStringLiteral(
               "(function () { try { var doc = %1; %2 return String(%3); } catch (e) { return 'error: ' + e; } })()")
        .arg(document, QString::fromUtf8(kPageActions), expression);
}

// Script errors of every frame, collected from the start of each document.
const char* const kErrorCollector = R"JS(
  window.__pageErrors = [];
  window.addEventListener('error', function (e) { window.__pageErrors.push(String(e.message)); });
)JS";

// Walks every frame depth first and joins the errors with " / ". A frame that cannot be read adds
// "unreachable frame", so an empty result means that each frame was read and none raised an error.
const QString kErrorsOfAllFrames = QStringLiteral(
    "(function () { var out = [];"
    "  function walk(w) { try { out = out.concat(w.__pageErrors || []); } catch (e) { out.push('unreachable frame'); }"
    "    for (var i = 0; i < w.frames.length; i++) walk(w.frames[i]); }"
    "  walk(window); return out.join(' / '); })()");

// Each test gets a fresh home holding the static page files, a shown view with the error
// collector, and reports, which gathers every status text the pages send in arrival order. The
// status text is the only channel the tests read answers from.
class PageScriptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hand-made pages name interactive.js, new.js and main.html in the home, so these
        // files must be written before any page is shown.
        writeStaticPageFiles(home.path());
        view = std::make_unique<BrowserView>();
        view->resize(900, 700);
        view->show();
        QWebEngineScript collector;
        collector.setName(QStringLiteral("page-errors"));
        // Running at document creation, in the page's own world, and on subframes, the collector
        // is in place before any script of a page or frame runs, so errors raised during loading
        // are caught too.
        collector.setInjectionPoint(QWebEngineScript::DocumentCreation);
        collector.setWorldId(QWebEngineScript::MainWorld);
        collector.setRunsOnSubFrames(true);
        collector.setSourceCode(QString::fromUtf8(kErrorCollector));
        view->page()->scripts().insert(collector);
        // Appends every status text, including empty ones, to reports; act and flushed return only
        // the part that came after they started.
        QObject::connect(view.get(), &BrowserView::statusTextChanged, [this](const QString& text) { reports << text; });
    }

    // Question pages are written with the exam's folder as base, as the
    // exam window does; the scripts come from the program folder.
    void showPage(const QString& html)
    {
        // The trailing slash makes the base a folder, so relative links on the page resolve inside
        // Data/Exam rather than beside it.
        view->writeHtml(html, QUrl::fromLocalFile(home.file(QStringLiteral("Data/Exam")) + QLatin1Char('/')));
        ASSERT_TRUE(view->waitForLoad(kWait));
    }

    void showTree(const QString& question, const QStringList& leaves, const QString& state, const QString& root)
    {
        // The two frame pages are rewritten on each call, so a second tree question replaces the
        // first question's files; EachTreeQuestionShowsItsOwnFiles relies on this.
        writeUtf8(QStringLiteral("left.htm"), treeLeftPage(question, leaves, state, root));
        writeUtf8(QStringLiteral("Question.htm"), treeQuestionPage(question));
        view->navigate(home.file(QStringLiteral("main.html")));
        ASSERT_TRUE(view->waitForLoad(kWait));
        // The tree is built by script after the load ends, so the test waits until TreeView exists
        // in the left frame before any step runs.
        ASSERT_TRUE(
            waitUntil([&] { return check(kTreeDocument, "!!doc.getElementById('TreeView')") == "true"; }, kWait));
    }

    // A built tree question, its pages written and shown as the exam window
    // does: in the program's own folder, the frames allowed to its frame page.
    bool showBuiltTree(const BuiltPage& built)
    {
        // The pages go into the served files' own folder, and both frames are registered as frame
        // pages before navigating. This returns false if writing fails or a wait times out, so
        // callers can ASSERT on it.
        const QString pages = servedPageFiles().ownFolder();
        if (!writeTreePages(pages, home.path(), built))
            return false;
        for (const char* frame : {"left.htm", "Question.htm"})
            servedPageFiles().addFramePage(QDir(pages).filePath(QLatin1String(frame)));
        view->navigate(treeFramePage(pages));
        return view->waitForLoad(kWait)
            && waitUntil([&] { return check(kTreeDocument, "!!doc.getElementById('TreeView')") == "true"; }, kWait);
    }

    // The page files are written as text with a byte-order mark, so the
    // engine reads them as UTF-8.
    void writeUtf8(const QString& name, const QString& text)
    {
        home.write(name, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    }

    // Fires the action and flushes at once, as a command of the exam window
    // does right after the user's last click; returns the reports that came.
    QStringList act(const QString& document, const QString& action)
    {
        // Only reports that arrive after this count belong to the action.
        const qsizetype before = reports.size();
        // The result lives in a shared pointer, so the callback, which may run after this call
        // returns, still writes to live memory.
        auto result = std::make_shared<QString>();
        view->page()->runJavaScript(actionScript(document, action), QWebEngineScript::MainWorld,
                                    [result](const QVariant& v) { *result = v.toString(); });
        // Flushing at once, before the result is awaited, mirrors a command that closes the
        // question right after the user's last click.
        EXPECT_TRUE(view->flushStatus(kWait));
        // Every action script returns "ok" or an error text, never an empty string, so a non-empty
        // result means the script has finished.
        EXPECT_TRUE(waitUntil([result] { return !result->isEmpty(); }, kWait));
        EXPECT_EQ(*result, "ok") << action.toStdString();
        return reports.mid(before);
    }

    QStringList flushed()
    {
        const qsizetype before = reports.size();
        EXPECT_TRUE(view->flushStatus(kWait));
        // Like act with no action: returns whatever the page sends on a flush, such as its reports
        // at load.
        return reports.mid(before);
    }

    QString check(const QString& document, const char* expression)
    {
        // Runs synchronously and waits at most kWait; a thrown error comes back as an "error: "
        // text that fails the comparison.
        return view->runScript(checkScript(document, QString::fromUtf8(expression)), kWait).toString();
    }

    QString pageErrors() { return view->runScript(kErrorsOfAllFrames, kWait).toString(); }

    TempHome home;
    std::unique_ptr<BrowserView> view;
    // Cleared by the tests before each case, so the final answer is computed from that case's
    // reports only.
    QStringList reports;
};

// ---------------------------------------------------------------------------
// One question page per case, driven step by step.

struct Step {
    // An empty action only runs the check; the check is skipped when it is null.
    const char* action;
    QStringList reports; // what the step must report, in order
    const char* check;   // optional expression on the page after the step
    const char* checkResult;
};

struct PageCase {
    const char* name;
    QuestionKind kind;
    // Takes the program folder, so each page names that folder's interactive.js.
    std::function<QString(const QString& programFolder)> page; // empty: the tree page
    // Read only when page is empty: four entries, with the leaves split on "|" and the state
    // written as "node#leaf,node".
    QStringList tree;                                          // tree: question, leaves joined by "|", state, root
    QStringList atLoad;                                        // reports of the page's start
    std::vector<Step> steps;
    QString presetAnswer; // the answer the window holds when the page is shown
    QString finalAnswer;  // the answer the window holds after all steps
};

// Makes gtest print the case name instead of the bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnswerPage : public PageScriptsTest, public ::testing::WithParamInterface<PageCase> { };

TEST_P(AnswerPage, ReportsCompleteAnswerOnEveryChangeAndNothingElse)
{
    const PageCase& c = GetParam();
    // Tree cases switch to the left frame's document before any step.
    QString document = kTopDocument;
    reports.clear();
    if (c.page) {
        showPage(c.page(home.path()));
    } else {
        // A tree case must give question, leaves, state and root.
        ASSERT_EQ(c.tree.size(), 4);
        showTree(c.tree[0], c.tree[1].split(QLatin1Char('|')), c.tree[2], c.tree[3]);
        document = kTreeDocument;
    }
    // A failed ASSERT inside showPage or showTree returns only from that helper, so the test has
    // to stop here itself.
    if (HasFatalFailure())
        return;

    // The flush brings the page's load reports, such as the essay's "~", which must equal atLoad
    // exactly.
    EXPECT_TRUE(view->flushStatus(kWait));
    EXPECT_EQ(reports, c.atLoad) << "at load";
    for (const Step& step : c.steps) {
        EXPECT_EQ(act(document, QString::fromUtf8(step.action)), step.reports) << step.action;
        if (step.check) {
            EXPECT_EQ(check(document, step.check), QString::fromUtf8(step.checkResult)) << step.action;
        }
    }
    // All reports, those from the load and from each step, are applied to presetAnswer. For the
    // right-click radios, "2, " followed by "4," and "1," leaves "1,".
    EXPECT_EQ(pageAnswerAfter(c.kind, c.presetAnswer, reports), c.finalAnswer);
    // Script errors from any frame fail the case even when every report matched.
    EXPECT_EQ(pageErrors(), QString());
}

using QL = QStringList;

QString choicePage(const QString& folder)
{
    // Three unticked checkboxes numbered 1 to 3, with the key handler on.
    return questionPage(folder, Head::Plain, true, false,
                        choicesPart({{1, "ls", false}, {2, "cat", false}, {3, "rm", false}}, true));
}

// Each case is named after its name field, so a failing page shows by name in the test output.
INSTANTIATE_TEST_SUITE_P(Pages, AnswerPage,
                         ::
                             testing::Values(PageCase{"ChoiceBoxes",
                                                      QuestionKind::Choice,
                                                      choicePage,
                                                      {},
                                                      {},
                                                      {{"tick(3)", QL{"3,"}, nullptr, nullptr},
                                                       {"tick(1)", QL{"1,3,"}, nullptr, nullptr},
                                                       {"tick(3)", QL{"1,"}, nullptr, nullptr},
                                                       {"tick(1)", QL{"~"}, nullptr, nullptr},
                                                       // Enter on the page reports nothing.
                                                       {"doc.body.dispatchEvent(new KeyboardEvent('keypress', { key: "
                                                        "'Enter', keyCode: 13, bubbles: true }))",
                                                        QL{}, nullptr, nullptr}},
                                                      QString(),
                                                      QString()},
                                             PageCase{"ChoiceRadiosShownAgainBehindRightClickBlock",
                                                      QuestionKind::Choice,
                                                      [](const QString& folder) {
                                                          // Radios numbered 4, 2 and 1, with 2 already checked
                                                          // and the window holding "2, ". Clicking the checked
                                                          // radio changes nothing and reports nothing, and the
                                                          // final answer is the last report, "1,".
                                                          return questionPage(
                                                              folder, Head::BlockRightClick, true, false,
                                                              choicesPart(
                                                                  {{4, "-u", false}, {2, "-b", true}, {1, "-f", false}},
                                                                  false));
                                                      },
                                                      {},
                                                      {},
                                                      {{"tick(2)", QL{}, nullptr, nullptr}, // already chosen: no change
                                                       {"tick(4)", QL{"4,"}, nullptr, nullptr},
                                                       {"tick(1)", QL{"1,"}, nullptr, nullptr}},
                                                      QStringLiteral("2, "),
                                                      QStringLiteral("1,")},
                                             PageCase{
                                                 "EssayNew",
                                                 QuestionKind::Essay,
                                                 [](const QString& folder) {
                                                     // An empty essay reports "~" at load. Each change
                                                     // reports "~" followed by the whole text, an
                                                     // unchanged blur reports nothing, and text typed
                                                     // without a key up still arrives, split as D and
                                                     // one, and is joined into "Done".
                                                     return questionPage(folder, Head::Plain, false, false,
                                                                         essayPart(QString()));
                                                 },
                                                 {},
                                                 QL{"~"},
                                                 {{"typeInto(box('ta'), 'Hello  world & <b>'); keyUp(box('ta'))",
                                                   QL{"~", "Hello  world & <b>"}, nullptr, nullptr},
                                                  {"mouseUp(box('ta')); keyUp(box('ta')); box('ta').blur()", QL{},
                                                   nullptr, nullptr},
                                                  {"clear(box('ta')); keyUp(box('ta'))", QL{"~"}, nullptr, nullptr},
                                                  // The flush blurs the box: typed text without a key-up still arrives.
                                                  {"typeInto(box('ta'), 'Done')", QL{"~", "D", "one"}, nullptr,
                                                   nullptr}},
                                                 QString(),
                                                 QStringLiteral("Done")},
                                             PageCase{
                                                 "EssayShownAgainSendsItsText",
                                                 QuestionKind::Essay,
                                                 [](const QString& folder) {
                                                     // The starting text has CR LF, and the page reports
                                                     // it with LF. A pasted run of 150 000 characters
                                                     // arrives as one report, which becomes the final
                                                     // answer.
                                                     return questionPage(folder, Head::Plain, false, false,
                                                                         essayPart(QStringLiteral(
                                                                             "First line\r\nsecond, with | and #")));
                                                 },
                                                 {},
                                                 QL{"~", "First line\nsecond, with | and #"},
                                                 {{"typeInto(box('ta'), ' more'); box('ta').blur()",
                                                   QL{"~", "First line\nsecond, with | and # more"}, nullptr, nullptr},
                                                  // A long essay pasted in one go arrives whole.
                                                  {"box('ta').value = 'x'.repeat(150000); keyUp(box('ta'))",
                                                   QL{"~", QString(150000, QLatin1Char('x'))}, nullptr, nullptr}},
                                                 QString(),
                                                 QString(150000, QLatin1Char('x'))},
                                             PageCase{
                                                 "FillTwoBlanksNew",
                                                 QuestionKind::Fill,
                                                 [](const QString& folder) {
                                                     // Two empty boxes: "Paris" gives "Paris||", and a
                                                     // "|" typed into a box is reported as a space ("Ro
                                                     // me"). Emptying both gives "~", and then two spaces
                                                     // report nothing, so the answer ends empty.
                                                     return questionPage(folder, Head::Plain, false, false,
                                                                         fillPart({QString(), QString()}));
                                                 },
                                                 {},
                                                 {},
                                                 {{"typeInto(box('txtFill', 0), 'Paris')", QL{"Paris||"}, nullptr,
                                                   nullptr},
                                                  {"typeInto(box('txtFill', 1), 'Ro|me'); keyUp(box('txtFill', 1))",
                                                   QL{"Paris|Ro me|"}, nullptr, nullptr},
                                                  {"clear(box('txtFill', 0)); keyUp(box('txtFill', 0))", QL{"|Ro me|"},
                                                   nullptr, nullptr},
                                                  {"clear(box('txtFill', 1)); box('txtFill', 1).blur()", QL{"~"},
                                                   nullptr, nullptr},
                                                  {"typeInto(box('txtFill', 1), '  ')", QL{}, nullptr, nullptr}},
                                                 QString(),
                                                 QString()},
                                             PageCase{"FillShownAgain",
                                                      QuestionKind::Fill,
                                                      [](const QString& folder) {
                                                          // Both boxes start filled while the window holds
                                                          // "Paris|Rome". Focusing, clicking and leaving a box
                                                          // without a change reports nothing, and extending
                                                          // the first box reports both boxes with the closing
                                                          // "|".
                                                          return questionPage(folder, Head::Plain, false, false,
                                                                              fillPart({"Paris", "Rome"}));
                                                      },
                                                      {},
                                                      {},
                                                      {{"box('txtFill', 1).focus(); mouseUp(box('txtFill', 1)); "
                                                        "box('txtFill', 1).blur()",
                                                        QL{}, nullptr, nullptr},
                                                       {"typeInto(box('txtFill', 0), 'ian'); keyUp(box('txtFill', 0))",
                                                        QL{"Parisian|Rome|"}, nullptr, nullptr}},
                                                      QStringLiteral("Paris|Rome"),
                                                      QStringLiteral("Parisian|Rome|")},
                                             PageCase{
                                                 "OrderedListNew",
                                                 QuestionKind::List,
                                                 [](const QString& folder) {
                                                     // The texts keep a double space and an &amp;.
                                                     // Reports hold the decoded "&" and keep both spaces.
                                                     // A press with nothing selected, or Up on the top
                                                     // row, reports nothing; emptying the answer reports
                                                     // "~" and puts every item back.
                                                     return questionPage(
                                                         folder, Head::Plain, true, true,
                                                         orderedListPart({"Firmware  starts", "Boot loader",
                                                                          "Kernel &amp; initramfs"},
                                                                         {}));
                                                 },
                                                 {},
                                                 {},
                                                 {{"pick('D2', 'Boot loader'); press(' Add  >>  ')", QL{L("Boot loader")},
                                                   "texts(list('D2'))", "Firmware  starts|Kernel & initramfs"},
                                                  {"press(' Add  >>  ')", QL{}, nullptr, nullptr}, // nothing selected
                                                  {"pick('D2', 'Firmware  starts'); press(' Add  >>  ')",
                                                   QL{L("Boot loader,Firmware  starts")}, nullptr, nullptr},
                                                  {"pick('D3', 'Firmware  starts'); press('    Up   ')",
                                                   QL{L("Firmware  starts,Boot loader")}, nullptr, nullptr},
                                                  {"press('    Up   ')", QL{}, nullptr, nullptr}, // at the top already
                                                  {"press('  Down ')", QL{L("Boot loader,Firmware  starts")}, nullptr,
                                                   nullptr},
                                                  {"pick('D3', 'Boot loader'); press('  Remove ')",
                                                   QL{L("Firmware  starts")}, "texts(list('D2'))",
                                                   "Boot loader|Kernel & initramfs"},
                                                  {"press('  Remove ')", QL{"~"}, "texts(list('D2'))",
                                                   "Firmware  starts|Boot loader|Kernel & initramfs"},
                                                  {"pick('D2', 'Kernel & initramfs'); press(' Add  >>  '); pick('D2', "
                                                   "'Firmware  starts');"
                                                   "press(' Add  >>  '); pick('D2', 'Boot loader'); press(' Add  >>  "
                                                   "'); press('    Up   ')",
                                                   QL{L("Kernel & initramfs"), L("Kernel & initramfs,Firmware  starts"),
                                                      L("Kernel & initramfs,Firmware  starts,Boot loader"),
                                                      L("Kernel & initramfs,Boot loader,Firmware  starts")},
                                                   "texts(list('D2'))", ""}},
                                                 QString(),
                                                 QStringLiteral("Kernel & initramfs,Boot loader,Firmware  starts")},
                                             PageCase{"OrderedListShownAgain",
                                                      QuestionKind::List,
                                                      [](const QString& folder) {
                                                          // All three items are written into D2 and two into
                                                          // D3. The first step expects D2 to hold only
                                                          // Firmware, so items already placed leave the
                                                          // offered list at load without a report.
                                                          return questionPage(
                                                              folder, Head::Plain, true, true,
                                                              orderedListPart({"Boot loader", "Firmware", "Kernel"},
                                                                              {"Kernel", "Boot loader"}));
                                                      },
                                                      {},
                                                      {},
                                                      {{"", QL{}, "texts(list('D2'))", "Firmware"},
                                                       {"pick('D2', 'Firmware'); press(' Add  >>  ')",
                                                        QL{L("Kernel,Boot loader,Firmware")}, nullptr, nullptr},
                                                       {"pick('D3', 'Kernel'); press('  Remove ')",
                                                        QL{L("Boot loader,Firmware")}, "texts(list('D2'))", "Kernel"}},
                                                      QStringLiteral("Kernel,Boot loader"),
                                                      QStringLiteral("Boot loader,Firmware")},
                                             PageCase{"SelectAndPlaceNew",
                                                      QuestionKind::List,
                                                      [](const QString& folder) {
                                                          // Add with nothing chosen reports nothing. Once D1
                                                          // is empty, the places in D2 stay. When D1 has no
                                                          // choice, Add takes the chosen place from D2 into
                                                          // the answer, and Remove with no choice takes it
                                                          // back to D2.
                                                          return questionPage(
                                                              folder, Head::Plain, true, true,
                                                              selectPlacePart({"lsmod", "lsblk"}, {},
                                                                              {"Loaded modules", "Block devices"}));
                                                      },
                                                      {},
                                                      {},
                                                      {{"press(' Add  >>  ')", QL{}, nullptr, nullptr},
                                                       {"pick('D1', 'lsmod'); press(' Add  >>  ')", QL{L("lsmod")},
                                                        nullptr, nullptr},
                                                       {"pick('D1', 'lsblk'); press(' Add  >>  ')", QL{L("lsmod,lsblk")},
                                                        "texts(list('D1')) + '/' + texts(list('D2'))",
                                                        "/Loaded modules|Block devices"},
                                                       {"pick('D3', 'lsmod'); press('  Remove ')", QL{L("lsblk")},
                                                        "texts(list('D1'))", "lsmod"},
                                                       {"pick('D1', 'lsmod'); press(' Add  >>  ')", QL{L("lsblk,lsmod")},
                                                        nullptr, nullptr},
                                                       // With nothing chosen in the first list, the second one offers.
                                                       {"pick('D2', 'Block devices'); press(' Add  >>  ')",
                                                        QL{L("lsblk,lsmod,Block devices")}, "texts(list('D2'))",
                                                        "Loaded modules"},
                                                       {"press('  Remove ')", QL{L("lsblk,lsmod")},
                                                        "texts(list('D1')) + '/' + texts(list('D2'))",
                                                        "/Loaded modules|Block devices"}},
                                                      QString(),
                                                      QStringLiteral("lsblk,lsmod")},
                                             PageCase{"SelectAndPlaceShownAgain",
                                                      QuestionKind::List,
                                                      [](const QString& folder) {
                                                          // lsblk is already placed and the window holds
                                                          // "lsblk". D1 shows only lsmod at load, and removing
                                                          // the only answer reports "~" and returns lsblk to
                                                          // D1.
                                                          return questionPage(
                                                              folder, Head::Plain, true, true,
                                                              selectPlacePart({"lsmod", "lsblk"}, {"lsblk"},
                                                                              {"Loaded modules", "Block devices"}));
                                                      },
                                                      {},
                                                      {},
                                                      {{"", QL{}, "texts(list('D1'))", "lsmod"},
                                                       {"pick('D3', 'lsblk'); press('  Remove ')", QL{"~"},
                                                        "texts(list('D1'))", "lsmod|lsblk"}},
                                                      QStringLiteral("lsblk"),
                                                      QString()},
                                             PageCase{
                                                 "TreeNew",
                                                 QuestionKind::Tree,
                                                 nullptr,
                                                 {"Place each <b>item</b> under its \"group\".", "Apple|Saw|Pear",
                                                  "Fruit,Tools", "Things"},
                                                 {},
                                                 {{"", QL{}, "texts(doc.getElementById('TreeView'))", "Fruit|Tools"},
                                                  {"pick('D1', 'Apple'); pickTree('Fruit'); press(' Move     ')",
                                                   QL{T("Fruit#Apple,Tools")}, "texts(list('D1'))", "Saw|Pear"},
                                                  {"pick('D1', 'Saw'); pickTree('Tools'); press(' Move     ')",
                                                   QL{T("Fruit#Apple,Tools#Saw")}, nullptr, nullptr},
                                                  // A selected leaf stands for its node.
                                                  {"pick('D1', 'Pear'); pickTree('Apple'); press(' Move     ')",
                                                   QL{T("Fruit#Apple#Pear,Tools#Saw")},
                                                   "texts(list('D1')) + '/' + texts(doc.getElementById('TreeView'))",
                                                   "/Fruit|Apple|Pear|Tools|Saw"},
                                                  {"press(' Move     ')", QL{}, nullptr,
                                                   nullptr}, // no leaf left to move
                                                  {"pickTree('Apple'); press('Remove')", QL{T("Fruit#Pear,Tools#Saw")},
                                                   "texts(list('D1'))", "Apple"},
                                                  {"pickTree('Tools'); press('Remove')", QL{T("Fruit#Pear,Tools")},
                                                   "texts(list('D1'))", "Apple|Saw"},
                                                  {"pickTree('Pear'); press('Remove')", QL{"~"}, "texts(list('D1'))",
                                                   "Apple|Saw|Pear"},
                                                  {"pick('D1', 'Saw'); pickTree('Fruit'); press(' Move     '); "
                                                   "pick('D1', 'Pear'); pickTree('Tools');"
                                                   "press(' Move     ')",
                                                   QL{T("Fruit#Saw,Tools"), T("Fruit#Saw,Tools#Pear")}, nullptr, nullptr}},
                                                 QString(),
                                                 QStringLiteral("Fruit#Saw,Tools#Pear")},
                                             PageCase{
                                                 "TreeShownAgain",
                                                 QuestionKind::Tree,
                                                 nullptr,
                                                 {"Sort them.", "Apple|Saw|Pear", "Fruit#Pear,Tools", "Things"},
                                                 {},
                                                 {{"", QL{},
                                                   "texts(list('D1')) + '/' + texts(doc.getElementById('TreeView'))",
                                                   "Apple|Saw/Fruit|Pear|Tools"},
                                                  {"pick('D1', 'Saw'); pickTree('Tools'); press(' Move     ')",
                                                   QL{T("Fruit#Pear,Tools#Saw")}, nullptr, nullptr}},
                                                 QStringLiteral("Fruit#Pear,Tools"),
                                                 QStringLiteral("Fruit#Pear,Tools#Saw")}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

TEST_F(PageScriptsTest, EnterInAOneBoxFormKeepsTheQuestionPage)
{
    // Submitting the form starts a new load, so this count shows whether the question page was
    // replaced.
    int loads = 0;
    QObject::connect(view->page(), &QWebEnginePage::loadStarted, [&] { ++loads; });
    // Focuses the first box and then sends a real key press and release to the view's focus proxy,
    // so Enter travels through the browser engine as a typed key would, not as a script event.
    const auto pressEnterInBox = [&] {
        EXPECT_EQ(view->runScript("var b = document.getElementsByName('txtFill')[0]; b.focus();"
                                  "document.activeElement === b"),
                  QVariant(true));
        QWidget* target = view->view()->focusProxy();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(target, &event);
        }
    };

    // Without the script the form is submitted and the page replaced: the
    // key reaches the box.
    QString withoutScript = questionPage(home.path(), Head::Plain, false, false, fillPart({QStringLiteral("Paris")}));
    // The same page without its script: here Enter must submit the one-box form, which proves the
    // key reaches the box, so zero loads in the second half come from the script.
    withoutScript.replace(QStringLiteral("interactive.js"), QStringLiteral("missing.js"));
    showPage(withoutScript);
    loads = 0;
    pressEnterInBox();
    EXPECT_TRUE(waitUntil([&] { return loads > 0; }, kWait)) << "the control page was not submitted";

    // stillHere shows that the document after Enter is still the one that was written.
    showPage(questionPage(home.path(), Head::Plain, false, false, fillPart({QStringLiteral("Paris")}))
             + QStringLiteral("<script>var stillHere = 1;</script>"));
    loads = 0;
    reports.clear();
    pressEnterInBox();
    // Gives a load that should not come up to a second; the result is ignored and the count is
    // checked instead.
    waitUntil([&] { return loads > 0; }, 1000);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(view->runScript("typeof stillHere").toString(), "number");
    EXPECT_TRUE(view->flushStatus(kWait));
    EXPECT_EQ(reports, QStringList{}) << "Enter changes no answer";
}

TEST_F(PageScriptsTest, EachTreeQuestionShowsItsOwnFiles)
{
    // With only the node Fruit, the move places Apple without a node picked in the tree.
    showTree(QStringLiteral("First"), {QStringLiteral("Apple")}, QStringLiteral("Fruit"), QStringLiteral("Food"));
    // With one node, a move needs no node chosen.
    ASSERT_EQ(act(kTreeDocument, QStringLiteral("pick('D1', 'Apple'); press(' Move     ')")),
              QStringList{T("Fruit#Apple")});

    // The next tree question rewrites the files and shows main.html again.
    showTree(QStringLiteral("Second \u00e9t\u00e9"), {QStringLiteral("Saw"), QStringLiteral("Caf\u00e9")},
             QStringLiteral("Tools,Drinks"), QStringLiteral("Things"));
    // Non-ASCII leaves and question text come back intact, which needs the rewritten files to be
    // read as UTF-8.
    EXPECT_EQ(check(kTreeDocument, "texts(list('D1'))"), QString::fromUtf8("Saw|Caf\u00e9"));
    EXPECT_EQ(view->runScript("window.frames['Question'].document.body.textContent").toString(),
              QString::fromUtf8("Second \u00e9t\u00e9"));
    EXPECT_EQ(act(kTreeDocument, QString::fromUtf8("pick('D1', 'Caf\u00e9'); pickTree('Drinks'); press(' Move     ')")),
              QStringList{T(QString::fromUtf8("Tools,Drinks#Caf\u00e9"))});
    // With no style element in the frame the check gives "", so passing needs both the question's
    // style and a tree at 14px.
    EXPECT_EQ(check(kTreeDocument,
                    "doc.querySelector('style') ? getComputedStyle(doc.getElementById('TreeView')).fontSize : ''"),
              QStringLiteral("14px"))
        << "the tree takes the question font";
    EXPECT_EQ(pageErrors(), QString());
}

TEST_F(PageScriptsTest, PageWithoutAnswerControlsReportsNothing)
{
    // Calls each handler the pages use with none of their controls present; the flush must bring
    // no report and no script error.
    showPage(questionPage(home.path(), Head::Plain, true, false, QStringLiteral("Just a text.<br>")));
    view->runScript("test(); do1(); SaveText(); SaveFillText(); Add(); Add1(); Remove(); MoveUp(); MoveDown();");
    EXPECT_EQ(flushed(), QStringList{});
    EXPECT_EQ(pageErrors(), QString());
}

// ---------------------------------------------------------------------------
// Pages as the builders make them.

class BuiltPageTest : public PageScriptsTest {
protected:
    // inputs builds for the fixture's own bank; inputsOn serves JudgedPageTest's other banks.
    PageInputs inputs(int code, bool review = false) { return inputsOn(bank, code, review); }
    PageInputs inputsOn(ExamBank& on, int code, bool review = false)
    {
        PageInputs in;
        in.questCode = code;
        // value() requires the question to be in the bank, so each test writes its questions
        // before building them.
        in.head = on.questionHead(code).value();
        in.reviewMode = review;
        in.fontName = kFont;
        // kSize.toInt() - 2 = 12 is passed as the font size.
        in.fontSize = kSize.toInt() - 2;
        in.examDbPath = fixture.path();
        in.programFolder = home.path();
        return in;
    }
    // review true builds the page locked, as the locked-page test expects.
    void show(int code, bool review = false) { showPage(buildQuestionPage(bank, inputs(code, review)).html); }

    QString ticked()
    {
        // The values of the checked inputs, joined by commas; "" when none is ticked.
        return check(kTopDocument,
                     "Array.prototype.map.call(doc.querySelectorAll('input:checked'), "
                     "function (i) { return i.value; }).join(',')");
    }

    ExamBankFixture fixture;
    // Members are built in order of declaration, so fixture must stay above bank, which takes its
    // connection.
    ExamBank bank{fixture.conn()};
};

// At the smallest screen the program runs on, the list pages show every
// item whole, and the lists and their buttons side by side without
// scrolling.
TEST_F(BuiltPageTest, ListPagesShowEveryItemWholeAndFitTheSmallScreen)
{
    const QString longest = QStringLiteral("The kernel starts its drivers and unpacks the initramfs");
    fixture.shownQuestion(1, 4, 1, QStringLiteral("Put the stages of a Linux boot in the order in which they happen."));
    const char* const stages[] = {
        "systemd starts as PID 1", "Firmware initialises the hardware", "The units of the default target are started",
        "The kernel starts its drivers and unpacks the initramfs", "The boot loader loads the kernel and initramfs"};
    // Row i pairs stage i with stage 4 - i, so each text appears twice across the rows.
    for (int i = 0; i < 5; ++i)
        fixture.writer().addInteractiveRow(
            {1, QString::fromLatin1(stages[i]), i + 1, QString::fromLatin1(stages[4 - i]), i + 1, std::nullopt});
    fixture.shownQuestion(2, 4, 3, QStringLiteral("Place each file beside its purpose."));
    const char* const files[] = {"~/.ssh/known_hosts", "/etc/ssh/sshd_config", "~/.ssh/id_ed25519",
                                 "~/.ssh/authorized_keys"};
    const char* const purposes[] = {"The client's private key", "Keys allowed to log in to an account",
                                    "Host keys of servers already seen", "Configuration of the SSH server"};
    for (int i = 0; i < 4; ++i)
        fixture.writer().addInteractiveRow(
            {2, QString::fromLatin1(files[i]), i + 1, QString::fromLatin1(purposes[i]), i + 1, std::nullopt});
    // The page area of the exam window on a 1024 x 768 screen.
    view->resize(1016, 540);
    // Question 1 is shown as an ordered list (offered D2, answer D3) and question 2 as select and
    // place (offered D1); the picks below follow that.
    for (const int code : {1, 2}) {
        SCOPED_TRACE(code);
        show(code);
        // A select whose content is wider than its box has an item cut off.
        EXPECT_EQ(check(kTopDocument,
                        "Array.prototype.filter.call(doc.querySelectorAll('select'), function (s) {"
                        " return s.scrollWidth > s.clientWidth; }).length"),
                  "0")
            << "an item is cut";
        // A list or button whose box reaches past the window's inner size is out of view.
        EXPECT_EQ(check(kTopDocument,
                        "Array.prototype.filter.call(doc.querySelectorAll('select, input[type=button]'), "
                        "function (e) { var r = e.getBoundingClientRect(); return r.right > innerWidth || "
                        "r.bottom > innerHeight; }).length"),
                  "0")
            << "a list or button is out of view";
        // Moving the longest item leaves every list and button where it was.
        const QString before =
            check(kTopDocument,
                  "Array.prototype.map.call(doc.querySelectorAll('select, "
                  "input[type=button]'), function (e) { var r = "
                  "e.getBoundingClientRect(); return Math.round(r.left) + '/' + Math.round(r.width); })");
        // After the longest item moves into D3, every control's left edge and width must be as
        // before.
        act(kTopDocument,
            code == 1 ? QStringLiteral("pick('D2', '%1'); press(' Add  >>  ')").arg(longest)
                      : QStringLiteral("pick('D1', '~/.ssh/authorized_keys'); press(' Add  >>  ')"));
        EXPECT_EQ(check(kTopDocument,
                        "Array.prototype.map.call(doc.querySelectorAll('select, input[type=button]'), "
                        "function (e) { var r = e.getBoundingClientRect(); return Math.round(r.left) + '/' + "
                        "Math.round(r.width); })"),
                  before);
        // The answer list shows the moved longest item without a sideways scroll.
        EXPECT_EQ(check(kTopDocument, "list('D3').scrollWidth > list('D3').clientWidth"), "false");
    }
    EXPECT_EQ(pageErrors(), QString());
}

// Items of a real exam's length (about 130 characters): at the smallest
// screen the lists and buttons share the page width with no sideways
// scroll, every item reads whole (wrapped, and as its tip), and nothing
// moves or shrinks while the user answers, not even a list left empty.
QString longItem(const char* start)
{
    // The fixed tail of about 90 characters brings each item to around 120–130 characters, enough
    // to wrap in a list on the small screen.
    return QString::fromLatin1(start)
        + QStringLiteral(" - written out in full as a real exam would with each condition and its exception "
                         "spelled out");
}

// Run in a page's document: lists and buttons out of the page, items whose
// text is cut or without their tip, and whether the page scrolls sideways.
const char* const kLayoutFaults =
    "(function () { var w = doc.defaultView; var out = [];"
    "  if (doc.documentElement.scrollWidth > doc.documentElement.clientWidth) out.push('page scrolls sideways');"
    "  doc.querySelectorAll('select, input[type=button]').forEach(function (e) {"
    "    var r = e.getBoundingClientRect();"
    "    if (r.left < 0 || r.right > w.innerWidth || r.bottom > w.innerHeight) out.push('out: ' + (e.name || e.id) + ' "
    "' + JSON.stringify(r) + ' ' + w.innerWidth + 'x' + w.innerHeight);"
    "    if (e.tagName === 'SELECT' && e.scrollWidth > e.clientWidth) out.push('cut: ' + (e.name || e.id));"
    "    if (e.tagName === 'SELECT' && r.width < 100) out.push('narrow: ' + (e.name || e.id));"
    "  });"
    "  doc.querySelectorAll('option').forEach(function (o) {"
    "    if (o.title !== o.textContent) out.push('no tip: ' + o.textContent.slice(0, 20)); });"
    "  return out.join('; '); })()";

// Each list and button as its rounded left edge and width, joined by spaces; comparing the string
// before and after a move shows whether anything shifted.
const char* const kListPlaces =
    "Array.prototype.map.call(doc.querySelectorAll('select, input[type=button]'), function (e) {"
    " var r = e.getBoundingClientRect(); return Math.round(r.left) + '/' + Math.round(r.width); }).join(' ')";

TEST_F(BuiltPageTest, ListPagesWithLongItemsShareTheSmallScreenAndStayPut)
{
    const char* const starts[] = {"Initialises device drivers", "Loads the boot loader from the disk",
                                  "Mounts the root file system", "Starts the first process of the system"};
    fixture.shownQuestion(1, 4, 1, QStringLiteral("Put the stages in order."));
    fixture.shownQuestion(2, 4, 3, QStringLiteral("Place each item beside its purpose."));
    fixture.shownQuestion(3, 4, 2, QStringLiteral("Sort each stage under its phase."));
    for (int i = 0; i < 4; ++i) {
        const QString item = longItem(starts[i]);
        // Question 1 gets the long items with empty right texts, and question 2 pairs each item
        // with a long place in reverse order.
        fixture.writer().addInteractiveRow({1, item, i + 1, QString(), i + 1, std::nullopt});
        fixture.writer().addInteractiveRow(
            {2, item, i + 1, longItem(starts[3 - i]) + QStringLiteral(" (place)"), i + 1, std::nullopt});
        // Question 3 names only the first two rows as nodes, Firmware phase and Kernel phase,
        // under the root "The boot"; its four leaves are the long items.
        fixture.writer().addInteractiveRow({3, i < 2 ? longItem(i == 0 ? "Firmware phase" : "Kernel phase") : QString(),
                                            i + 1, item, i + 1, QStringLiteral("The boot")});
    }
    // The page area of the exam window on a 1024 x 768 screen.
    view->resize(1016, 540);
    // The item moved in both list pages; it must then be the only text in D3.
    const QString first = longItem(starts[0]);
    for (const int code : {1, 2}) {
        SCOPED_TRACE(code);
        show(code);
        EXPECT_EQ(check(kTopDocument, kLayoutFaults), QString());
        // The answer list starts empty and must be at least as wide as the offered list, give or
        // take one pixel. The offered list is D1 if the page has one, otherwise D2.
        EXPECT_EQ(check(kTopDocument,
                        "list('D3').options.length === 0 && list('D3').getBoundingClientRect().width "
                        ">= list(doc.getElementsByName('D1').length ? 'D1' : 'D2').getBoundingClientRect()"
                        ".width - 1"),
                  "true")
            << "the empty answer list is as wide as the offered one";
        // A long item wraps onto several lines of its list.
        EXPECT_EQ(check(kTopDocument,
                        "list('D2').options[0].getBoundingClientRect().height > 1.5 * "
                        "parseFloat(getComputedStyle(list('D2')).fontSize)"),
                  "true");
        const QString before = check(kTopDocument, kListPlaces);
        // Question 1 offers from D2 and question 2 from D1.
        act(kTopDocument, QStringLiteral("pick('%1', '%2'); press(' Add  >>  ')").arg(code == 1 ? "D2" : "D1", first));
        EXPECT_EQ(check(kTopDocument, "texts(list('D3'))"), first);
        EXPECT_EQ(check(kTopDocument, kListPlaces), before) << "nothing moves when an item does";
        EXPECT_EQ(check(kTopDocument, kLayoutFaults), QString());
    }

    // The tree question's answer frame, a third of the page below its question.
    const BuiltPage tree = buildQuestionPage(bank, inputs(3));
    // The tree page is shown from the builder's own files, as the exam window shows it.
    ASSERT_TRUE(showBuiltTree(tree));
    EXPECT_EQ(check(kTreeDocument, kLayoutFaults), QString());
    // The frame's own layout is checked above; here the outer page must not scroll sideways
    // either.
    EXPECT_EQ(check(kTopDocument, "doc.documentElement.scrollWidth <= doc.documentElement.clientWidth"), "true");
    const QString before = check(kTreeDocument, kListPlaces);
    // Even moves go under Firmware phase and odd moves under Kernel phase. After four moves D1 is
    // empty and the tree holds 2 nodes plus 4 leaves, 6 options.
    for (int i = 0; i < 4; ++i) {
        act(kTreeDocument,
            QStringLiteral("pick('D1', '%1'); pickTree('%2'); press(' Move     ')")
                .arg(longItem(starts[i]), longItem(i % 2 ? "Kernel phase" : "Firmware phase")));
        EXPECT_EQ(check(kTreeDocument, kListPlaces), before) << "after move " << i;
    }
    EXPECT_EQ(check(kTreeDocument, "list('D1').options.length"), "0");
    EXPECT_EQ(check(kTreeDocument, kLayoutFaults), QString()) << "the list left empty keeps its size";
    EXPECT_EQ(check(kTreeDocument, "doc.getElementById('TreeView').options.length"), "6");
    EXPECT_EQ(pageErrors(), QString());
}

// The exam window's page area on a 1024 x 768 screen, with the question font
// at 16 (the page's text at 20 pixels): the lists reach below the view.
class LargeFontPageTest : public BuiltPageTest {
protected:
    // With the text at 20 pixels, the lists are tall enough to reach below the 540-pixel view.
    static constexpr int kFont16 = 18; // the chosen size plus 2, as the launch record holds it

    void SetUp() override
    {
        BuiltPageTest::SetUp();
        // Base SetUp shows the view at 900 × 700; each test here then runs in the smaller page
        // area.
        view->resize(1016, 540);
    }

    BuiltPage build(int code)
    {
        PageInputs in = inputs(code);
        // Only the font size differs from the inputs the base class builds.
        in.fontSize = kFont16;
        return buildQuestionPage(bank, in);
    }

    void showTreeOf(int code) { ASSERT_TRUE(showBuiltTree(build(code))); }

    // A click of the user's on the first line of the element, where he sees
    // it: an element of a frame lies at the frame's place.
    void clickOn(const QString& document, const QString& element)
    {
        // The point lies on the element's first line: no more than 40 pixels in and 8 pixels down,
        // plus the frame's offset. An option at (10, 100) and 300 × 60 in a frame at (0, 200) is
        // clicked at (50, 308).
        const QString at = view->runScript(
            checkScript(document, QStringLiteral("(function () { var r = (%1).getBoundingClientRect();"
                                                 " var f = doc.defaultView.frameElement;"
                                                 " var o = f ? f.getBoundingClientRect() : { left: 0, top: 0 };"
                                                 " return Math.round(o.left + r.left + Math.min(r.width / 2, 40)) + ','"
                                                 " + Math.round(o.top + r.top + Math.min(r.height / 2, 8)); })()")
                                      .arg(element)),
            kWait).toString();
        const QStringList xy = at.split(QLatin1Char(','));
        ASSERT_EQ(xy.size(), 2) << at.toStdString();
        // The click goes through the widget like a user's, so the engine may scroll to the control
        // it focuses; a script click would not show that.
        userClickAt(view.get(), QPoint(xy[0].toInt(), xy[1].toInt()));
    }

    // Waits until the expression holds, then a moment more for a scroll.
    bool becomes(const QString& document, const char* expression)
    {
        const bool held = waitUntil([&] { return check(document, expression) == "true"; }, kWait);
        // A condition that never holds simply waits 150 ms, so a scroll that follows the change
        // has time to happen before scrollY is read.
        waitUntil([] { return false; }, 150);
        return held;
    }
};

// The user's first click on an item, and his clicks on the buttons and the
// answer list, leave the page where it stands: the question text stays in
// view. (The engine brings a newly focused control wholly into view.)
TEST_F(LargeFontPageTest, AClickOnAListOrAButtonLeavesThePageWhereItStands)
{
    fixture.shownQuestion(1, 4, 1, QStringLiteral("Put the stages of a Linux boot in the order in which they happen."));
    fixture.shownQuestion(2, 4, 3, QStringLiteral("Place each command beside the information it reports."));
    fixture.shownQuestion(3, 4, 2, QStringLiteral("Place each task under the boot stage that performs it."));
    const char* const stages[] = {"systemd starts as PID 1", "Firmware initialises the hardware",
                                  "The units of the default target are started",
                                  "The kernel starts its drivers and unpacks the initramfs",
                                  "The boot loader loads the kernel and initramfs"};
    for (int i = 0; i < 5; ++i)
        fixture.writer().addInteractiveRow(
            {1, QString::fromLatin1(stages[i]), i + 1, QString::fromLatin1(stages[4 - i]), i + 1, std::nullopt});
    const char* const commands[] = {"lspci", "lsblk", "lsmod", "lscpu"};
    const char* const reports[] = {"Loaded kernel modules", "Block devices and their partitions",
                                   "CPU model and architecture", "Devices on the PCI bus"};
    for (int i = 0; i < 4; ++i)
        fixture.writer().addInteractiveRow(
            {2, QString::fromLatin1(commands[i]), i + 1, QString::fromLatin1(reports[i]), i + 1, std::nullopt});
    const char* const tasks[] = {"Shows the boot menu", "Initialises device drivers", "Runs the power-on self test",
                                 "Mounts the root filesystem", "Passes the command line to the kernel",
                                 "Finds the EFI system partition"};
    const char* const nodes[] = {"Firmware", "Boot loader", "Kernel"};
    for (int i = 0; i < 6; ++i)
        fixture.writer().addInteractiveRow({3, i < 3 ? QString::fromLatin1(nodes[i]) : QString(), i + 1,
                                            QString::fromLatin1(tasks[i]), i + 1, QStringLiteral("Boot stages")});

    // D2 is the offered list of the ordered list and D1 that of select and place; in both parts,
    // B1 is the Add button.
    for (const int code : {1, 2}) {
        SCOPED_TRACE(code);
        showPage(build(code).html);
        const QString offered = code == 1 ? QStringLiteral("list('D2')") : QStringLiteral("list('D1')");
        // Only lists reaching below the view could drag the page down, so a scrollY of 0
        // afterwards means something.
        ASSERT_EQ(check(kTopDocument, "list('D3').getBoundingClientRect().bottom > innerHeight"), "true")
            << "the lists reach below the view";
        clickOn(kTopDocument, offered + QStringLiteral(".options[1]"));
        ASSERT_TRUE(becomes(kTopDocument, (offered + QStringLiteral(".selectedIndex === 1")).toUtf8()))
            << "the click chose the item";
        EXPECT_EQ(check(kTopDocument, "scrollY"), "0") << "first click on an item";
        clickOn(kTopDocument, QStringLiteral("doc.getElementsByName('B1')[0]"));
        ASSERT_TRUE(becomes(kTopDocument, "list('D3').options.length === 1")) << "Add";
        EXPECT_EQ(check(kTopDocument, "scrollY"), "0") << "Add";
        clickOn(kTopDocument, QStringLiteral("list('D3').options[0]"));
        ASSERT_TRUE(becomes(kTopDocument, "doc.activeElement === list('D3')"));
        EXPECT_EQ(check(kTopDocument, "scrollY"), "0") << "a click on the answer list";
    }

    // The tree's answer frame: its leaves, its tree and its heading stay.
    showTreeOf(3);
    // The frame itself can scroll, so a click that brought a control into view would change its
    // scrollY.
    ASSERT_EQ(check(kTreeDocument, "doc.documentElement.scrollHeight > doc.defaultView.innerHeight"), "true")
        << "the frame scrolls";
    clickOn(kTreeDocument, QStringLiteral("list('D1').options[1]"));
    ASSERT_TRUE(becomes(kTreeDocument, "list('D1').selectedIndex === 1"));
    EXPECT_EQ(check(kTreeDocument, "doc.defaultView.scrollY"), "0") << "first click on a leaf";
    clickOn(kTreeDocument, QStringLiteral("doc.getElementById('TreeView').options[1]"));
    ASSERT_TRUE(becomes(kTreeDocument, "doc.getElementById('TreeView').selectedIndex === 1"));
    EXPECT_EQ(check(kTreeDocument, "doc.defaultView.scrollY"), "0") << "first click on a node";
    EXPECT_EQ(pageErrors(), QString());
}

// Select and place: every answer stands level with its place, also when a
// place's text (or an answer's) takes two lines, and stays so while the
// user adds, removes and the page narrows; both lists show every row.
TEST_F(LargeFontPageTest, EachPlacedAnswerStandsBesideItsPlace)
{
    fixture.shownQuestion(2, 4, 3, QStringLiteral("Place each command beside the information it reports."));
    // The fifth command is long enough that its own row may take two lines in the answer list.
    const char* const commands[] = {"lspci", "lsblk", "lsmod", "lscpu", "dmesg --level=err,warn --since boot"};
    const char* const reports[] = {"Loaded kernel modules", "Block devices and their partitions",
                                   "CPU model and architecture", "Devices on the PCI bus",
                                   "Errors of the kernel since the last boot"};
    for (int i = 0; i < 5; ++i)
        fixture.writer().addInteractiveRow(
            {2, QString::fromLatin1(commands[i]), i + 1, QString::fromLatin1(reports[i]), i + 1, std::nullopt});
    showPage(build(2).html);

    // The rows of the answer list that do not stand level with their place,
    // and the lists that hide a row.
    const char* const misplaced =
        "(function () { var a = list('D3'), p = list('D2'), out = [];"
        "  for (var i = 0; i < a.options.length; i++) {"
        "    var ra = a.options[i].getBoundingClientRect(), rp = p.options[i].getBoundingClientRect();"
        "    if (Math.abs(ra.top - rp.top) > 1 || Math.abs(ra.bottom - rp.bottom) > 1)"
        "      out.push(a.options[i].textContent + ' ' + Math.round(ra.top) + '-' + Math.round(ra.bottom) + ' beside '"
        "               + p.options[i].textContent + ' ' + Math.round(rp.top) + '-' + Math.round(rp.bottom)); }"
        "  [a, p].forEach(function (l) { if (l.scrollHeight > l.clientHeight) out.push(l.name + ' hides a row'); });"
        "  return out.join('; '); })()";
    // Needed so the test covers a place taller than one line: the place of lsblk must be more than
    // 1.5 font sizes high.
    ASSERT_EQ(check(kTopDocument,
                    "list('D2').options[1].getBoundingClientRect().height > 1.5 * "
                    "parseFloat(getComputedStyle(list('D2')).fontSize)"),
              "true")
        << "the place of lsblk takes two lines";
    // Each added command takes the next row of D3, whose row i must stand level with place i in
    // D2.
    const QString order[] = {QStringLiteral("lsmod"), QStringLiteral("lsblk"), QStringLiteral("lscpu"),
                             QStringLiteral("lspci"), QString::fromLatin1(commands[4])};
    for (const QString& command : order) {
        act(kTopDocument, QStringLiteral("pick('D1', '%1'); press(' Add  >>  ')").arg(command));
        EXPECT_EQ(check(kTopDocument, misplaced), QString()) << "after adding " << command.toStdString();
    }
    // The place of "lsblk" took two lines: its row stands as tall.
    EXPECT_EQ(check(kTopDocument,
                    "Math.round(list('D3').options[1].getBoundingClientRect().height) === "
                    "Math.round(list('D2').options[1].getBoundingClientRect().height)"),
              "true");
    // Removing the second answer moves the later ones up a row; each must line up with its new
    // place.
    act(kTopDocument, QStringLiteral("pick('D3', 'lsblk'); press('  Remove ')"));
    EXPECT_EQ(check(kTopDocument, "texts(list('D3'))"),
              QStringLiteral("lsmod|lscpu|lspci|") + QString::fromLatin1(commands[4]));
    EXPECT_EQ(check(kTopDocument, misplaced), QString()) << "after a removal";
    // A row's stretched height belongs to the answer list only; an item sent back to D1 must not
    // keep it.
    EXPECT_EQ(check(kTopDocument, "list('D1').options[0].style.minHeight"), QString())
        << "an item put back keeps no height of its row";
    // At 800 pixels more texts wrap; the rows must line up again once the page has laid itself out
    // anew.
    view->resize(800, 540);
    ASSERT_TRUE(waitUntil([&] { return check(kTopDocument, "innerWidth") == "800"; }, kWait));
    EXPECT_TRUE(waitUntil([&] { return check(kTopDocument, misplaced).isEmpty(); }, kWait))
        << check(kTopDocument, misplaced).toStdString();
    EXPECT_EQ(pageErrors(), QString());
}

// ---------------------------------------------------------------------------
// Each answer page and its judge together, as the exam window runs them: the
// page is built from the exam database, the user's clicks make the page
// report, the reports become the window's answer and the answer check
// judges it. The key's own answer is right and a wrong order is wrong,
// whatever the stored texts hold.

struct StoredText {
    const char* name;
    QString text;
};

const std::vector<StoredText>& storedTexts()
{
    // Built once on first use. The same 21 texts feed both the list and the tree test, each as the
    // special item of its own question.
    static const std::vector<StoredText> texts = {
        {"CR", QStringLiteral("Firmware\rinitialises the hardware")},
        {"LF", QStringLiteral("Firmware\ninitialises the hardware")},
        {"CR LF", QStringLiteral("Firmware\r\ninitialises the hardware")},
        {"CR LF at the end", QStringLiteral("Firmware initialises the hardware\r\n")},
        {"tab", QStringLiteral("Firmware\tinitialises")},
        {"U+0000", QStringLiteral("Firmware") + QChar(0) + QStringLiteral("initialises")},
        {"no-break space", QStringLiteral("Firmware\u00A0initialises")},
        {"bidi marks", QStringLiteral("\u202EFirmware\u202C initialises\u200F")},
        {"&amp;", QStringLiteral("Firmware &amp; hardware")},
        {"<b>", QStringLiteral("<b>Firmware</b> initialises")},
        {"comma", QStringLiteral("Firmware, then the hardware")},
        {"bar", QStringLiteral("Firmware | hardware")},
        {"hash", QStringLiteral("Firmware #1")},
        {"hash first", QStringLiteral("#!/bin/bash")},
        {"hash last", QStringLiteral("C#")},
        {"commas and hashes only", QStringLiteral(",#,")},
        {"backslashes", QStringLiteral("C:\\Firmware\\, \\# \\")},
        {"quotes", QStringLiteral("\"Firmware\" isn't 'hardware'")},
        {"JSON", QStringLiteral("[\"Firmware\",\"hardware\"]")},
        {"tilde", QStringLiteral("~")},
        {"outer spaces", QStringLiteral("  Firmware initialises  ")},
    };
    return texts;
}

class JudgedPageTest : public BuiltPageTest {
protected:
    // Shows the question as the window does, runs the user's clicks and
    // judges the answer the page's reports leave.
    CheckOutcome answerAndJudge(int code, int type, const QString& clicks, bool tree = false)
    {
        return answerAndJudgeOn(bank, code, type, clicks, tree);
    }
    // The same on another bank, keeping the list row judged in `judged`.
    CheckOutcome answerAndJudgeOn(ExamBank& on, int code, int type, const QString& clicks, bool tree = false,
                                  QuestionList* judged = nullptr)
    {
        // The answer starts from what the built page says the window holds, as when the question
        // is first shown.
        const BuiltPage built = buildQuestionPage(on, inputsOn(on, code));
        QString answer = built.pageAnswer;
        reports.clear();
        if (tree) {
            EXPECT_TRUE(showBuiltTree(built));
        } else {
            showPage(built.html);
        }
        act(tree ? kTreeDocument : kTopDocument, clicks);
        // The interactive code is read from the bank, so applyPageReport treats the reports as the
        // question really is.
        const int interactive = on.questionHead(code)->interactiveCode;
        for (const QString& report : reports)
            applyPageReport(answer, type, interactive, report);
        QuestionList list;
        list.addQuestion(code, type);
        // A fresh one-question list is judged at row 1 in practice mode, so no earlier answer
        // takes part.
        const CheckOutcome outcome = CheckAnswer(on, list, 1, {code, type, answer, ExamMode::Practice, false});
        // The list is copied after the check, so it holds the recorded answer columns that
        // shownAgain and the tests read.
        if (judged)
            *judged = list;
        return outcome;
    }

    // Shows the question again with the answer recorded in the list, as a
    // move back to it does, and gives the answer list's texts (list pages)
    // or the tree's (tree page), joined by "|".
    QString shownAgain(int code, const QuestionList& judged, bool tree)
    {
        PageInputs in = inputs(code);
        // The page is rebuilt with the recorded user answer, as when the user returns to the
        // question.
        in.recordedAnswer = judged.text(1, colUserAnswer);
        const BuiltPage built = buildQuestionPage(bank, in);
        if (!tree) {
            showPage(built.html);
            return check(kTopDocument, "texts(list('D3'))");
        }
        EXPECT_TRUE(showBuiltTree(built));
        return check(kTreeDocument, "texts(doc.getElementById('TreeView'))");
    }

    // The three items of a list question, the special text first: stored
    // with the offered items in the reverse of the right order, so the
    // offered item "v<k>" is the key's item 2 - k.
    QStringList key(const QString& special)
    {
        // The first text is the stored text under test; the other two are plain.
        return {special, QStringLiteral("The boot loader runs"), QStringLiteral("The kernel starts")};
    }
};

// Adds the offered items of list `from` by their values, in that order.
QString addInOrder(const char* from, const char* button, const std::vector<int>& values)
{
    // Sets the list's value directly and then presses, so even texts that a pick by text could not
    // match are chosen. ("D2", " Add  >>  ", {2, 1, 0}) adds v2, then v1, then v0.
    QString clicks;
    for (const int v : values)
        clicks += QStringLiteral("list('%1').value = 'v%2'; press('%3');").arg(QLatin1String(from)).arg(v).arg(
            QLatin1String(button));
    return clicks;
}

TEST_F(JudgedPageTest, TheKeysOwnListAnswerIsRightAndAWrongOrderWrongForEveryStoredText)
{
    // Each stored text takes two new question codes, so all 21 texts share one bank without
    // clashing.
    int code = 0;
    for (const StoredText& stored : storedTexts()) {
        SCOPED_TRACE(stored.name);
        const QStringList right = key(stored.text);
        // Ordered list: offered items on the left, the right order on the right.
        const int ordered = ++code;
        fixture.shownQuestion(ordered, 4, 1, QStringLiteral("Put them in order."));
        // Row i offers right[2 - i] as v<i>, so adding v2, v1 and v0 gives right[0], right[1] and
        // right[2].
        for (int i = 0; i < 3; ++i)
            fixture.writer().addInteractiveRow({ordered, right[2 - i], i + 1, right[i], i + 1, std::nullopt});
        // Select and place: the items offered, the places in order, and each
        // place's item.
        const int place = ++code;
        fixture.shownQuestion(place, 4, 3, QStringLiteral("Place them."));
        for (int i = 0; i < 3; ++i) {
            const QString where = QStringLiteral("Place %1").arg(i + 1);
            fixture.writer().addInteractiveRow({place, right[2 - i], i + 1, where, i + 1, std::nullopt});
            // Place i + 1 is answered by right[i].
            fixture.writer().addInteractiveAnswer({place, where, i + 1, right[i], 0});
        }

        EXPECT_TRUE(answerAndJudge(ordered, 4, addInOrder("D2", " Add  >>  ", {2, 1, 0})).right);
        // v1, v2 and v0 give right[1], right[0] and right[2]: a wrong order.
        EXPECT_FALSE(answerAndJudge(ordered, 4, addInOrder("D2", " Add  >>  ", {1, 2, 0})).right);
        EXPECT_TRUE(answerAndJudge(place, 4, addInOrder("D1", " Add  >>  ", {2, 1, 0})).right);
        // v2, v0 and v1 put right[2] and right[1] in each other's places.
        EXPECT_FALSE(answerAndJudge(place, 4, addInOrder("D1", " Add  >>  ", {2, 0, 1})).right);
        EXPECT_EQ(pageErrors(), QString());
    }
}

TEST_F(JudgedPageTest, TheKeysOwnTreeIsRightAndASwappedOneWrongForEveryStoredText)
{
    int code = 0;
    const QString root = QStringLiteral("Boot");
    for (const StoredText& stored : storedTexts()) {
        SCOPED_TRACE(stored.name);
        const int tree = ++code;
        const QString other = QStringLiteral("Kernel phase");
        const QString leaf = QStringLiteral("Drivers load");
        fixture.shownQuestion(tree, 4, 2, QStringLiteral("Sort them."));
        // Node 1 is the stored text, with leaf "Drivers load"; node 2 takes
        // a leaf of the stored text too.
        fixture.writer().addInteractiveRow({tree, stored.text, 1, leaf, 1, root});
        // The stored text is both a node and a leaf, so its escaping is tested on both sides of
        // "#".
        fixture.writer().addInteractiveRow({tree, other, 2, stored.text, 2, root});
        fixture.writer().addInteractiveAnswer({tree, leaf, 0, stored.text, 1});
        fixture.writer().addInteractiveAnswer({tree, stored.text, 0, other, 2});
        // node() picks the tree option that is a node with the given number and no leaf. It throws
        // when there is none, so act fails loudly instead of making a wrong move.
        const auto moves = [](int first, int second) {
            // Leaves by their values (v1, v2), nodes by their place in the tree.
            const QString node = QStringLiteral(
                "function node(n) { var t = doc.getElementById('TreeView');"
                "  for (var i = 0; i < t.options.length; i++) { var o = t.options[i];"
                "    if (o.getAttribute('data-node') === String(n) && o.getAttribute('data-leaf') === null) {"
                "      t.selectedIndex = i; return; } } throw new Error('no node ' + n); }");
            return node + QStringLiteral("list('D1').value = 'v1'; node(%1); press(' Move     ');"
                                         "list('D1').value = 'v2'; node(%2); press(' Move     ');")
                              .arg(first)
                              .arg(second);
        };
        // v1 goes under the first node and v2 under the second, as the answers require; moves(1,
        // 0) swaps them.
        EXPECT_TRUE(answerAndJudge(tree, 4, moves(0, 1), true).right);
        EXPECT_FALSE(answerAndJudge(tree, 4, moves(1, 0), true).right);
        EXPECT_EQ(pageErrors(), QString());
    }
}

// Two answers whose texts joined by "," or "#" read the same are told apart:
// "x,y" and "z" placed where "x" and "y,z" belong, a leaf "a#b" placed
// where "a" and "b" belong. An answer shown again shows each text whole.
TEST_F(JudgedPageTest, AnswersWhoseJoinedTextsReadTheSameAreToldApart)
{
    // Joined by commas, the first two texts and the last two read alike, "x,y,z", so only escaping
    // tells the orders apart.
    const QStringList right = {"x,y", "z", "x", "y,z"};
    fixture.shownQuestion(1, 4, 1, QStringLiteral("Put them in order."));
    fixture.shownQuestion(2, 4, 3, QStringLiteral("Place them."));
    for (int i = 0; i < 4; ++i) {
        // Offered in the reverse of the right order: "v<k>" is right[3 - k].
        fixture.writer().addInteractiveRow({1, right[3 - i], i + 1, right[i], i + 1, std::nullopt});
        const QString where = QStringLiteral("Place %1").arg(i + 1);
        fixture.writer().addInteractiveRow({2, right[3 - i], i + 1, where, i + 1, std::nullopt});
        fixture.writer().addInteractiveAnswer({2, where, i + 1, right[i], 0});
    }
    for (const auto& [code, from] : {std::pair{1, "D2"}, std::pair{2, "D1"}}) {
        SCOPED_TRACE(code);
        QuestionList judged;
        EXPECT_TRUE(answerAndJudgeOn(bank, code, 4, addInOrder(from, " Add  >>  ", {3, 2, 1, 0}), false, &judged).right);
        EXPECT_EQ(shownAgain(code, judged, false), QStringLiteral("x,y|z|x|y,z"));
        // "x", "y,z", "x,y", "z" joins to the right answer's "x,y,z,x,y,z".
        EXPECT_FALSE(answerAndJudgeOn(bank, code, 4, addInOrder(from, " Add  >>  ", {1, 0, 3, 2}), false, &judged).right);
        EXPECT_EQ(judged.text(1, colUserAnswer), QStringLiteral("x,y\\,z,x\\,y,z"));
        EXPECT_EQ(judged.text(1, colRightAnswer), QStringLiteral("x\\,y,z,x,y\\,z"));
        EXPECT_EQ(shownAgain(code, judged, false), QStringLiteral("x|y,z|x,y|z"));
    }

    // Node N takes "a" and "b", node M takes "c"; "a#b" is offered too.
    fixture.shownQuestion(3, 4, 2, QStringLiteral("Sort them."));
    // v1 is the leaf "a#b" and v2 to v4 are a, b and c; only the first two rows name the nodes N
    // and M.
    fixture.writer().addInteractiveRow({3, "N", 1, "a#b", 1, QStringLiteral("Root")});
    fixture.writer().addInteractiveRow({3, "M", 2, "a", 2, QStringLiteral("Root")});
    fixture.writer().addInteractiveRow({3, "", 3, "b", 3, QStringLiteral("Root")});
    fixture.writer().addInteractiveRow({3, "", 4, "c", 4, QStringLiteral("Root")});
    fixture.writer().addInteractiveAnswer({3, "a", 1, "N", 1});
    fixture.writer().addInteractiveAnswer({3, "b", 2, "N", 1});
    fixture.writer().addInteractiveAnswer({3, "c", 3, "M", 2});
    const auto place = [](std::initializer_list<std::pair<int, const char*>> moves) {
        QString clicks;
        for (const auto& [leaf, node] : moves)
            clicks += QStringLiteral("list('D1').value = 'v%1'; pickTree('%2'); press(' Move     ');")
                          .arg(leaf)
                          .arg(QLatin1String(node));
        return clicks;
    };
    QuestionList judged;
    // a and b go under N and c under M, the answers given; shown again, the tree lists N|a|b|M|c.
    EXPECT_TRUE(answerAndJudgeOn(bank, 3, 4, place({{2, "N"}, {3, "N"}, {4, "M"}}), true, &judged).right);
    EXPECT_EQ(shownAgain(3, judged, true), QStringLiteral("N|a|b|M|c"));
    // The single leaf "a#b" under N reads like a and b, but it is recorded with its "#" escaped,
    // N#a\#b,M#c, and is judged wrong.
    EXPECT_FALSE(answerAndJudgeOn(bank, 3, 4, place({{1, "N"}, {4, "M"}}), true, &judged).right);
    EXPECT_EQ(judged.text(1, colUserAnswer), QStringLiteral("N#a\\#b,M#c"));
    EXPECT_EQ(shownAgain(3, judged, true), QStringLiteral("N|a#b|M|c"));
    EXPECT_EQ(pageErrors(), QString());
}

// The sample's tree question with its leaf "fstab" named "fstab, mtab":
// every leaf placed under its directory is right, one misplaced is wrong.
TEST_F(JudgedPageTest, TheSampleTreeWithACommaInALeafIsRightWhenEveryLeafIsPlacedRight)
{
    QTemporaryDir sample;
    ASSERT_TRUE(sample.isValid());
    writeSampleInstallation(sample.path());
    db::Connection conn = db::Connection::openFile(
        QDir(sample.path())
            .filePath(QStringLiteral("Data/%1/%2").arg(QLatin1String(sample::kExamFolder),
                                                       QLatin1String(sample::kExamFile))));
    // Both the offered leaf and its right answer are renamed, so the key stays consistent with the
    // page.
    conn.exec(QStringLiteral("UPDATE Qe_AnswerInteractive SET Qi_RightPane_Item = 'fstab, mtab' "
                             "WHERE Qi_QuestCode = 22 AND Qi_RightPane_Item = 'fstab'"));
    conn.exec(QStringLiteral("UPDATE Qe_InteractiveRightAnswer SET Qa_LeftText = 'fstab, mtab' "
                             "WHERE Qa_QuestCode = 22 AND Qa_LeftText = 'fstab'"));
    ExamBank sampleBank(conn);
    const auto place = [](const QString& fstabUnder) {
        QString clicks;
        // Every leaf goes under its directory except fstab, mtab, which goes under fstabUnder.
        const std::pair<const char*, QString> moves[] = {
            {"fstab, mtab", fstabUnder}, {"passwd", "/etc"}, {"syslog", "/var/log"},
            {"auth.log", "/var/log"},    {"grep", "/usr/bin"}, {"ssh", "/usr/bin"}};
        for (const auto& [leaf, node] : moves)
            clicks += QStringLiteral("pick('D1', '%1'); pickTree('%2'); press(' Move     ');")
                          .arg(QLatin1String(leaf), node);
        return clicks;
    };
    QuestionList judged;
    EXPECT_TRUE(answerAndJudgeOn(sampleBank, 22, 4, place(QStringLiteral("/etc")), true, &judged).right);
    // The comma inside the leaf is recorded escaped, as fstab\, mtab, while the commas between
    // nodes stay plain.
    EXPECT_EQ(judged.text(1, colUserAnswer),
              QStringLiteral("/etc#fstab\\, mtab#passwd,/var/log#syslog#auth.log,/usr/bin#grep#ssh"));
    EXPECT_FALSE(answerAndJudgeOn(sampleBank, 22, 4, place(QStringLiteral("/usr/bin")), true).right);
    EXPECT_EQ(pageErrors(), QString());
}

// Choices that share a sequence number and a verdict are told apart by it:
// exactly the right one is credited. One right and one wrong under one
// number cannot be told apart, and the exam is refused naming the question.
TEST_F(JudgedPageTest, RepeatedChoiceNumbersCreditOnlyTheRightChoiceOrAreRefused)
{
    fixture.shownQuestion(1, 1, 0, QStringLiteral("Pick"));
    // Both wrong choices share number 2 and the same verdict, so the file is accepted.
    fixture.choice(1, 1, QStringLiteral("Right"), true)
        .choice(1, 2, QStringLiteral("Wrong"), false)
        .choice(1, 2, QStringLiteral("Also wrong"), false);
    EXPECT_TRUE(answerAndJudge(1, 1, QStringLiteral("tick('1')")).right);
    // Clicking the second or third input ticks a choice numbered 2; either is judged wrong.
    EXPECT_FALSE(answerAndJudge(1, 1, QStringLiteral("doc.querySelectorAll('input[name=menu]')[1].click()")).right);
    EXPECT_FALSE(answerAndJudge(1, 1, QStringLiteral("doc.querySelectorAll('input[name=menu]')[2].click()")).right);
    EXPECT_EQ(examSaveRefusal(fixture.conn()), QString());

    fixture.shownQuestion(7, 1, 0, QStringLiteral("Pick"));
    // Number 1 now marks one right and one wrong choice, which cannot be told apart.
    fixture.choice(7, 1, QStringLiteral("Right"), true).choice(7, 1, QStringLiteral("Wrong"), false);
    const QString refusal = examSaveRefusal(fixture.conn());
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("This exam cannot start, because question 7 has two choices "
                                                  "numbered 1, one right and one wrong")))
        << refusal.toStdString();
    // The refusal names the exam file's path, as well as the question and number.
    EXPECT_TRUE(refusal.contains(fixture.path())) << refusal.toStdString();
    EXPECT_EQ(examSaveRefusal(fixture.conn()), refusal) << "a refused file is never remembered as sound";

    // A mark stored as a text is refused by name too.
    fixture.conn().exec(QStringLiteral("DELETE FROM Qe_AnswerChoice WHERE Qc_QuestCode = 7"));
    // Question 7 is gone, so the only fault left is the text mark on question 1's choices numbered
    // 2.
    fixture.conn().exec(QStringLiteral("UPDATE Qe_AnswerChoice SET Qc_RightAns = 'yes' WHERE Qc_Choice_Seq = 2"));
    EXPECT_TRUE(examSaveRefusal(fixture.conn())
                    .startsWith(QStringLiteral("This exam cannot start, because a choice of question 1 is marked "
                                               "right or wrong by a text")));
}

// The choice letters keep the page's font after a block of the question
// text (a <pre>) that ends the page's paragraph.
TEST_F(BuiltPageTest, ChoiceLettersKeepThePageFontAfterAPreBlock)
{
    fixture.shownQuestion(1, 1, 0, QStringLiteral("Which command?<pre>ls -l</pre>Pick one."));
    fixture.choice(1, 1, QStringLiteral("this"), true).choice(1, 2, QStringLiteral("that"), false);
    show(1);
    // The letter A must be a text node straight under the body, and the body's font must be kFont;
    // with no such node the result is "".
    EXPECT_EQ(check(kTopDocument,
                    "Array.prototype.filter.call(doc.body.childNodes, function (n) {"
                    " return n.nodeType === 3 && n.textContent.trim() === 'A'; }).map(function (n) {"
                    " return getComputedStyle(n.parentElement).fontFamily; }).join(',')"),
              kFont);
}

// Fill-in and essay keys stored with a line end or a CR LF inside: a text
// box holds no line break and the essay box reports LF, and the key's own
// answer is right.
TEST_F(JudgedPageTest, FillInAndEssayKeysWithLineBreaksAcceptTheirOwnAnswer)
{
    fixture.shownQuestion(1, 3, 0, QStringLiteral("Capital?"));
    // "NewYork" typed into a one-line box is judged right against the key "New\r\nYork".
    fixture.writer().addFillAnswer(1, QStringLiteral("Paris\r\n|Lutetia"));
    fixture.writer().addFillAnswer(1, QStringLiteral("New\r\nYork"));
    EXPECT_TRUE(answerAndJudge(1, 3,
                               QStringLiteral("typeInto(box('txtFill', 0), 'Paris'); keyUp(box('txtFill', 0));"
                                              "typeInto(box('txtFill', 1), 'NewYork'); keyUp(box('txtFill', 1));"))
                    .right);
    EXPECT_FALSE(answerAndJudge(1, 3,
                                QStringLiteral("typeInto(box('txtFill', 0), 'Rome'); keyUp(box('txtFill', 0));"
                                               "typeInto(box('txtFill', 1), 'NewYork'); keyUp(box('txtFill', 1));"))
                     .right);

    fixture.shownQuestion(2, 2, 0, QStringLiteral("Explain."));
    fixture.writer().addFillAnswer(2, QStringLiteral("kernel\r\n"));
    fixture.writer().addFillAnswer(2, QStringLiteral("boot\r\nloader|grub"));
    // The escaped \n reaches the page as a real line break in the typed text, which the essay box
    // reports as LF.
    EXPECT_TRUE(answerAndJudge(2, 2,
                               QStringLiteral("typeInto(box('ta'), 'The boot\\nloader starts the kernel.');"
                                              "keyUp(box('ta'));"))
                    .right);
    EXPECT_FALSE(answerAndJudge(2, 2, QStringLiteral("typeInto(box('ta'), 'The kernel.'); keyUp(box('ta'));")).right);
}

// A locked page takes no input: its controls are off, so neither a click
// nor a key reaches them, and nothing is reported; unlocked, the same click
// answers again, and a control the page had turned off itself stays off.
TEST_F(BuiltPageTest, ALockedPageTakesNoClickAndReportsNothing)
{
    fixture.shownQuestion(1, 1, 0, QStringLiteral("Pick"));
    fixture.choice(1, 1, "one", false).choice(1, 2, "two", true).choice(1, 3, "three", false);

    // Built locked, as review builds it.
    show(1, true);
    EXPECT_EQ(check(kTopDocument, "doc.querySelectorAll('input:enabled').length"), "0");
    EXPECT_EQ(act(kTopDocument, QStringLiteral("tick('2')")), QStringList{});
    EXPECT_EQ(ticked(), QString());

    // Locked and unlocked while shown, as a break and the marked panel do.
    show(1);
    // The page turns choice 3 off by itself before any lock.
    view->runScript(QStringLiteral("document.querySelector('input[value=\"3\"]').disabled = true"));
    EXPECT_EQ(act(kTopDocument, QStringLiteral("tick('1')")), QStringList{"1,"});
    // Locked twice; one unlock must still restore the controls.
    view->runScript(pageLockScript(true));
    view->runScript(pageLockScript(true));
    EXPECT_EQ(check(kTopDocument, "doc.querySelectorAll('input:enabled').length"), "0");
    EXPECT_EQ(act(kTopDocument, QStringLiteral("tick('2')")), QStringList{});
    // The tick made before the lock stays.
    EXPECT_EQ(ticked(), QStringLiteral("1"));
    view->runScript(pageLockScript(false));
    // Unlocking gives back only what the lock took: the choice the page turned off stays off.
    EXPECT_EQ(check(kTopDocument, "doc.querySelectorAll('input:disabled').length"), "1") << "the page's own stays off";
    EXPECT_EQ(act(kTopDocument, QStringLiteral("tick('2')")), QStringList{"2,"});
    EXPECT_EQ(pageErrors(), QString());
}

// The tree's frames are locked with the page, its drawn tree included.
TEST_F(PageScriptsTest, ALockedTreePageLocksItsFramesAndDropsClicksOnItsTree)
{
    showTree(QStringLiteral("Sort"), {QStringLiteral("Apple")}, QStringLiteral("Fruit,Tools"), QStringLiteral("Food"));
    view->runScript(pageLockScript(true));
    // Locking through the top page turns off the lists and buttons inside the frames too.
    EXPECT_EQ(check(kTreeDocument, "doc.querySelectorAll('select:enabled, input:enabled').length"), "0");
    // click() on B1 is a direct button press, bypassing the helper; a locked page must still
    // report nothing.
    EXPECT_EQ(act(kTreeDocument, "pick('D1', 'Apple'); pickTree('Tools'); doc.getElementsByName('B1')[0].click()"),
              QStringList{})
        << "a pressed button of a locked page does nothing";
    view->runScript(pageLockScript(false));
    EXPECT_EQ(act(kTreeDocument, "pick('D1', 'Apple'); pickTree('Tools'); press(' Move     ')"),
              QStringList{T("Fruit,Tools#Apple")});
}

// ---------------------------------------------------------------------------
// Installing the static files.

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be read compares as the text "(missing)".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

int runMkdata(const QStringList& args)
{
    QProcess tool;
    tool.start(QStringLiteral(ZIDUVER_MKDATA), args);
    // Returns -1 when the tool does not finish within 60 seconds, and its exit code otherwise.
    if (!tool.waitForFinished(60000))
        return -1;
    return tool.exitCode();
}

const char* const kStaticFiles[] = {"main.html", "interactive.js", "new.js"};

TEST(StaticPageFiles, RefreshedIntoAnInstallationWithoutTouchingItsData)
{
    QTemporaryDir dir;
    const QDir home(dir.path());
    const QDir sample(QStringLiteral(ZIDUVER_SAMPLE_DIR));
    // An installation in use, with older copies of the scripts.
    for (const char* name : {"Ziduver.QZR", "setup.xml", "interactive.js"}) {
        QFile file(home.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old ");
        file.write(name);
    }

    // Only the three static files must now equal the sample's; the other files keep their old
    // contents, and no DataSkeleton.SKL appears.
    EXPECT_EQ(runMkdata({"--static-files", "--home", dir.path()}), 0);
    for (const char* name : kStaticFiles)
        EXPECT_EQ(fileBytes(home.filePath(QLatin1String(name))), fileBytes(sample.filePath(QLatin1String(name))))
            << name;
    EXPECT_EQ(fileBytes(home.filePath("Ziduver.QZR")), QByteArray("old Ziduver.QZR"));
    EXPECT_EQ(fileBytes(home.filePath("setup.xml")), QByteArray("old setup.xml"));
    EXPECT_FALSE(home.exists(QStringLiteral("DataSkeleton.SKL")));

    // Without --home, or with --force added, the tool exits with 2.
    EXPECT_EQ(runMkdata({"--static-files"}), 2) << "needs --home";
    EXPECT_EQ(runMkdata({"--static-files", "--home", dir.path(), "--force"}), 2);

    // A new installation has them too.
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    // A new installation made with only --home gets the static files too.
    EXPECT_EQ(runMkdata({"--home", fresh}), 0);
    for (const char* name : kStaticFiles)
        EXPECT_EQ(fileBytes(QDir(fresh).filePath(QLatin1String(name))), fileBytes(sample.filePath(QLatin1String(name))))
            << name;
}

} // namespace
