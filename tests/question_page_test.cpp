/*
 * Checks the question page builder against an exam bank held in a temporary fixture, by comparing
 * the HTML it returns, or parts cut out of it by pattern, with the text expected for each question
 * type and window state. QuestionPageTest writes questions through the fixture, and inputs() and
 * build() hand buildQuestionPage the same kind of PageInputs a window would, varying only the
 * recorded answer, whether the answer is shown, review and the choice order. Free tests cover the
 * choice orders and the text rules on their own. TreePageTest adds one tree question and checks
 * its two frame pages and how writeTreePages puts them on disk.
 */
#include "exam/AnswerPages.h"
#include "exam/ChoiceOrder.h"
#include "exam/PageLock.h"
#include "exam/QuestionPage.h"
#include "exam/VerdictNote.h"
#include "foundation/ExamBank.h"
#include "platform/pages/PageAddress.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/ImageBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <stdexcept>
#include <vector>

// Readable texts in failed expectations.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The question types as the fixture's shownQuestion takes them; a type outside these, such as the
// 7 the question text cases use, gives a page with only the text.
enum { MultipleChoice = 1, Essay = 2, FillIn = 3, Interactive = 4 };
// The kinds of an interactive question, the third argument of shownQuestion; kind 9, used below,
// gives the plain page.
enum { OrderedList = 1, Tree = 2, SelectAndPlace = 3 };

