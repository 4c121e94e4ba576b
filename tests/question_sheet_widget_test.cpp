/*
 * Drives the offline question-sheet window through its buttons and checks four things: the HTML
 * page it builds, the file it writes, the text the browser shows and the PDF it prints. Each test
 * starts from reset shared state, a temporary home whose setup file blocks right-click in print,
 * and an exam bank with one category. exam() then fills the bank and the session's grid, and
 * open() shows the window and waits until the page is built and loaded. PdfPrinterSource sends
 * printing to a PDF file, and RecordingUiHooks records busy calls and message boxes so the tests
 * can check them.
 */
#include "exam/ExamSession.h"
#include "exam/links/QuestionSheetLink.h"
#include "foundation/ConnectionString.h"
#include "foundation/SharedState.h"
#include "platform/browser/BrowserView.h"
#include "platform/browser/PagePrinter.h"
#include "platform/pages/ServedFiles.h"
#include "results/QuestionSheet.h"
#include "results/windows/frmoffLineQuestions.h"
#include "tests/support/EventWaits.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/PdfPrinterSource.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Upper bound passed to every wait in these tests: page building, page loading, scripts and
// printing.
constexpr int kWait = 30000;

class QuestionSheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset before and after each test so login and launch values set by one test never reach
        // the next.
        resetSharedState();
        gLogin.gAppName = QStringLiteral("Ziduver Test");
        // The setup file turns on BlockRightClickInPrint; the first test checks that this leaves
        // the browser view with no context menu.
        home.write("setup.xml",
                   "<SetupInfo>\n\t<GeneralSettings>\n\t\t<BlockRightClickInPrint>1"
                   "</BlockRightClickInPrint>\n\t</GeneralSettings>\n</SetupInfo>\n");
        bank.category(1);
        session.launch.gAppTitle = QStringLiteral("Ziduver Sheet");
        // The launch values point at the fixture's bank, so the window reads its questions from
        // it.
        session.launch.gQuizConnStr = bank.connectionString();
        session.launch.gQuizExamDbPath = bank.path();
        session.launch.gQuizFontName = QStringLiteral("DejaVu Sans");
        session.launch.gQuizFontSize = 12;
    }

    void TearDown() override { resetSharedState(); }

    // `count` multiple-choice questions with an explanation each, all in
    // the running exam.
    void exam(int count)
    {
        // Question codes run from 1 to count, each with four choices; only choice 2 is flagged by
        // the last argument, which is why later tests expect "* B) Choice 2" once per question
        // when answers are shown.
        for (int code = 1; code <= count; ++code) {
            ExamBankWriter::QuestionRow row = ExamBankWriter::QuestionRow::multipleChoice(code);
            row.category = 1;
            row.chapter = 0;
            row.text = QStringLiteral("Question number %1 asks which of these is right.").arg(code);
            row.explanation = QStringLiteral("Explained %1.").arg(code);
            bank.writer().addQuestion(row);
            for (int seq = 1; seq <= 4; ++seq)
                bank.choice(code, seq, QStringLiteral("Choice %1 of %2").arg(seq).arg(code), seq == 2);
            // Puts the question into the session's grid under category 1, which is what the window
            // lists on the sheet.
            session.msflex.addQuestion(code, 1);
        }
        // After the extra column is added, each row from 1 on gets "0" in colChoiceOrder; the loop
        // starts at 1 to skip row 0.
        session.msflex.addColumn();
        for (int row = 1; row < session.msflex.rows(); ++row)
            session.msflex.setText(row, colChoiceOrder, QStringLiteral("0"));
    }

    std::unique_ptr<frmoffLineQuestions> open()
    {
        auto window = std::make_unique<frmoffLineQuestions>(session);
        window->show();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. The page HTML must exist before the load wait means anything.
        EXPECT_TRUE(waitFor([&] { return !window->pageHtml().isEmpty(); }, kWait));
        EXPECT_TRUE(window->www1->waitForLoad(kWait));
        return window;
    }

    QString shownText(frmoffLineQuestions& window)
    {
        // innerText gives only the rendered text, so markup and tags in the page never match the
        // text checks.
        return window.www1->runScript(QStringLiteral("document.body.innerText"), kWait).toString();
    }

    TempHome home;
    ExamBankFixture bank;
    ExamSession session;
    RecordingUiHooks hooks;
};

