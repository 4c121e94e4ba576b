/*
 * Checks the exam window's help texts: which setup key holds each question type's instruction, how
 * that text is read from setup.xml, how KeepLettersOnly filters a string, and how an explanation
 * page is built, written and navigated. BuildExplanationHtml turns ExplanationInputs into one HTML
 * page, writeExplanationFile stores it in a pages folder with a base address pointing at the
 * program folder, and explanationBackEnabled decides from the shown address whether Back may
 * return to that file. TempHome gives each test its own folder, into which setup.xml is written
 * and which also serves as the program folder.
 */
#include "exam/HelpTexts.h"
#include "foundation/ProgramFolder.h"
#include "platform/pages/PageAddress.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Every setting key starts with this prefix, the element path of setup.xml written with slashes.
const char* const kRoot = "SetupInfo/ExamEngineSettings/QuestionTypeInstructions/";

TEST(HelpTexts, InstructionsByQuestionTypeAndInteractiveCode)
{
    // Types 1, 2 and 3 pick their box whatever the interactive code; type 4 picks by code 1, 2 or
    // 3, and any other code, like any unknown type such as 0 or 9, falls to the select-and-place
    // instruction.
    const struct Case {
        int type, interactive;
        InstructionBox box;
        const char* key;
    } cases[] = {
        {1, 0, InstructionBox::Multiple, "MultipleChoice"},
        {1, 2, InstructionBox::Multiple, "MultipleChoice"},
        {2, 0, InstructionBox::Essay, "Essay"},
        {3, 0, InstructionBox::FillInBlank, "FillInTheBlank"},
        {4, 1, InstructionBox::Interactive, "OrderedList"},
        {4, 2, InstructionBox::Interactive, "Tree"},
        {4, 3, InstructionBox::Interactive, "SelectAndPlace"},
        {4, 0, InstructionBox::Interactive, "SelectAndPlace"},
        {4, 7, InstructionBox::Interactive, "SelectAndPlace"},
        {0, 0, InstructionBox::Interactive, "SelectAndPlace"},
        {9, 3, InstructionBox::Interactive, "SelectAndPlace"},
    };
    for (const Case& c : cases) {
        const QuestionInstruction instruction = questionInstruction(c.type, c.interactive);
        EXPECT_EQ(instruction.box, c.box) << c.type << "/" << c.interactive;
        EXPECT_EQ(instruction.settingKey, QLatin1String(kRoot) + QLatin1String(c.key))
            << c.type << "/" << c.interactive;
    }
}

TEST(HelpTexts, InstructionTextFromSetupAndEmptyWhenMissing)
{
    TempHome home;
    // Without setup.xml the read gives an empty string rather than failing.
    EXPECT_EQ(readInstructionText(questionInstruction(1, 0).settingKey), QString()) << "no setup.xml";
    home.write(QStringLiteral("setup.xml"),
               "<SetupInfo>\n"
               "\t<ExamEngineSettings>\n"
               "\t\t<QuestionTypeInstructions>\n"
               "\t\t\t<MultipleChoice>Pick one.</MultipleChoice>\n"
               "\t\t\t<Tree>Place every leaf\nunder its node.</Tree>\n"
               "\t\t</QuestionTypeInstructions>\n"
               "\t</ExamEngineSettings>\n"
               "</SetupInfo>\n");
    // Each part of the key names one nested element.
    EXPECT_EQ(readInstructionText(questionInstruction(1, 0).settingKey), "Pick one.");
    // The text may span lines; only its start is checked, so how the line break comes back is left
    // open.
    EXPECT_TRUE(
        readInstructionText(questionInstruction(4, 2).settingKey).startsWith(QLatin1String("Place every leaf")));
    // Essay has no element in this file, so the result is empty again.
    EXPECT_EQ(readInstructionText(questionInstruction(2, 0).settingKey), QString()) << "key missing";
}

