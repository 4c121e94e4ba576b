/*
 * Gives every link the handler that serves it, mostly a static function of the window it opens.
 * For the main-window link, the handler is a lambda that shows the main window for the exam and
 * then reports what was written from the previous run. wireWindows also gives the main window its
 * menu attacher. main calls it once, before the start-up runs and the login window is first shown,
 * so every link has its handler before any window can use one.
 */
#include "app/WindowWiring.h"

#include "admin/links/UnloadMainWindowLink.h"
#include "admin/windows/frmAdminPref.h"
#include "exam/KeptAnswers.h"
#include "exam/links/AddNoteLink.h"
#include "exam/links/ExamReviewLink.h"
#include "exam/links/PreviousNotesLink.h"
#include "exam/links/QuestionSheetLink.h"
#include "exam/links/ResultWindowLink.h"
#include "exam/links/ReturnToMainWindowLink.h"
#include "exam/windows/frmZiduver.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "foundation/links/MainWindowLink.h"
#include "foundation/windows/frmDBSel.h"
#include "mainwindow/links/AdminPreferencesLink.h"
#include "mainwindow/links/ExamWindowLink.h"
#include "mainwindow/links/HistoricalAnalysisLink.h"
#include "mainwindow/links/LoginAgainLink.h"
#include "mainwindow/links/LoginWindowLink.h"
#include "mainwindow/links/LosScoreCardLink.h"
#include "mainwindow/links/NotesBrowserLink.h"
#include "mainwindow/windows/WidgetMenuAttachment.h"
#include "mainwindow/windows/frmmain.h"
#include "notes/KeptNotes.h"
#include "notes/windows/frmPreviousNotes.h"
#include "notes/windows/frmViewNote.h"
#include "notes/windows/frmaddNote.h"
#include "results/windows/frmExamReview.h"
#include "results/windows/frmHistoricalAnalysis.h"
#include "results/windows/frmLOS.h"
#include "results/windows/frmSimulatedResult.h"
#include "results/windows/frmoffLineQuestions.h"

// One line per link: the window that serves it.
void wireWindows()
{
    // A login to an exam writes the answers and notes kept for it when the
    // program last ended, and says so over the main window.
    MainWindowLink::wire([](const QString& examDescription) {
        // The main window is shown first, so the message below has a visible parent.
        frmmain::instance().showForExam(examDescription);
        // Both writes always run, answers first. Each returns the text to report, or an empty
        // string when there is nothing to say.
        QStringList told{keptanswers::writeKeptAtLogin(), keptnotes::saveKeptAtLogin()};
        told.removeAll(QString());
        // Both texts go in one message, separated by a blank line. When only one is non-empty, the
        // message holds just that one.
        if (!told.isEmpty())
            ShowMessage(told.join(QStringLiteral("\r\n\r\n")), gLogin.gAppName, OneButton, &frmmain::instance());
    });
    ReturnToMainWindowLink::wire([] { frmmain::instance().showAgain(); });
    ExamWindowLink::wire(&frmZiduver::launch);
    AddNoteLink::wire(&frmaddNote::open);
    PreviousNotesLink::wire(&frmPreviousNotes::open);
    NotesBrowserLink::wire(&frmViewNote::showBrowser);
    ResultWindowLink::wire(&frmSimulatedResult::showResult);
    ExamReviewLink::wire(&frmExamReview::showReview);
    QuestionSheetLink::wire(&frmoffLineQuestions::showSheet);
    AdminPreferencesLink::wire(&frmAdminPref::showModal);
    HistoricalAnalysisLink::wire(&frmHistoricalAnalysis::showModal);
    LosScoreCardLink::wire(&frmLOS::showModal);
    UnloadMainWindowLink::wire(&frmmain::unload);
    // The main window gets attachDrawnMenu as the function it uses to attach its menu.
    frmmain::setMenuAttacher(&attachDrawnMenu);
    // The login window for changing exams gets the current login and password.
    LoginWindowLink::wire(
        [](const QString& login, const QString& password) { frmDBSel::instance().showForChangeExam(login, password); });
    // Logging in again shows the login window as it appears at start-up.
    LoginAgainLink::wire([] { frmDBSel::instance().showAsAtStart(); });
}