TEST_F(QuestionSheetWindowTest, OpensWithEveryQuestionOfTheExamWrittenAndShown)
{
    exam(3);
    auto window = open();
    EXPECT_EQ(window->windowTitle(), "Ziduver Sheet");
    // Written into the program's own folder, never the program folder.
    const QString sheet = questionSheetPath(servedPageFiles().ownFolder());
    // The sheet must not land in the temporary home as PrintQuestions.html.
    EXPECT_FALSE(QFile::exists(home.file("PrintQuestions.html")));
    QFile file(sheet);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    // The page as built, behind the base the file writer puts in its head.
    const QString& page = window->pageHtml();
    // The file writer adds a base to the head, so only the part from the first "<p Style" on is
    // compared with the built page.
    EXPECT_TRUE(written.contains(page.mid(page.indexOf("<p Style")))) << written.left(300).toStdString();
    EXPECT_EQ(QUrl(window->www1->locationUrl()), QUrl::fromLocalFile(sheet));

    const QString text = shownText(*window);
    for (int code = 1; code <= 3; ++code)
        EXPECT_TRUE(text.contains(QStringLiteral("Question number %1 asks").arg(code))) << code;
    // One QID label per question, so three questions give exactly 3.
    EXPECT_EQ(text.count("QID:"), 3);
    // By default neither explanations nor the "* " mark of the right answer are shown.
    EXPECT_FALSE(text.contains("Explained"));
    EXPECT_FALSE(text.contains("* "));
    EXPECT_EQ(window->www1->view()->contextMenuPolicy(), Qt::NoContextMenu);
    // A depth of 0 with calls recorded means each busy call was balanced.
    EXPECT_EQ(hooks.busyDepth(), 0);
    EXPECT_FALSE(hooks.busyCalls().empty());
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(QuestionSheetWindowTest, GenerateRebuildsWithTheBoxesAndActivationsDoNot)
{
    exam(2);
    auto window = open();
    window->chkShowAnswer->setChecked(true);
    window->chkShowExplanation->setChecked(true);
    // An activation event, then hide and show; none of these may rebuild the page, so the ticked
    // boxes do not take effect yet.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    window->hide();
    window->show();
    settle(300);
    EXPECT_FALSE(window->pageHtml().contains("Explanation:")) << "only Generate rebuilds the page";

    window->cmdGenerate->click();
    EXPECT_TRUE(window->cmdGenerate->isEnabled());
    ASSERT_TRUE(window->www1->waitForLoad(kWait));
    const QString text = shownText(*window);
    EXPECT_TRUE(text.contains("Explained 1.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Explained 2."));
    // Two questions, each with choice 2 marked as right, give the mark twice.
    EXPECT_EQ(text.count("* B) Choice 2"), 2);
}

TEST_F(QuestionSheetWindowTest, AnExamWithoutQuestionsSaysSo)
{
    // No exam() call, so the grid holds no questions. The window then shows one message titled
    // with the application name, writes no file and builds no page.
    auto window = std::make_unique<frmoffLineQuestions>(session);
    window->show();
    ASSERT_TRUE(waitFor([&] { return !hooks.messages().empty(); }, kWait));
    EXPECT_EQ(hooks.messageTexts(), QStringList{"No Questions available"});
    EXPECT_EQ(hooks.messages()[0].title, "Ziduver Test");
    EXPECT_FALSE(QFile::exists(home.file("PrintQuestions.html")));
    EXPECT_TRUE(window->pageHtml().isEmpty());
}

TEST_F(QuestionSheetWindowTest, PrintsTheSheetToPdfWithAPagePerLength)
{
    PdfPrinterSource pdf(home.file("short.pdf"));
    exam(1);
    auto window = open();
    window->Command1->click();
    // While printing, both printing and generating are disabled.
    EXPECT_FALSE(window->Command1->isEnabled()) << "no second print and no new page while it prints";
    EXPECT_FALSE(window->cmdGenerate->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !window->printing(); }, kWait));
    EXPECT_TRUE(window->Command1->isEnabled());
    EXPECT_EQ(pdfPageCount(home.file("short.pdf")), 1);
    // A text PDF: the question's own words are in it, and it is small.
    const QString text = pdfText(home.file("short.pdf")).simplified();
    ASSERT_FALSE(text.isNull()) << "pdftotext is missing (tools/install-deps.sh installs it)";
    EXPECT_TRUE(text.contains("Question number 1 asks which of these is right.")) << text.toStdString();
    EXPECT_TRUE(text.contains("C) Choice 3 of 1")) << text.toStdString();
    // Stays far below 200 KiB because the PDF holds text rather than a picture of the page.
    EXPECT_LT(QFile(home.file("short.pdf")).size(), 200 * 1024);
    // The window is dropped before the bank grows, so the next open() builds the sheet anew from
    // all 60 questions.
    window.reset();

    // A long sheet: as many pages as its height fills on the printer's paper.
    for (int code = 2; code <= 60; ++code) {
        bank.writer().addQuestion([code] {
            ExamBankWriter::QuestionRow row = ExamBankWriter::QuestionRow::multipleChoice(code);
            row.category = 1;
            row.chapter = 0;
            row.text = QStringLiteral("Question number %1 asks which of these is right.").arg(code);
            return row;
        }());
        for (int seq = 1; seq <= 4; ++seq)
            bank.choice(code, seq, QStringLiteral("Choice %1 of %2").arg(seq).arg(code), seq == 2);
        // Questions 2 to 60 go into the grid as tab-separated rows, 60 in all with the first;
        // these have no explanation.
        session.msflex.addItem(QStringLiteral("%1\t1\t \t\t\t\t\t0").arg(code));
    }
    pdf.path = home.file("long.pdf");
    window = open();
    window->Command1->click();
    ASSERT_TRUE(waitFor([&] { return !window->printing(); }, kWait));
    const QPrinter& printer = PagePrinter::program().printer();
    // The paint rect in points is turned into CSS pixels at 96 per 72; a 540-point width, for
    // example, becomes 720 px.
    const double pageWidth = printer.pageLayout().paintRect(QPageLayout::Point).width() * 96.0 / 72.0;
    const double pageHeight = printer.pageLayout().paintRect(QPageLayout::Point).height() * 96.0 / 72.0;
    // At the printable width, scrollHeight approximates the sheet's height as laid out on paper.
    window->www1->resize(int(pageWidth), 600);
    settle(500);
    const double height = window->www1->runScript("document.documentElement.scrollHeight", kWait).toDouble();
    // A sheet of 2500 px on 1000 px pages, for example, gives ceil(2.5) = 3 pages.
    const int expected = int(std::ceil(height / pageHeight));
    const int pages = pdfPageCount(home.file("long.pdf"));
    EXPECT_GE(expected, 3);
    std::printf("sheet of 60 questions: %.0f px high, %.0f px a page: %d pages expected, %d printed\n", height,
                pageHeight, expected, pages);
    // One page either way is allowed for layout differences between the view and the printer.
    EXPECT_GE(pages, expected - 1) << "page height " << pageHeight << ", sheet " << height;
    EXPECT_LE(pages, expected + 1) << "page height " << pageHeight << ", sheet " << height;
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(QuestionSheetWindowTest, ACancelledDialogPrintsNothing)
{
    PdfPrinterSource pdf(home.file("never.pdf"));
    // The source refuses the print dialog, so clicking print starts nothing and leaves the button
    // enabled.
    pdf.accept = false;
    exam(1);
    auto window = open();
    window->Command1->click();
    EXPECT_FALSE(window->printing());
    EXPECT_TRUE(window->Command1->isEnabled());
    // Gives any late output time to appear before checking that no file exists.
    settle(500);
    EXPECT_FALSE(QFile::exists(home.file("never.pdf")));
}