TEST(HelpTexts, KeepLettersOnly)
{
    // Only ASCII letters, blanks and CR/LF survive: digits, punctuation, the tab and the two-byte
    // é are dropped.
    const struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Abc xyz", "Abc xyz"}, {"a1b2-c!", "abc"}, {"line\r\nnext", "line\r\nnext"},
        {"x  y", "x y"},        {"x   y", "x  y"},  {"x    y", "x  y"}, // one pass: four blanks become two
        {"\tq\xc3\xa9z", "qz"}, {"", ""},
    };
    // Pairs of blanks are replaced once, left to right: three blanks give one pair made one plus
    // the leftover, so two blanks.
    for (const Case& c : cases)
        EXPECT_EQ(KeepLettersOnly(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

class ExplanationPage : public ::testing::Test {
protected:
    // Font size 12 shows in the page as font-size:14px, which body() searches for. The image test
    // finds its picture under Data/EX/images beside examDbPath, and programFolder, the home
    // folder, is what [localpath] becomes.
    ExplanationInputs inputs(const QString& text) const
    {
        ExplanationInputs in;
        in.explanation = text;
        in.fontName = QStringLiteral("Verdana");
        in.fontSize = 12;
        in.examDbPath = home.file(QStringLiteral("Data/EX/exam.qzr"));
        in.programFolder = home.path();
        return in;
    }
    // The page's body: what follows the opening paragraph, without the end.
    static QString body(const QString& page)
    {
        // EXPECT rather than ASSERT, because an ASSERT can only be used in a function returning
        // void.
        const QString open = QStringLiteral("font-size:14px\">");
        const QString close = QStringLiteral("</p></body></html>");
        EXPECT_TRUE(page.endsWith(close)) << page.toStdString();
        const qsizetype start = page.indexOf(open);
        EXPECT_GE(start, 0) << page.toStdString();
        return page.mid(start + open.size(), page.size() - start - open.size() - close.size());
    }

    TempHome home;
};

TEST_F(ExplanationPage, HeadFontAndBody)
{
    // Blanks around the text are trimmed; without blockRightClick the head holds only a blank.
    const QString plain = BuildExplanationHtml(inputs(QStringLiteral("  Because.  ")));
    EXPECT_EQ(plain,
              "<html><HEAD> </HEAD> <body topmargin=0><p Style = \"font-family: Verdana; font-size:14px\">Because."
              "</p></body></html>");

    ExplanationInputs blocking = inputs(QStringLiteral("Because."));
    // Blocking adds a script to the head and drag and select handlers to the body tag; the head is
    // 655 characters long up to the font name.
    blocking.blockRightClick = true;
    const QString page = BuildExplanationHtml(blocking);
    const QString head = page.left(page.indexOf(QLatin1String("Verdana")));
    EXPECT_EQ(head.size(), 655);
    EXPECT_TRUE(head.startsWith(QLatin1String("<html><HEAD> <SCRIPT> function right(e) {")));
    EXPECT_TRUE(head.contains(QLatin1String("alert(\"Sorry, you don't have permission to do this.\")")));
    EXPECT_TRUE(head.endsWith(QLatin1String(
        "<body ondragstart=\"return false\" onselectstart=\"return false\" topmargin=0><p Style = \"font-family: ")));
    EXPECT_EQ(body(page), "Because.");
}

TEST_F(ExplanationPage, TextRules)
{
    // Link markers become this URL of the program folder, with a trailing slash, fully encoded.
    const QString folderUrl = page_address::forFile(home.path() + QLatin1Char('/')).toString(QUrl::FullyEncoded);
    // A lone \r or \r\n becomes <br> while a lone \n stays; <br/> becomes <br>, and a stray </p>
    // gets an opening <p> before it. Only the uppercase <UL>, <LI>, </LI> and </UL> spellings get
    // the page font, and text after the list is wrapped in a styled paragraph.
    const struct Case {
        const char* name;
        QString text;
        QString body;
    } cases[] = {
        {"empty", QString(), QStringLiteral("No explanation given")},
        {"only blanks", QStringLiteral("    "), QStringLiteral("No explanation given")},
        {"line breaks", QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("a<br>b<br>c\nd")},
        {"slashes without the marker stay", QStringLiteral("and/or 1/2 <br/> </p>"),
         QStringLiteral("and/or 1/2 <br> <p></p>")},
        {"the marker is the program folder; no other slash changes",
         QStringLiteral("See <a href=\"[localpath]pages/a.htm\">and/or</a> 1/2<br/>"),
         QStringLiteral("See <a href=\"") + folderUrl + QStringLiteral("pages/a.htm\">and/or</a> 1/2<br>")},
        {"every marker", QStringLiteral("[localpath]x [localpath]y"),
         folderUrl + QStringLiteral("x ") + folderUrl + QStringLiteral("y")},
        {"list tags in the page font, these spellings only", QStringLiteral("<UL><LI>one</LI></UL><li>two"),
         QStringLiteral(
             "<ul><li style=\"font-family: Verdana; font-size: 14px;\">one</li></ul> <p style=\"font-family: "
             "Verdana; font-size: 14px;\"></p><li>two</li>")},
        {"the text after a list in the page font", QStringLiteral("<UL><LI>one</LI></UL>after"),
         QStringLiteral(
             "<ul><li style=\"font-family: Verdana; font-size: 14px;\">one</li></ul> <p style=\"font-family: "
             "Verdana; font-size: 14px;\">after</p>")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(body(BuildExplanationHtml(inputs(c.text))), c.body) << c.name;
}

TEST_F(ExplanationPage, ProgramFolderWithABlankIsAnEncodedUrl)
{
    // The single-quoted href comes back double-quoted.
    ExplanationInputs in = inputs(QStringLiteral("<a href='[localpath]p.htm'>help</a>"));
    in.programFolder = home.file(QStringLiteral("my folder"));
    QDir().mkpath(in.programFolder);
    EXPECT_EQ(body(BuildExplanationHtml(in)),
              QStringLiteral("<a href=\"ziduver://files")
                  + QString::fromLatin1(QUrl::toPercentEncoding(home.path(), "/"))
                  + QStringLiteral("/my%20folder/p.htm\">help</a>"));
}

TEST_F(ExplanationPage, ImageMarkersAsOnTheQuestionPage)
{
    // The marker names net.gif while the file is Net.gif, and the lookup still matches. The
    // picture's size, 40 by 30, is written into the tag, and the image is framed by line breaks.
    home.write(QStringLiteral("Data/EX/images/Net.gif"), gif(40, 30));
    const QString page = BuildExplanationHtml(inputs(QStringLiteral("See ///image=net.gif/// here")));
    const QString url =
        page_address::forFile(home.file(QStringLiteral("Data/EX/images/Net.gif"))).toString(QUrl::FullyEncoded);
    EXPECT_EQ(body(page),
              QStringLiteral("See <br> <img src=\"") + url + QStringLiteral("\" height=\"30\" width=\"40\"><br> here"));
}

// Written into the folder given (the program's own), never the program
// folder; its relative addresses still resolve in the program folder.
TEST_F(ExplanationPage, FileIsWrittenAsUtf8BesideNothingOfTheProgramFolder)
{
    const QTemporaryDir pages;
    const QString page = BuildExplanationHtml(inputs(QStringLiteral("Gr\u00fc\u00dfe <a href=\"more.htm\">more</a>")));
    // The pages folder and the program folder differ, so only the pages folder may receive the
    // file.
    ASSERT_TRUE(writeExplanationFile(pages.path(), home.path(), page));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("explanation.html"))));
    QFile file(QDir(pages.path()).filePath(QStringLiteral("explanation.html")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString base =
        QStringLiteral("<base href=\"%1/\">").arg(page_address::forFile(home.path()).toString(QUrl::FullyEncoded));
    QString expected = page;
    // Right after the six characters of <HEAD>, a base tag points at the program folder, so
    // more.htm resolves there.
    expected.insert(expected.indexOf(QLatin1String("<HEAD>")) + 6, base);
    // The file starts with the UTF-8 byte order mark, then the page in UTF-8, ü and ß included.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + expected.toUtf8());
    EXPECT_EQ(explanationFilePath(pages.path()), QDir(pages.path()).filePath(QStringLiteral("explanation.html")));
    // A folder that does not exist is not created, so the write gives false.
    EXPECT_FALSE(
        writeExplanationFile(QDir(pages.path()).filePath(QStringLiteral("missing/folder")), home.path(), page));
    EXPECT_FALSE(writeExplanationFile(QString(), home.path(), page)) << "no folder: nothing written where it started";
}

// Back leads to the explanation from a page reached through a link, and
// from nowhere else: on the explanation itself, however its path is
// written, it stays off.
TEST_F(ExplanationPage, BackOnlyAwayFromTheExplanation)
{
    // The explanation file lives in the home folder, so the cases can reach it through several
    // spellings of its path.
    ASSERT_TRUE(writeExplanationFile(home.path(), home.path(), QStringLiteral("<p>Because.</p>")));
    home.write(QStringLiteral("more.htm"), "<p>More</p>");
    const QString linked = home.path() + QStringLiteral("-link");
    // A symbolic link to the home folder, for the case that reaches the explanation through it.
    ASSERT_TRUE(QFile::link(home.path(), linked));
    const struct Case {
        const char* name;
        QUrl shown;
        bool enabled;
    } cases[] = {
        {"nothing yet", QUrl(), false},
        {"the blank start page", QUrl(QStringLiteral("about:blank")), false},
        {"the explanation", QUrl::fromLocalFile(home.file(QStringLiteral("explanation.html"))), false},
        {"the explanation, a dot in its path", QUrl::fromLocalFile(home.path() + QStringLiteral("/./explanation.html")),
         false},
        {"the explanation through a link", QUrl::fromLocalFile(linked + QStringLiteral("/explanation.html")), false},
        {"a page of the program folder", QUrl::fromLocalFile(home.file(QStringLiteral("more.htm"))), true},
        {"a page not there", QUrl::fromLocalFile(home.file(QStringLiteral("gone.htm"))), true},
        {"a web page", QUrl(QStringLiteral("https://example.org/explanation.html")), true},
    };
    // Back is off for no page, for about:blank and for the explanation however its path is
    // written; any other address turns it on, even a missing file or a web page with the same file
    // name.
    for (const Case& c : cases)
        EXPECT_EQ(explanationBackEnabled(c.shown, home.path()), c.enabled) << c.name;
    // The link lies beside the home folder, not inside it, so it is removed here.
    QFile::remove(linked);
}

} // namespace