// A bank in a temporary folder, a program folder with a blank in its name,
// and the inputs the window hands the builder.
class QuestionPageTest : public ::testing::Test {
protected:
    // The bank reads through the fixture's connection, so fixture must stay declared before bank:
    // members are built in declaration order.
    ExamBankFixture fixture;
    ExamBank bank{fixture.conn()};
    QTemporaryDir programDir;
    // The blank in the folder name checks that addresses into the program folder are
    // percent-encoded, as ThePageFrameHeadAndScript expects of the script's address.
    QString programFolder = QDir(programDir.path()).filePath(QStringLiteral("Ziduver program"));

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(programFolder)); }

    QString examFolder() const { return QFileInfo(fixture.path()).absolutePath(); }
    // ASSERT_TRUE in a helper returning void ends only the helper, not the test, so a failed open
    // leaves the image missing and a later comparison fails instead.
    void writeImage(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(examFolder() + QStringLiteral("/images"));
        QFile file(examFolder() + QStringLiteral("/images/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The address the builder is expected to write for a file of the exam's images folder, in
    // fully encoded form.
    QString imageUrl(const QString& name) const
    {
        return page_address::forFile(examFolder() + QStringLiteral("/images/") + name).toString(QUrl::FullyEncoded);
    }

    // Every page gets Verdana at size 12, the bank file and the program folder; the head comes
    // from the bank, so the question must have been written first.
    PageInputs inputs(int code, const QString& recorded = QString(), bool showAnswer = false, bool review = false,
                      int variant = 0)
    {
        PageInputs in;
        in.questCode = code;
        in.head = bank.questionHead(code).value();
        in.recordedAnswer = recorded;
        in.choiceOrder = variant;
        in.showAnswer = showAnswer;
        in.reviewMode = review;
        in.fontName = QStringLiteral("Verdana");
        in.fontSize = 12;
        in.examDbPath = fixture.path();
        in.programFolder = programFolder;
        return in;
    }
    BuiltPage build(int code, const QString& recorded = QString(), bool showAnswer = false, bool review = false,
                    int variant = 0)
    {
        return buildQuestionPage(bank, inputs(code, recorded, showAnswer, review, variant));
    }
};

// The page font as the builder writes it; inputs() passes size 12 and the pages say 14px.
const QString kFont = QStringLiteral("Style = \"font-family: Verdana; font-size:14px\"");
// The page font on list tags of an exam's text, as the sanitizer writes it out.
const QString kListFont = QStringLiteral("style=\"font-family: Verdana; font-size: 14px;\"");

// The part of a page between its body's first paragraph and its end.
QString bodyOf(const QString& html)
{
    // Cuts between the first paragraph opened with the page font and the last
    // "</p></body></html>"; for "…<p Style = …>Look<br></p></body></html>" that is "Look<br>", and
    // "<no body>" when either end is missing.
    const QString open = QStringLiteral("<p ") + kFont + QLatin1Char('>');
    const qsizetype start = html.indexOf(open);
    const qsizetype end = html.lastIndexOf(QStringLiteral("</p></body></html>"));
    if (start < 0 || end < 0)
        return QStringLiteral("<no body>");
    return html.mid(start + open.size(), end - start - open.size());
}

// The values of the choice inputs in page order.
std::vector<int> shownChoices(const QString& html)
{
    // The pattern is built once and reused; it reads the number after value= of each input named
    // menu, in the order they appear.
    static const QRegularExpression input(QStringLiteral("name=\"menu\" value=(\\d+)"));
    std::vector<int> values;
    for (const QRegularExpressionMatch& m : input.globalMatch(html))
        values.push_back(m.captured(1).toInt());
    return values;
}

// The options of a select list: (value, text) in order.
std::vector<std::pair<QString, QString>> options(const QString& html, const QString& list)
{
    // The options are read from the list's name up to the next "</select>", or to the end of the
    // page if there is none; the lazy (.*?) stops each text at its own "</option>".
    const qsizetype start = html.indexOf(QStringLiteral("name=\"%1\"").arg(list));
    const qsizetype end = html.indexOf(QStringLiteral("</select>"), start);
    if (start < 0)
        return {};
    static const QRegularExpression option(QStringLiteral("<option value=(\\w+)>(.*?)</option>"));
    std::vector<std::pair<QString, QString>> found;
    for (const QRegularExpressionMatch& m : option.globalMatch(html.mid(start, end < 0 ? -1 : end - start)))
        found.emplace_back(m.captured(1), m.captured(2));
    return found;
}

using Options = std::vector<std::pair<QString, QString>>;

} // namespace

// ---- choice orders ------------------------------------------------------

TEST(ChoiceOrder, EachVariantListsTheSequenceNumbersInItsOrder)
{
    struct Case {
        int variant;
        int choices; // sequence numbers 1..choices
        std::vector<int> expected;
    };
    // Variants -1, 7 and 99 list like 4. Fewer choices keep the seven-choice order with the absent
    // numbers dropped: variant 3 gives 4,2,3,5,1,7,6, hence 4,2,3,5,1 for five choices and 2,3,1
    // for three, and the fifth order 5,3,1,7,2,6,4 gives 3,1,2 for three.
    const std::vector<Case> cases = {
        {0, 7, {1, 2, 3, 4, 5, 6, 7}},
        {1, 7, {2, 1, 3, 4, 7, 5, 6}},
        {2, 7, {3, 1, 2, 4, 5, 7, 6}},
        {3, 7, {4, 2, 3, 5, 1, 7, 6}},
        {4, 7, {5, 3, 1, 7, 2, 6, 4}},
        {-1, 7, {5, 3, 1, 7, 2, 6, 4}},
        {99, 7, {5, 3, 1, 7, 2, 6, 4}},
        {0, 3, {1, 2, 3}},
        {1, 3, {2, 1, 3}},
        {2, 3, {3, 1, 2}},
        {3, 3, {2, 3, 1}},
        {7, 3, {3, 1, 2}},
        {3, 5, {4, 2, 3, 5, 1}},
    };
    for (const Case& c : cases) {
        std::vector<ExamBank::Choice> choices;
        // Choices numbered 1 to n with texts c1, c2 and so on, none of them right; only the
        // numbers are compared.
        for (int seq = 1; seq <= c.choices; ++seq)
            choices.push_back({seq, QStringLiteral("c%1").arg(seq), false});
        std::vector<int> listed;
        for (const ExamBank::Choice& choice : orderChoices(choices, screenChoiceOrder(c.variant)))
            listed.push_back(choice.seq);
        EXPECT_EQ(listed, c.expected) << "variant " << c.variant << ", " << c.choices << " choices";
    }
}

TEST(ChoiceOrder, OnlySequenceNumbersOneToSevenAreListed)
{
    // Numbers 0, 8 and -1 are dropped in every order, right or not; sets are compared because the
    // orders list 1 and 2 differently.
    const std::vector<ExamBank::Choice> choices = {
        {0, "zero", true}, {1, "one", false}, {2, "two", false}, {8, "eight", true}, {-1, "minus", false}};
    for (int variant : {0, 1, 2, 3, 4}) {
        std::vector<int> listed;
        for (const ExamBank::Choice& choice : orderChoices(choices, screenChoiceOrder(variant)))
            listed.push_back(choice.seq);
        EXPECT_EQ(std::set<int>(listed.begin(), listed.end()), (std::set<int>{1, 2})) << "variant " << variant;
    }
}

TEST(ChoiceOrder, OnlyTheFifthOrderListsEqualChoicesOnce)
{
    // The first two choices match in number, text and right flag; the third differs only in case,
    // the fourth only in its flag.
    const std::vector<ExamBank::Choice> choices = {
        {1, "same", true}, {1, "same", true}, {1, "Same", true}, {1, "same", false}, {2, "b", false}};
    // Variants 0 and 3 keep all five, the exact copy included.
    EXPECT_EQ(orderChoices(choices, screenChoiceOrder(0)).size(), 5u);
    EXPECT_EQ(orderChoices(choices, screenChoiceOrder(3)).size(), 5u);
    const std::vector<ExamBank::Choice> fifth = orderChoices(choices, screenChoiceOrder(9));
    ASSERT_EQ(fifth.size(), 4u); // only the exact copy goes
    EXPECT_EQ(fifth[0].text, "same");
    EXPECT_EQ(fifth[1].text, "Same");
    EXPECT_FALSE(fifth[2].right);
    EXPECT_EQ(fifth[3].seq, 2);
}

TEST_F(QuestionPageTest, ThePageListsTheBanksChoicesInTheRowsOrder)
{
    fixture.shownQuestion(1, MultipleChoice, 0, QStringLiteral("Pick"));
    // The rows go in as 3, 1, 2, 0, 8; variant 3's order 4,2,3,5,1,7,6 with the absent numbers
    // dropped gives 2,3,1, and variant 0 gives 1,2,3, whatever order the rows were added in.
    fixture.choice(1, 3, "three", false).choice(1, 1, "one", true).choice(1, 2, "two", false);
    fixture.choice(1, 0, "zero", true).choice(1, 8, "eight", false);
    EXPECT_EQ(shownChoices(build(1, {}, false, false, 3).html), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(shownChoices(build(1, {}, false, false, 0).html), (std::vector<int>{1, 2, 3}));
    // The right answer names every right choice, listed or not.
    EXPECT_EQ(build(1).rightAnswer, "0, 1, ");
}

// ---- multiple choice ----------------------------------------------------

TEST_F(QuestionPageTest, ChoiceRowsAreTickedAndRedPerWindowState)
{
    fixture.shownQuestion(1, MultipleChoice, 0, QStringLiteral("Pick two"));
    fixture.choice(1, 1, "one", true).choice(1, 2, "two", false).choice(1, 3, "three", true);
    struct Case {
        const char* name;
        QString recorded;
        bool show;
        bool review;
        std::set<int> ticked;
        std::set<int> red;
        QString pageAnswer;
    };
    // The recorded answer is read field by field: blanks around a number are ignored and only
    // comma-ended fields count, so "2,3" ticks 2 alone, and the page answer is written back as "n,
    // " per ticked choice. While answering, showing the answer ticks the right choices and makes
    // them the page answer; in review the user's choices stay red and stay the page answer, and
    // showing adds the right ones to the ticks.
    const std::vector<Case> cases = {
        {"answering, nothing recorded", "", false, false, {}, {}, ""},
        {"answering, recorded answer ticked again", "2,3,", false, false, {2, 3}, {}, "2, 3, "},
        {"answering, blanks in the recorded answer", " 3 , 2,", false, false, {2, 3}, {}, "2, 3, "},
        {"answering, the right answer shown", "2,", true, false, {1, 3}, {}, "1, 3, "},
        {"review: the user's choices red", "2,3,", false, true, {2, 3}, {2, 3}, "2, 3, "},
        {"review, answer shown: right ones ticked too", "2,3,", true, true, {1, 2, 3}, {2, 3}, "2, 3, "},
        {"review, nothing recorded", "", false, true, {}, {}, ""},
        {"a field not ended by a comma is not a choice", "2,3", false, false, {2}, {}, "2, "},
    };
    // Group 1 is the value, 2 the tick, 3 the text cell's opening with or without the red font, 4
    // the text and 5 the closing </font>; two right choices make the rows checkboxes.
    static const QRegularExpression row(QStringLiteral(
        "<input type=\"checkbox\" name=\"menu\" value=(\\d) onClick=\"do1\\(\\);\"( checked)?></td>(<td [^>]*> <FONT "
        "COLOR=red>|<td [^>]*>)([^<]*)<br>(</font>)?</td></tr></table>"));
    for (const Case& c : cases) {
        const BuiltPage page = build(1, c.recorded, c.show, c.review);
        std::set<int> ticked, red;
        int rows = 0;
        for (const QRegularExpressionMatch& m : row.globalMatch(page.html)) {
            ++rows;
            const bool isRed = m.captured(3).contains(QLatin1String("red"));
            // A red opening must come with its closing </font>, and a plain one without.
            EXPECT_EQ(isRed, !m.captured(5).isEmpty()) << c.name;
            if (!m.captured(2).isEmpty())
                ticked.insert(m.captured(1).toInt());
            if (isRed)
                red.insert(m.captured(1).toInt());
        }
        EXPECT_EQ(rows, 3) << c.name;
        EXPECT_EQ(ticked, c.ticked) << c.name;
        EXPECT_EQ(red, c.red) << c.name;
        EXPECT_EQ(page.pageAnswer, c.pageAnswer) << c.name;
        // The right answer lists both right choices in every state.
        EXPECT_EQ(page.rightAnswer, "1, 3, ") << c.name;
    }
}

TEST_F(QuestionPageTest, OneRightChoiceGivesRadioButtonsUnderLettersAfterTheText)
{
    fixture.shownQuestion(1, MultipleChoice, 0, QStringLiteral("Capital of France?"));
    fixture.choice(1, 1, "Paris", true).choice(1, 2, "Rome", false);
    // With a single right choice the rows are radio buttons, each table preceded by its letter, A
    // then B, and the recorded "1," ticks Paris.
    const BuiltPage page = build(1, QStringLiteral("1,"));
    EXPECT_EQ(bodyOf(page.html),
              "Capital of France?<br><br><br>A<table><tr><td " + kFont
                  + " valign=\"top\"><input type=\"radio\" name=\"menu\" value=1 onClick=\"do1();\" checked></td><td "
                  + kFont + ">Paris<br></td></tr></table>B<table><tr><td " + kFont
                  + " valign=\"top\"><input type=\"radio\" name=\"menu\" value=2 onClick=\"do1();\"></td><td " + kFont
                  + ">Rome<br></td></tr></table>");
    // The body tag carries the key handler test() on this page.
    EXPECT_TRUE(page.html.contains("<body " + kFont + " onKeypress=\"test()\" topmargin=0>"));
}

TEST_F(QuestionPageTest, AChoiceQuestionWithoutChoicesKeepsTheRecordedAnswer)
{
    fixture.shownQuestion(1, MultipleChoice, 0, QStringLiteral("Nothing to pick"));
    // Without choices nothing rewrites the recorded answer, so "2," stays as it came instead of
    // becoming "2, ".
    const BuiltPage page = build(1, QStringLiteral("2,"));
    EXPECT_EQ(bodyOf(page.html), "Nothing to pick<br><br><br>");
    EXPECT_EQ(page.pageAnswer, "2,");
}

TEST_F(QuestionPageTest, AnEighthListedChoiceIsAnError)
{
    fixture.shownQuestion(1, MultipleChoice, 0, QStringLiteral("Too many"));
    for (int seq = 1; seq <= 7; ++seq)
        fixture.choice(1, seq, QStringLiteral("c%1").arg(seq), seq == 1);
    // A second row numbered 4 makes eight listed choices, since its text differs from the first 4;
    // building the page then throws.
    fixture.choice(1, 4, "again", false);
    EXPECT_THROW(build(1), std::runtime_error);
}

TEST(AnswerListsChoice, CommaEndedFieldsCount)
{
    // A field counts when its number, blanks trimmed, ends at a comma: "11, " does not list 1, and
    // in "1,3" the 3 has no comma.
    EXPECT_TRUE(answerListsChoice(QStringLiteral("1, 3, "), 3));
    EXPECT_TRUE(answerListsChoice(QStringLiteral(" 3 ,"), 3));
    EXPECT_FALSE(answerListsChoice(QStringLiteral("11, "), 1));
    EXPECT_FALSE(answerListsChoice(QStringLiteral("1,3"), 3));
    EXPECT_FALSE(answerListsChoice(QString(), 1));
}

// ---- choice text ----------------------------------------------------------

TEST_F(QuestionPageTest, ChoiceTextRules)
{
    // The file is spelled Pic.GIF while the marker says pic.gif: the lookup ignores case, the
    // address uses the file's own spelling, and the size comes from the 32 by 16 picture.
    writeImage(QStringLiteral("Pic.GIF"), gif(32, 16));
    PageStyle style;
    style.fontName = QStringLiteral("Verdana");
    style.fontPx = 14;
    style.examFolder = examFolder();
    const QString li = QStringLiteral("<li ") + kListFont;
    struct Case {
        const char* name;
        QString text;
        QString expected;
    };
    // The sanitizer writes tags in lower case, so "<BR>" comes out as "<br>"; an upper-case list
    // also gains an empty paragraph in the list font after it.
    const std::vector<Case> cases = {
        {"plain text gets a break", "x", "x<br>"},
        {"a closing <BR> gets none", "x<BR>", "x<br>"},
        {"nor a closing <br>", "x<br>", "x<br>"},
        {"trailing blanks and line ends are cut", "x <BR> \r\n\t", "x <br>"},
        {"CR LF becomes <BR>", "a\r\nb", "a<br>b<br>"},
        {"image marker", "x///image=pic.gif///y",
         "x <img src=\"" + imageUrl("Pic.GIF") + "\" height=\"16\" width=\"32\"><br>y<br>"},
        {"a missing picture is left out", "///image=none.gif///", " <br>"},
        {"a marker without image loses its delimiters", "a///note///b", "anoteb<br>"},
        {"list items in the page font", "<UL>\r\n\r\n<LI>a</LI>\r\n\r\n</UL>",
         "<ul>" + li + ">a</li></ul> <p " + kListFont + "><br></p>"},
        {"lower-case tags stay", "<ul><li>a</li></ul>", "<ul><li>a</li></ul><br>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatChoiceText(c.text, style), c.expected) << c.name;
}

TEST(TextRules, TrimTrailingControlCharsAndConvertLineBreaks)
{
    // Only the trailing end is trimmed, blanks, tabs, line ends and control characters alike; the
    // leading blank stays, and a text of nothing else becomes empty.
    EXPECT_EQ(TrimTrailingControlChars(QStringLiteral(" ab \t\r\n\x01")), " ab");
    EXPECT_EQ(TrimTrailingControlChars(QStringLiteral(" \r\n ")), "");
    // Only CR LF becomes <BR>; a lone \n or \r stays. Inside an upper-case <PRE> the pairs are
    // kept, to the end of the text if the block is never closed; a lower-case <pre> is not
    // recognised, so its pairs are converted.
    EXPECT_EQ(ConvertLineBreaks(QStringLiteral("a\r\nb\nc\rd")), "a<BR>b\nc\rd");
    EXPECT_EQ(ConvertLineBreaks(QStringLiteral("a\r\n<PRE>x\r\ny</PRE>\r\nb")), "a<BR><PRE>x\r\ny</PRE><BR>b");
    EXPECT_EQ(ConvertLineBreaks(QStringLiteral("a\r\n<PRE>x\r\ny")), "a<BR><PRE>x\r\ny");
    EXPECT_EQ(ConvertLineBreaks(QStringLiteral("<pre>x\r\ny</pre>")), "<pre>x<BR>y</pre>");
}

// ---- the page frame -----------------------------------------------------------

TEST_F(QuestionPageTest, ThePageFrameHeadAndScript)
{
    // Kind 9 of an interactive question gets the plain page: its text trimmed inside one paragraph
    // and the recorded answer passed through.
    fixture.shownQuestion(1, Interactive, 9, QStringLiteral("  Look  "));
    // The script is addressed through page_address under the ziduver scheme, and the blank in the
    // folder name comes out as %20.
    const QString src = page_address::forFile(QDir(programFolder).absoluteFilePath(QStringLiteral("interactive.js")))
                            .toString(QUrl::FullyEncoded);
    ASSERT_TRUE(src.startsWith(QLatin1String("ziduver://files/")));
    ASSERT_TRUE(src.contains(QLatin1String("Ziduver%20program")));

    const BuiltPage plain = build(1, QStringLiteral("kept"));
    EXPECT_EQ(plain.html,
              "<html><HEAD> <script language=\"javascript\" src=\"" + src
                  + "\" > </script></HEAD> <body " + kFont + "  topmargin=0><p " + kFont + ">Look<br></p></body></html>");
    EXPECT_EQ(plain.pageAnswer, "kept");
    EXPECT_FALSE(plain.treePage);

    // Blocking the right click adds a script answering mouse presses with an alert and makes the
    // body refuse dragging and selection; the script tag is then written differently, with ";"
    // after its src.
    PageInputs in = inputs(1);
    in.blockRightClick = true;
    const QString blocked = buildQuestionPage(bank, in).html;
    EXPECT_TRUE(blocked.startsWith("<html><HEAD> <script language=\"javascript\" src=\"" + src
                                   + "\";></script><script> function right(e) {"));
    EXPECT_TRUE(blocked.contains(QLatin1String("alert(\"Sorry, you don't have permission to do this.\")")));
    EXPECT_TRUE(blocked.contains("window.onmousedown=right;window.onmouseup=right;</script></HEAD> <body " + kFont
                                 + "   ondragstart=\"return false\" onselectstart=\" return false\" topmargin=0><p "));
    EXPECT_FALSE(plain.html.contains(QLatin1String("ondragstart")));
}

TEST_F(QuestionPageTest, QuestionTextRules)
{
    // The broken file's bytes are no picture, so its image gets no size; the marker spells
    // FIG1.gif for the file fig1.gif.
    writeImage(QStringLiteral("fig1.gif"), gif(320, 200));
    writeImage(QStringLiteral("broken.gif"), QByteArray("not a picture"));
    const QString li = QStringLiteral("<li ") + kListFont;
    struct Case {
        const char* name;
        QString text;
        QString body;
    };
    // Unlike choice text, question text puts a break before and after an image, trims both ends
    // and drops only the opening of an unclosed marker ("a///b" gives "ab"); a <PRE> block comes
    // back lower-case with each CR LF as \n and a \n after its opening tag, and every table gains
    // a tbody and its cells the page font, merged into a cell's own style.
    const std::vector<Case> cases = {
        {"a closing <br> gets no other", "Text<br>", "Text<br>"},
        {"a closing <BR> neither", "Text<BR>", "Text<br>"},
        {"image between two words", "Look ///image=FIG1.gif/// here",
         "Look <br> <img src=\"" + imageUrl("fig1.gif") + "\" height=\"200\" width=\"320\"><br> here<br>"},
        {"a missing picture is left out", "///image=gone.gif///", "<br> <br>"},
        {"an unrecognised image is unsized", "///image=broken.gif///",
         "<br> <img src=\"" + imageUrl("broken.gif") + "\"><br>"},
        {"an unclosed marker only loses its opening", "a///b", "ab<br>"},
        {"line breaks outside <PRE>", "a\r\nb<PRE>c\r\nd</PRE>", "a<br>b<pre>\nc\nd</pre><br>"},
        {"breaks around list items collapse", "<OL>\r\n\r\n<LI>a</LI>\r\n\r\n<LI>b</LI></OL>",
         "<ol>" + li + ">a</li>" + li + ">b</li></ol> <p " + kListFont + "><br></p>"},
        {"lower-case list tags stay; cells of either spelling take the page font",
         "<ul><li>a</li></ul><TABLE><TR><TD>x</TD></TR></TABLE>",
         "<ul><li>a</li></ul><table><tbody><tr><td " + kFont + ">x</td></tr></tbody></table><br>"},
        {"cells in the page font", "<table><tr><td>x</td></tr></table>",
         "<table><tbody><tr><td " + kFont + ">x</td></tr></tbody></table><br>"},
        {"a cell keeps its own style beside the page font",
         "<TABLE><TR><TD STYLE='color:red' align=right>x</TD><td style=\"\">y</td></TR></TABLE>",
         "<table><tbody><tr><td Style = \"color: red; font-family: Verdana; font-size:14px\" align=\"right\">x</td>"
         "<td "
             + kFont + ">y</td></tr></tbody></table><br>"},
        {"blanks cut at both ends", "  x  \r\n", "x<br>"},
    };
    // Each case writes its own question, codes 101 upward, of type 7, which gives only the text.
    int code = 100;
    for (const Case& c : cases) {
        fixture.shownQuestion(++code, 7, 0, c.text);
        EXPECT_EQ(bodyOf(build(code).html), c.body) << c.name;
    }
}

// ---- essay ------------------------------------------------------------------

TEST_F(QuestionPageTest, EssayPageShowsTheTextEscapedOrTheModelAnswer)
{
    // The model answer carries quotes and an ampersand to show escaping inside the textarea.
    fixture.shownQuestion(1, Essay, 0, QStringLiteral("Explain"), QStringLiteral("Model \"answer\" & more"));
    const QString open = QStringLiteral("<br><br><br><form name=\"myForm\"><textarea cols = 100 rows=15 name=\"ta\" "
                                        "onMouseUp = \"SaveText()\" onKeyUp = \"SaveText()\" onBlur=\"SaveText()\">");
    const QString close = QStringLiteral("</textarea> <script> document.myForm.ta.focus();</script></form>");
    struct Case {
        const char* name;
        QString recorded;
        bool show;
        bool review;
        QString content;
        QString rightAnswer;
    };
    // A recorded " " is shown empty. A leading line break gains a second one because an HTML
    // parser drops a newline right after the <textarea> tag, so the first one written keeps the
    // user's. The page answer stays empty in every case, and the model answer becomes the right
    // answer only when shown.
    const std::vector<Case> cases = {
        {"nothing written", "", false, false, "", ""},
        {"never answered: the list's single blank", " ", false, false, "", ""},
        {"the recorded essay", "It's \"so\"", false, false, "It's &quot;so&quot;", ""},
        {"a closing tag and a script stay text", "a</textarea><script>alert(1)</script>", false, false,
         "a&lt;/textarea&gt;&lt;script&gt;alert(1)&lt;/script&gt;", ""},
        {"a leading line break is kept", "\nsecond line", false, false, "\n\nsecond line", ""},
        {"review shows the essay", "mine", false, true, "mine", ""},
        {"the model answer shown", "mine", true, false, "Model &quot;answer&quot; &amp; more",
         "Model \"answer\" & more"},
    };
    for (const Case& c : cases) {
        const BuiltPage page = build(1, c.recorded, c.show, c.review);
        // A review page ends with the lock that keeps it from taking input.
        EXPECT_EQ(bodyOf(page.html), "Explain" + open + c.content + close + (c.review ? pageLockElement() : QString()))
            << c.name;
        EXPECT_EQ(page.pageAnswer, "") << c.name;
        EXPECT_EQ(page.rightAnswer, c.rightAnswer) << c.name;
    }
}

// ---- fill in the blank ---------------------------------------------------------

TEST_F(QuestionPageTest, FillInBoxesTakeTheRecordedFieldsOrTheAcceptedTexts)
{
    fixture.shownQuestion(1, FillIn, 0, QStringLiteral("Fill"));
    // Three blanks with their accepted texts, '|' between the texts of one blank; the third has
    // both kinds of quote.
    fixture.writer().addFillAnswer(1, QStringLiteral("Paris|Lutetia"));
    fixture.writer().addFillAnswer(1, QStringLiteral("Rome"));
    fixture.writer().addFillAnswer(1, QStringLiteral("O'Neil \"Jr\"|Other"));
    const QString handlers =
        QStringLiteral("onMouseUp = \"SaveFillText()\" onKeyUp = \"SaveFillText()\" onBlur=\"SaveFillText()\"");
    const QString answering = QStringLiteral("<input type=text name = txtFill width=100 ") + handlers + " value=";
    const auto shown = [&](const QString& value) {
        return "<input type=text name = txtFill width=100 value= '" + value + "' " + handlers + "><br>";
    };
    struct Case {
        const char* name;
        QString recorded;
        bool show;
        bool review;
        QString boxes;
        QString pageAnswer;
        QString rightAnswer;
    };
    // Recorded fields split at '|': a blank beyond the recorded fields is written value='', while
    // a recorded empty field, as after "Par|", is written value="". Showing the answer fills each
    // box with its blank's first accepted text and makes those the page answer, each ended by '|';
    // the right answer then holds the last blank's first text.
    const std::vector<Case> cases = {
        {"nothing recorded", "", false, false, answering + "''><br>" + answering + "''><br>" + answering + "''><br>",
         "", ""},
        {"fewer recorded fields than blanks", "Par|", false, false,
         answering + "'Par'><br>" + answering + "\"\"><br>" + answering + "''><br>", "Par|", ""},
        {"quotes in the user's answer", "it's| \"x\" |", false, true,
         answering + "'it&#39;s'><br>" + answering + "' &quot;x&quot; '><br>" + answering + "\"\"><br>",
         "it's| \"x\" |", ""},
        {"the accepted texts shown", "wrong|", true, false,
         shown("Paris") + shown("Rome") + shown("O&#39;Neil &quot;Jr&quot;"), "Paris|Rome|O'Neil \"Jr\"|",
         "O'Neil \"Jr\""},
    };
    const QString focus = QStringLiteral("<script> if (document.myForm.txtFill) {if (document.myForm.txtFill.length > "
                                         "0) {document.myForm.txtFill[0].focus();} else{document.myForm.txtFill."
                                         "focus();}} </script></form>");
    for (const Case& c : cases) {
        const BuiltPage page = build(1, c.recorded, c.show, c.review);
        EXPECT_EQ(bodyOf(page.html),
                  "Fill<br><br><br><form name=\"myForm\">" + c.boxes + focus
                      + (c.review ? pageLockElement() : QString()))
            << c.name;
        EXPECT_EQ(page.pageAnswer, c.pageAnswer) << c.name;
        EXPECT_EQ(page.rightAnswer, c.rightAnswer) << c.name;
        // The pages index the boxes with [0]; the form txtFill(0) must not appear.
        EXPECT_FALSE(page.html.contains(QLatin1String("txtFill(0)"))) << c.name;
    }
}

TEST_F(QuestionPageTest, AFillInQuestionWithoutBlanksGetsTheGuardedFormOnly)
{
    fixture.shownQuestion(1, FillIn, 0, QStringLiteral("Fill"));
    // With no blanks the form holds only the focus script, whose first test skips it when no box
    // exists, and even with the answer shown the recorded "x|" stays the page answer.
    const BuiltPage page = build(1, QStringLiteral("x|"), true);
    EXPECT_EQ(bodyOf(page.html),
              "Fill<br><br><br><form name=\"myForm\"><script> if (document.myForm.txtFill) {if "
              "(document.myForm.txtFill.length > 0) {document.myForm.txtFill[0].focus();} "
              "else{document.myForm.txtFill.focus();}} </script></form>");
    EXPECT_EQ(page.pageAnswer, "x|");
}

// ---- select and place and ordered list ----------------------------------------------

TEST_F(QuestionPageTest, SelectAndPlaceListsAndPresets)
{
    fixture.shownQuestion(1, Interactive, SelectAndPlace, QStringLiteral("Place"));
    fixture.writer().addInteractiveRow({1, "alpha", 1, "beta", 1, std::nullopt});
    fixture.writer().addInteractiveRow({1, "it's", 2, "\"q\" <b>", 2, std::nullopt});
    // The three answers hold beta, a blank and it's; shown, the blank is dropped and the others
    // fill D3 as vvv0 and vvv1, joined by commas for the page answer.
    fixture.writer().addInteractiveAnswer({1, "", 0, "beta", 0});
    fixture.writer().addInteractiveAnswer({1, "", 0, "", 0});
    fixture.writer().addInteractiveAnswer({1, "", 0, "it's", 0});
    struct Case {
        const char* name;
        QString recorded;
        bool show;
        Options placed;
        Options second;
        QString pageAnswer;
    };
    // The recorded places split at commas; the blank middle field places nothing, yet "q" <b>
    // keeps its index and becomes vvv2. Option texts are escaped, with &#39; for the apostrophe.
    const std::vector<Case> cases = {
        {"nothing placed", "", false, {}, {{"vv2", "beta"}, {"vv3", "&quot;q&quot; &lt;b&gt;"}}, ""},
        {"the recorded places",
         "alpha, ,\"q\" <b>",
         false,
         {{"vvv0", "alpha"}, {"vvv2", "&quot;q&quot; &lt;b&gt;"}},
         {{"vv2", "beta"}, {"vv3", "&quot;q&quot; &lt;b&gt;"}},
         "alpha, ,\"q\" <b>"},
        {"the right answer shown",
         "alpha",
         true,
         {{"vvv0", "beta"}, {"vvv1", "it&#39;s"}},
         {{"vv2", "beta"}, {"vv3", "&quot;q&quot; &lt;b&gt;"}},
         "beta,it's"},
    };
    for (const Case& c : cases) {
        const BuiltPage page = build(1, c.recorded, c.show);
        // D1 offers the rows' first texts and D2 their other texts, the same in every case.
        EXPECT_EQ(options(page.html, "D1"), (Options{{"v0", "alpha"}, {"v1", "it&#39;s"}})) << c.name;
        EXPECT_EQ(options(page.html, "D3"), c.placed) << c.name;
        EXPECT_EQ(options(page.html, "D2"), c.second) << c.name;
        EXPECT_EQ(page.pageAnswer, c.pageAnswer) << c.name;
        // The list style takes its font and size from the page, 14px as elsewhere.
        EXPECT_TRUE(page.html.contains(QLatin1String("<style type=\"text/css\"> <!-- .Sbutton {  font-family:Verdana; "
                                                     "font-size: 14px; width: 100%; height: 24em;")))
            << c.name;
        EXPECT_TRUE(page.html.contains("</style><body " + kFont + " onKeypress=\"test()\" topmargin=0>")) << c.name;
        EXPECT_TRUE(page.html.contains(QLatin1String("name=\"B1\" OnClick=\"Add();\""))) << c.name;
    }
}

TEST_F(QuestionPageTest, SelectAndPlaceWithoutItemsClosesTheTable)
{
    fixture.shownQuestion(1, Interactive, SelectAndPlace, QStringLiteral("Place"));
    // Without items, and with no answers to show, the recorded "a,b" stays the page answer.
    const BuiltPage page = build(1, QStringLiteral("a,b"), true);
    EXPECT_TRUE(bodyOf(page.html).endsWith(
        QLatin1String("<select size=\"20\" name=\"D1\" class=\"Sbutton\"></select></td></tr></table></form>")));
    EXPECT_EQ(page.pageAnswer, "a,b");
}

TEST_F(QuestionPageTest, OrderedListListsAndPresets)
{
    fixture.shownQuestion(1, Interactive, OrderedList, QStringLiteral("Order"));
    // For an ordered list D2 offers the rows' first texts; shown, the right order comes from their
    // second texts with the blank one skipped, "One" then "Two's", joined by commas for the page
    // answer.
    fixture.writer().addInteractiveRow({1, "Two", 1, "One", 1, std::nullopt});
    fixture.writer().addInteractiveRow({1, "Say \"hi\"", 2, "", 2, std::nullopt});
    fixture.writer().addInteractiveRow({1, "One", 3, "Two's", 3, std::nullopt});
    struct Case {
        const char* name;
        QString recorded;
        bool show;
        bool review;
        Options answer;
        QString pageAnswer;
    };
    const std::vector<Case> cases = {
        {"nothing ordered", "", false, false, {}, ""},
        {"the recorded order",
         "One,Say \"hi\"",
         false,
         false,
         {{"vvv0", "One"}, {"vvv1", "Say &quot;hi&quot;"}},
         "One,Say \"hi\""},
        {"review shows the recorded order", "Two", false, true, {{"vvv0", "Two"}}, "Two"},
        {"the right order shown", "Two", true, false, {{"vvv0", "One"}, {"vvv1", "Two&#39;s"}}, "One,Two's"},
    };
    for (const Case& c : cases) {
        const BuiltPage page = build(1, c.recorded, c.show, c.review);
        EXPECT_EQ(options(page.html, "D2"), (Options{{"v0", "Two"}, {"v1", "Say &quot;hi&quot;"}, {"v2", "One"}}))
            << c.name;
        EXPECT_EQ(options(page.html, "D3"), c.answer) << c.name;
        EXPECT_EQ(page.pageAnswer, c.pageAnswer) << c.name;
        EXPECT_TRUE(page.html.contains(QLatin1String("OnClick=\"Add1();\""))) << c.name;
        EXPECT_TRUE(page.html.contains(QLatin1String("OnClick=\"MoveDown();\">"))) << c.name;
    }
}

// Both list pages: the offered list, "Add >>" and Remove, then the answer
// list on its right (select and place: the places beside it); the lists share
// the page width beside the buttons' cell (a table of fixed layout), none has
// a width of its own.
TEST_F(QuestionPageTest, ListPagesMoveItemsRightwardsIntoAnAnswerListOfFreeWidth)
{
    fixture.shownQuestion(1, Interactive, SelectAndPlace, QStringLiteral("Place"));
    fixture.writer().addInteractiveRow({1, "alpha", 1, "The first place, with a long description", 1, std::nullopt});
    fixture.shownQuestion(2, Interactive, OrderedList, QStringLiteral("Order"));
    fixture.writer().addInteractiveRow({2, "The units of the default target are started", 1, "x", 1, std::nullopt});
    const struct {
        int code;
        std::vector<const char*> order;
    } cases[] = {
        {1,
         {"name=\"D1\"", "value=\" Add  >>  \" name=\"B1\" OnClick=\"Add();\"", "OnClick=\"Remove();\"", "name=\"D3\"",
          "name=\"D2\""}},
        {2,
         {"name=\"D2\"", "value=\" Add  >>  \" name=\"B1\" OnClick=\"Add1();\"", "OnClick=\"Remove();\"",
          "OnClick=\"MoveUp();\"", "OnClick=\"MoveDown();\"", "name=\"D3\""}},
    };
    for (const auto& c : cases) {
        for (const bool show : {false, true}) {
            // The trace number is the code times ten plus the shown flag, so 21 is the ordered
            // list with its answer shown.
            SCOPED_TRACE(c.code * 10 + int(show));
            const QString html = build(c.code, QString(), show).html;
            qsizetype at = 0;
            for (const char* part : c.order) {
                const qsizetype found = html.indexOf(QLatin1String(part), at);
                EXPECT_GE(found, 0) << part << " in its place";
                // A part not found gives -1, which the max ignores, so one miss is reported
                // without sending the search back to the start.
                at = std::max(found, at);
            }
            EXPECT_FALSE(html.contains(QLatin1String("<< Add")));
            EXPECT_FALSE(html.contains(QLatin1String("width:350")));
            EXPECT_TRUE(html.contains(QLatin1String("table.Lists { table-layout: fixed; width: 100%; }")));
            EXPECT_TRUE(html.contains(QLatin1String("<table class=\"Lists\"")));
            EXPECT_EQ(html.count(QLatin1String("class=\"Buttons\"")), 1);
        }
    }
}

// Review records nothing: its pages are built locked, every other page is
// not.
TEST_F(QuestionPageTest, ReviewPagesAreBuiltLocked)
{
    fixture.shownQuestion(1, MultipleChoice, 0, QStringLiteral("Pick"));
    fixture.choice(1, 1, "one", true).choice(1, 2, "two", false);
    fixture.shownQuestion(2, Essay, 0, QStringLiteral("Write"), QStringLiteral("model"));
    fixture.shownQuestion(3, Interactive, Tree, QStringLiteral("Sort"));
    fixture.writer().addInteractiveRow({3, "Fruit", 1, "Apple", 1, QStringLiteral("Things")});
    // A tree page has no single page of its own, its html being empty, so its lock is sought in
    // leftHtm.
    const QString lock = pageLockElement();
    for (const int code : {1, 2}) {
        for (const bool show : {false, true}) {
            EXPECT_TRUE(build(code, QString(), show, true).html.contains(lock)) << code;
            EXPECT_FALSE(build(code, QString(), show, false).html.contains(lock)) << code;
        }
    }
    EXPECT_TRUE(build(3, QString(), false, true).leftHtm.contains(lock));
    EXPECT_FALSE(build(3, QString(), false, false).leftHtm.contains(lock));
}

// With one right answer the choices are option buttons, which show a single
// tick: review with the answer shown ticks and marks the right choice, and
// the user's other choice keeps its red text without a tick.
TEST_F(QuestionPageTest, ReviewShowsTheRightChoiceMarkedOnOptionButtonsAndCheckBoxes)
{
    fixture.shownQuestion(1, MultipleChoice, 0, QStringLiteral("Pick one"));
    fixture.choice(1, 1, "one", false).choice(1, 2, "two", true).choice(1, 3, "three", false);
    fixture.shownQuestion(2, MultipleChoice, 0, QStringLiteral("Pick two"));
    fixture.choice(2, 1, "one", true).choice(2, 2, "two", false).choice(2, 3, "three", true);
    // Group 1 is the style a marked choice's table gets, 2 the button kind, 3 the value, 4 the
    // tick and 5 the text cell's opening, red or not.
    static const QRegularExpression row(QStringLiteral(
        "<table( style=\"[^\"]*\")?><tr><td [^>]*><input type=\"(radio|checkbox)\" name=\"menu\" value=(\\d) "
        "onClick=\"do1\\(\\);\"( checked)?></td>(<td [^>]*> <FONT COLOR=red>|<td [^>]*>)"));
    struct Case {
        const char* name;
        int code;
        QString recorded;
        bool show, review;
        std::set<int> ticked, red, marked;
    };
    // With two right answers and the answer shown, the user's 2 and the right 1 and 3 are ticked,
    // 2 is red and only the right ones are marked; while answering nothing is red or marked.
    const Case cases[] = {
        {"one answer, not shown: the user's tick", 1, "1,", false, true, {1}, {1}, {}},
        {"one answer, shown: the right tick", 1, "1,", true, true, {2}, {1}, {2}},
        {"one answer, right and shown", 1, "2,", true, true, {2}, {2}, {2}},
        {"two answers, shown: both ticks and marks", 2, "2,", true, true, {1, 2, 3}, {2}, {1, 3}},
        {"answering, shown: no marks", 1, "1,", true, false, {2}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString html = build(c.code, c.recorded, c.show, c.review).html;
        std::set<int> ticked, red, marked;
        for (const QRegularExpressionMatch& m : row.globalMatch(html)) {
            const int value = m.captured(3).toInt();
            if (!m.captured(4).isEmpty())
                ticked.insert(value);
            if (m.captured(5).contains(QLatin1String("red")))
                red.insert(value);
            if (!m.captured(1).isEmpty())
                marked.insert(value);
        }
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(marked, c.marked);
    }
}

// ---- tree -----------------------------------------------------------------------

// Once the right answer was shown on this visit, the page says in one line
// at its top that the question keeps its earlier verdict: shown or hidden
// again, every question type; never in review or on a later visit.
TEST_F(QuestionPageTest, APageWhoseAnswerWasShownSaysTheVerdictStands)
{
    fixture.shownQuestion(1, MultipleChoice, 0, QStringLiteral("Pick"));
    fixture.choice(1, 1, "one", true).choice(1, 2, "two", false);
    fixture.shownQuestion(2, FillIn, 0, QStringLiteral("Capital?"));
    fixture.shownQuestion(3, Interactive, OrderedList, QStringLiteral("Order"));
    fixture.writer().addInteractiveRow({3, "a", 1, "a", 1, std::nullopt});
    fixture.shownQuestion(4, Interactive, Tree, QStringLiteral("Sort"));
    fixture.writer().addInteractiveRow({4, "Fruit", 1, "Apple", 1, QStringLiteral("Things")});
    for (const int code : {1, 2, 3, 4}) {
        for (const bool show : {true, false}) {
            SCOPED_TRACE(code * 10 + int(show));
            // verdictKept is set with the answer shown and hidden alike; the text must appear
            // once, before the question.
            PageInputs in = inputs(code, QString(), show);
            in.verdictKept = true;
            const BuiltPage page = buildQuestionPage(bank, in);
            // A tree page carries its text in questionHtm, the other pages in html.
            const QString shown = page.treePage ? page.questionHtm : page.html;
            EXPECT_EQ(shown.count(verdictKeptText()), 1);
            // Indexed by code; entry 0 is unused.
            const char* const questions[] = {"", "Pick", "Capital?", "Order", "Sort"};
            EXPECT_LT(shown.indexOf(verdictKeptText()), shown.indexOf(QLatin1String(questions[code])))
                << "above the question";
            // Without verdictKept neither page carries the text.
            EXPECT_FALSE(build(code, QString(), show).html.contains(verdictKeptText()));
            EXPECT_FALSE(build(code, QString(), show).questionHtm.contains(verdictKeptText()));
        }
    }
    EXPECT_EQ(verdictKeptText(), "The answer was shown: this question keeps its earlier verdict.");

    // Shown on this visit of this question, outside review.
    EXPECT_TRUE(keepsEarlierVerdict(3, 3, false));
    // Equal codes outside review keep the verdict; review, another code, or 0 for both do not.
    EXPECT_FALSE(keepsEarlierVerdict(3, 3, true)) << "review";
    EXPECT_FALSE(keepsEarlierVerdict(3, 4, false)) << "another question";
    EXPECT_FALSE(keepsEarlierVerdict(0, 0, false)) << "none shown";
}

class TreePageTest : public QuestionPageTest {
protected:
    void SetUp() override
    {
        QuestionPageTest::SetUp();
        // The text has quotes and a tag to show how the left frame's hidden copy escapes it.
        fixture.shownQuestion(1, Interactive, Tree, QStringLiteral("Sort \"these\" <b>items</b>"));
        fixture.writer().addInteractiveRow({1, "Fruit", 1, "Apple", 1, QStringLiteral("Things")});
        fixture.writer().addInteractiveRow({1, "Tools", 2, "Saw", 2, QStringLiteral("ignored")});
        // The third row offers Pear with no node or root; hidRowVal3 holds the first row's root,
        // Things.
        fixture.writer().addInteractiveRow({1, "", 0, "Pear", 3, std::nullopt});
        // The answers name no node; their last numbers 1, 2 and 1 fit the shown state below, with
        // Apple and Pear under node 1, Fruit, and Saw under node 2, Tools.
        fixture.writer().addInteractiveAnswer({1, "Apple", 1, "", 1});
        fixture.writer().addInteractiveAnswer({1, "Saw", 2, "", 2});
        fixture.writer().addInteractiveAnswer({1, "Pear", 3, "", 1});
    }

    static QString hidden(const QString& page, const QString& name)
    {
        // The name goes into the pattern unescaped, so it must hold no pattern characters; with no
        // match the result is empty.
        const QRegularExpression input("<input type=\"hidden\" name=\"" + name + "\" value=\"([^\"]*)\"");
        return input.match(page).captured(1);
    }
};

TEST_F(TreePageTest, TheTreeStateStartsBareRecordedOrWithTheRightAnswer)
{
    // Nodes are split at ',' and a node from its leaves at '#', a backslash keeps either as text,
    // and CR LF becomes \n; once an answer is recorded the state lists only the nodes it names,
    // while showing the answer lists the right placement.
    struct Case {
        const char* name;
        QString recorded;
        bool show;
        QString state;
    };
    // The state is JSON, one array per node, in an attribute.
    const std::vector<Case> cases = {
        {"nothing recorded: the bare nodes", "", false, R"([["Fruit"],["Tools"]])"},
        {"a blank answer counts as none", "   ", false, R"([["Fruit"],["Tools"]])"},
        {"the recorded answer", "Fruit#Apple,Tools", false, R"([["Fruit","Apple"],["Tools"]])"},
        {"a quote in the recorded answer", "Fruit#It's \"x\"", false, R"([["Fruit","It's \"x\""]])"},
        {"separators in the recorded answer", "Fruit#fstab\\, mtab#C\\#,Tools", false,
         R"([["Fruit","fstab, mtab","C#"],["Tools"]])"},
        {"a line break in the recorded answer", "Fruit#two\r\nlines", false, R"([["Fruit","two\nlines"]])"},
        {"the right answer shown", "Fruit#Apple,Tools", true, R"([["Fruit","Apple","Pear"],["Tools","Saw"]])"},
    };
    // Escapes the expected JSON as an attribute value; '&' goes first so the entities made after
    // it are not escaped again.
    const auto attribute = [](QString json) {
        return json.replace("&", "&amp;").replace("\"", "&quot;").replace("'", "&#39;").replace("<", "&lt;").replace(
            ">", "&gt;");
    };
    for (const Case& c : cases) {
        const BuiltPage page = build(1, c.recorded, c.show);
        EXPECT_TRUE(page.treePage) << c.name;
        EXPECT_TRUE(page.html.isEmpty()) << c.name;
        EXPECT_EQ(hidden(page.leftHtm, "hidRowVal2"), attribute(c.state)) << c.name;
        // The page answer is the recorded text unchanged, even with the right answer shown.
        EXPECT_EQ(page.pageAnswer, c.recorded) << c.name;
    }
}

TEST_F(TreePageTest, TheTwoFramesCarryTheLeavesRootQuestionAndFont)
{
    const BuiltPage page = build(1);
    const QString body = "<body " + kFont + ">";
    EXPECT_TRUE(page.leftHtm.startsWith("<html><head><style type=\"text/css\"> table.Tree { table-layout: fixed;"));
    EXPECT_TRUE(page.leftHtm.contains("</style></head><script Language=\"javascript\" src=\"new.js\"></script>" + body
                                      + "<form><br><Table class=\"Tree\" cellpadding=4 cellspacing=0"));
    // Leaf options take the values v1 to v3 from the rows' leaf numbers.
    EXPECT_EQ(options(page.leftHtm, "D1"), (Options{{"v1", "Apple"}, {"v2", "Saw"}, {"v3", "Pear"}}));
    EXPECT_EQ(hidden(page.leftHtm, "hidRowVal3"), "Things");
    // Double quotes become single quotes, then the whole text is escaped.
    EXPECT_EQ(hidden(page.leftHtm, "Question"), "Sort &#39;these&#39; &lt;b&gt;items&lt;/b&gt;&lt;br&gt;");
    // The font reaches the left frame as a style block in a hidden value, its lines ended by CR
    // LF.
    EXPECT_TRUE(page.leftHtm.contains(
        QLatin1String("<input type=\"hidden\" name=\"qFont\" value=\"<style type=text/css>\r\n<!--\r\n.f {\r\n"
                      "font-family: Verdana;\r\nfont-size: 14px;\r\n}\r\n-->\r\n</style>\">")));
    EXPECT_TRUE(page.leftHtm.endsWith(QLatin1String("\" > </form> </body> </html>")));
    EXPECT_TRUE(page.leftHtm.contains(QLatin1String("onClick=\"MoveNodes()\"")));
    // The question frame keeps the text as written, quotes and tags included, with one closing
    // break.
    EXPECT_EQ(page.questionHtm, "<html>" + body + "Sort \"these\" <b>items</b><br></body></html>");
}

// The pages go into the folder given (the program's own) beside a copy of
// the program folder's main.html, the only file read there. The frames'
// relative addresses (their script) resolve in the program folder.
TEST_F(TreePageTest, TreePagesAreWrittenWithAByteOrderMarkBesideACopyOfTheFramePage)
{
    const QTemporaryDir pages, outside;
    // put succeeds only if the file opens and every byte is written.
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto read = [&](const char* name) {
        QFile file(QDir(pages.path()).filePath(QLatin1String(name)));
        // A missing file reads as "<missing>", so a wrong name fails the comparison visibly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    const QByteArray frames("<frameset><frame src=\"Question.htm\"><frame src=\"left.htm\"></frameset>");
    // The program folder's frame page is spelled MAIN.html; the copy in the pages folder is read
    // back as main.html.
    ASSERT_TRUE(put(QDir(programFolder).filePath("MAIN.html"), frames));
    const BuiltPage page = build(1);
    ASSERT_TRUE(writeTreePages(pages.path(), programFolder, page));
    // Nothing is written to the program folder: it still holds only MAIN.html.
    EXPECT_EQ(QDir(programFolder).entryList(QDir::Files), QStringList{QStringLiteral("MAIN.html")});
    const QByteArray base =
        "<base href=\"" + page_address::forFile(programFolder).toString(QUrl::FullyEncoded).toUtf8() + "/\">";
    // Both pages start with the UTF-8 byte order mark EF BB BF; the base tag goes right after
    // "<html><head>", the 12 bytes at the start of left.htm, and at the very start of
    // Question.htm, so relative addresses resolve in the program folder.
    EXPECT_EQ(read("left.htm"), "\xEF\xBB\xBF" + page.leftHtm.toUtf8().insert(12, base));
    EXPECT_EQ(read("Question.htm"), "\xEF\xBB\xBF" + base + page.questionHtm.toUtf8());
    EXPECT_EQ(read("main.html"), frames);

    QString problem;
    // A frame page that leads out of the program folder is not copied, and
    // the message names it.
    ASSERT_TRUE(put(outside.filePath("main.html"), "<p>another user's page</p>"));
    // The real file is removed first, so the program folder holds only the link, which points into
    // another temporary folder.
    ASSERT_TRUE(QFile::remove(QDir(programFolder).filePath("MAIN.html")));
    ASSERT_TRUE(QFile::link(outside.filePath("main.html"), QDir(programFolder).filePath("main.html")));
    EXPECT_FALSE(writeTreePages(pages.path(), programFolder, page, &problem));
    EXPECT_TRUE(problem.contains(QDir(programFolder).filePath("main.html"))) << problem.toStdString();
    // The refused copy leaves the earlier main.html in the pages folder as it was, not the outside
    // page.
    EXPECT_EQ(read("main.html"), frames);
}