TEST_F(QuestionSheetWindowTest, ExitWaitsForThePrintout)
{
    PdfPrinterSource pdf(home.file("exit.pdf"));
    exam(2);
    auto window = open();
    window->Command1->click();
    ASSERT_TRUE(window->printing());
    // Exit and close during printing are held back: the window stays shown until the printout
    // ends, then closes as Accepted.
    window->Command2->click();
    window->close();
    EXPECT_TRUE(window->isVisible()) << "the page must outlive its printout";
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }, kWait));
    EXPECT_FALSE(window->printing());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(pdfPageCount(home.file("exit.pdf")), 1);
}

TEST_F(QuestionSheetWindowTest, TheExamWindowsLinkShowsTheSheetModally)
{
    exam(1);
    // open() blocks in the modal loop, so a timer polls every 50 ms for the active modal sheet,
    // copies its page and clicks Command2 to end the loop.
    QuestionSheetLink::wire(&frmoffLineQuestions::showSheet);
    QString seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* sheet = qobject_cast<frmoffLineQuestions*>(QApplication::activeModalWidget());
        if (!sheet || sheet->pageHtml().isEmpty())
            return;
        poll.stop();
        seen = sheet->pageHtml();
        sheet->Command2->click();
    });
    poll.start(50);
    QuestionSheetLink::open(session, nullptr);
    // Unwired afterwards so the link does not reach tests that run later.
    QuestionSheetLink::wire({});
    EXPECT_TRUE(seen.contains("QID:</b>     1</td>"));
}

} // namespace
