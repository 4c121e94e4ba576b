/*
 * Sets up one exam's state. startValues resets the per-run variables, and openExamConnection opens
 * and vets the window's connection. openCategoryRows then fills CategoryRs, which buildQuestionSet
 * reads to draw the questions into msflex and cboCategory.
 */
#include "exam/ExamSession.h"

#include "exam/ExamSaveCheck.h"
#include "exam/QuestionSetBuilder.h"

#include <stdexcept>
#include <utility>

ExamSession::ExamSession()
{
    // Index 0 stays empty so a choice number indexes its letter directly: 1 is A, 7 is G.
    ChoiceLetters = {QString(),           QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                     QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")};
}

void ExamSession::startValues(ExamMode examMode)
{
    mode = examMode;
    SkipActivateGuard = true;
    gReviewGoto = false;
    TimeOver = false;
    ExamAborted = false;
    ExamPassed = false;
    EndDeclined = false;
    ClockMinutes = 0;
    ClockSeconds = (mode == ExamMode::Test || mode == ExamMode::Practice) ? 0.0 : 60.0;
    QuestionsReached = 1;
    CurrentQuestion = 1;
    ReviewQuestionNo = 0;
    bankQuestionCount.reset();
    ExamScore = 0;
    AdaptiveLevel = 1;
    PageAnswer.clear();
    AnswerShownRow = 0;
    gUserAnswer.clear();
    msflex.clear();
    cboCategory.clear();
    CategoryRs = db::ResultSet();
}

void ExamSession::openExamConnection(const QString& connectionString)
{
    // A second call keeps the connection and identity already open and ignores the new string.
    if (ExamConn.isOpen())
        return;
    db::Connection opened = db::Connection::open(connectionString);
    ExamFileIdentity identity = examFileIdentity(opened);
    // Another file was put at the exam's path since the login chose it.
    if (!launch.gQuizExamCode.isEmpty() && !identity.sameExam(launch.gQuizExamCode.trimmed()))
        throw std::runtime_error("it holds another exam than the one chosen at the login");
    // The exam writes through this connection: its layout is checked here,
    // not only on the launch's.
    requireStartLayout(opened);
    // Stored only after both checks pass: a throw from either drops the new connection and leaves
    // ExamConn unopened.
    ExamConn = std::move(opened);
    examFile = std::move(identity);
}

void ExamSession::closeExamConnection()
{
    ExamConn.close();
    // Clearing the identity keeps later file checks from comparing against a file no longer open.
    examFile.reset();
}

int ExamSession::openCategoryRows(ExamMode examMode)
{
    CategoryRs = QuestionSetBuilder::categoryRows(ExamConn, examMode);
    return CategoryRs.recordCount();
}

QuestionSetResult ExamSession::buildQuestionSet(ExamMode examMode, int userCode, int wanted, RandomSource& random)
{
    QuestionSetResult result;
    if (!ExamConn.isOpen()) {
        result = QuestionSetResult::failure(QStringLiteral("The exam database is not open"));
    } else {
        QuestionSetBuilder builder(ExamConn, random);
        result = builder.build(examMode, CategoryRs, userCode, wanted, msflex, cboCategory);
    }
    if (!result.ok) {
        // Whatever the builder put in these is cleared, so a failed build leaves no partial list.
        msflex.clear();
        cboCategory.clear();
        ExamAborted = true;
    } else {
        // If 40 are drawn where 50 were asked, gQuizQuestionCount becomes 40.
        launch.gQuizQuestionCount = result.drawn;
        bankQuestionCount = result.bankQuestions;
    }
    return result;
}
