/*
 * Helpers for the window benches: a wait that keeps the event loop running, a median of timings,
 * and a timed load of one question's page into a bare browser view, built from the exam record and
 * question code an exam window showed.
 */
#include "bench/window/WindowBenchSupport.h"

#include "exam/QuestionPage.h"
#include "foundation/ExamBank.h"
#include "foundation/ExamParameters.h"
#include "platform/browser/BrowserView.h"
#include "platform/db/Connection.h"
#include "platform/pages/ServedFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace windowbench {

void settle(int ms)
{
    // Each processEvents call waits at most 10 ms, so the wait ends within about that much past
    // ms.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Takes the upper middle for even counts, so four values give the third smallest; an empty
    // list gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

double barePageLoadMs(BrowserView& bare, const ExamParameters& record, int questCode, const QString& programFolder)
{
    db::Connection exam = db::Connection::open(record.gQuizConnStr);
    ExamBank bank(exam);
    PageInputs inputs;
    inputs.questCode = questCode;
    inputs.head = bank.questionHead(questCode).value_or(ExamBank::QuestionHead{});
    inputs.fontName = record.gQuizFontName;
    inputs.fontSize = record.gQuizFontSize;
    inputs.examDbPath = record.gQuizExamDbPath;
    inputs.programFolder = programFolder;
    const BuiltPage page = buildQuestionPage(bank, inputs);
    QElapsedTimer timer;
    // Timing starts after the page is built, so only writing and loading it count.
    timer.start();
    if (page.treePage) {
        const QString pages = servedPageFiles().ownFolder();
        writeTreePages(pages, programFolder, page);
        const TreeFramePages frames = treeFramePages(pages);
        for (const QString& frame : {frames.left, frames.question})
            servedPageFiles().addFramePage(frame);
        bare.navigate(treeFramePage(pages));
    } else {
        // The base URL is the exam file's folder with a trailing slash, so relative links in the
        // page resolve there.
        bare.writeHtml(page.html,
                       QUrl::fromLocalFile(QFileInfo(record.gQuizExamDbPath).absolutePath() + QLatin1Char('/')));
    }
    bare.waitForLoad();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace windowbench
