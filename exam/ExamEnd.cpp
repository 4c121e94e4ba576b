#include "exam/ExamEnd.h"

#include "exam/ExamFileCheck.h"
#include "exam/ExamProgress.h"
#include "exam/ExamSaveCheck.h"
#include "exam/ExamSession.h"
#include "exam/KeptAnswers.h"
#include "foundation/DatabaseProblem.h"
#include "foundation/DebugLog.h"
#include "foundation/Messages.h"
#include "foundation/ProgramEnd.h"
#include "foundation/SharedState.h"
#include "foundation/UserWrite.h"
#include "platform/db/DbError.h"

#include <QDir>
#include <QThread>

#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

namespace {

ExamEnd*& runningEnd()
{
    static ExamEnd* running = nullptr;
    return running;
}

const QString kNotSaved = QStringLiteral("The results of this exam could not be saved.");

QString failureText(const ProgressWriteResult& result, const QString& path)
{
    if (result.failure) {
        try {
            std::rethrow_exception(result.failure);
        } catch (const std::exception& error) {
            return commandFailureText(kNotSaved, DatabaseFile::exam(path), error, DatabaseUse::Writing);
        } catch (...) {
        }
    }
    return kNotSaved + QStringLiteral("\r\nThe exam database ") + path + QStringLiteral(" could not be written.");
}

// The exam's file is no longer the exam at its path: nothing was written.
QString changedFileText(const QString& path, ExamFileState state)
{
    return examFileChangedText(kNotSaved, path, state)
        + QStringLiteral(" If you do not, your answers are kept and saved at your next login to this exam.");
}

QString passKeptOpenText(const QString& path)
{
    return QStringLiteral("The answers of this exam are saved, but the pass in progress could not be closed.\r\n"
                          "The exam database ")
        + path
        + QStringLiteral(" already holds a pass of yours numbered %1 or more, the highest number the program can "
                         "keep. The pass stays open; clear this exam's history to start counting passes again.")
              .arg(std::numeric_limits<int>::max());
}

// As the program ends, a write that another program's lock holds up is
// tried again for this long in all; a desktop gives a session's end about
// 10 to 20 seconds.
constexpr auto kEndingWriteBound = std::chrono::milliseconds(5000);

// The class of the database failure a write ended in; nullopt when it did
// not fail or failed otherwise.
std::optional<db::ErrorClass> failureClass(const ProgressWriteResult& result)
{
    if (!result.failure)
        return std::nullopt;
    try {
        std::rethrow_exception(result.failure);
    } catch (const db::DbError& error) {
        return error.errorClass();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

ExamEnd::ExamEnd(ExamSession& session) : m_session(session)
{
}

ExamEnd::~ExamEnd()
{
    if (runningEnd() == this)
        runningEnd() = nullptr;
}

bool ExamEnd::writeProgress(Asking asking, QObject* owner)
{
    if (m_settled || m_session.questionCount() == 0)
        return true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = m_endingDeadline.value_or(Clock::now() + kEndingWriteBound);
    bool retrying = false;
    for (;;) {
        if (asking == Asking::Nobody && m_session.ExamConn.isOpen()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            m_session.ExamConn.setBusyTimeout(int(std::max<qint64>(left.count(), 0)));
        }
        // The answers go only into their own exam: a file that changed
        // under the exam takes none, and is reopened only when the user
        // asks to try again.
        ProgressWriteResult result;
        result.saved = false;
        const QString changed = prepareExamFile(retrying, result);
        const bool prepared = changed.isEmpty() && !result.failure;
        if (prepared) {
            const UserAccount account{m_session.launch.gQuizUserCode, m_session.launch.gQuizSysConnStr};
            OwnExamWrite ownWrite(m_session.ExamConn);
            result = UpdateProgress(m_session.ExamConn, m_session.msflex, m_session.QuestionsReached, account,
                                    &m_session.bankQuestionCount);
            if (result.saved)
                ownWrite.done();
        }
        const std::optional<db::ErrorClass> failed = failureClass(result);
        // Another program holds a lock on the file: it is waited for.
        const bool heldByAnotherProgram = failed == db::ErrorClass::Busy;
        // The exam's file refused the write by a layout or rule of its own,
        // or took it otherwise than meant: trying again changes nothing until
        // the file is mended, and the answers, which belong to this exam, are
        // kept for it.
        const bool refusedByTheFile = failed == db::ErrorClass::Unfit || failed == db::ErrorClass::Constraint;
        // The file at the exam's path could not be confirmed as the exam's
        // (a lock another program holds is waited for as a write's is).
        const bool unconfirmed = !changed.isEmpty() || (!prepared && !heldByAnotherProgram);
        if (result.saved) {
            m_settled = true;
            if (result.passKeptOpen && asking == Asking::User)
                ShowMessage(passKeptOpenText(m_session.ExamConn.isOpen() ? m_session.ExamConn.path()
                                                                         : m_session.launch.gQuizExamDbPath),
                            gLogin.gAppName, OneButton, owner);
            return true;
        }
        // UpdateProgress has logged the failure; the database is as it was.
        // An account that is gone stays gone: the exam ends without its
        // answers, none are kept for a login that cannot come, and no try
        // again can help.
        if (isAccountRemoved(result.failure)) {
            m_settled = true;
            if (asking == Asking::User)
                ShowMessage(accountRemovedText(QStringLiteral("The results of this exam could not be saved.")),
                            gLogin.gAppName, OneButton, owner);
            return false;
        }
        if (asking == Asking::Nobody) {
            if (changed.isEmpty() && heldByAnotherProgram && Clock::now() < deadline) {
                QThread::msleep(50);
                continue;
            }
            m_settled = true;
            keepAnswers();
            return false;
        }
        QString text = changed.isEmpty() ? failureText(result, examPath()) : changed;
        if (changed.isEmpty() && refusedByTheFile)
            text += QStringLiteral("\r\nIf you do not try again, your answers are kept and saved at your next login "
                                   "to this exam.");
        const short answer = ShowMessage(text + QStringLiteral("\r\n\r\nTry again?"), gLogin.gAppName, YesNo, owner);
        // The program's end came while the question was up: it has written
        // (or tried) without asking, and nobody is left to answer.
        if (m_settled || programEnding())
            return m_settled;
        if (answer == ResultYes) {
            retrying = true;
            continue;
        }
        if (unconfirmed || refusedByTheFile) {
            // They belong to this exam, whose file is elsewhere, cannot be
            // read for now or does not take them as it stands.
            QString why;
            if (keepAnswers(&why)) {
                m_settled = true;
                ShowMessage(QStringLiteral("The answers of this exam were not saved. They are kept and saved at your "
                                           "next login to this exam."),
                            gLogin.gAppName, OneButton, owner);
                return false;
            }
            // Kept nowhere: the user may free a folder and try again.
            const short again = ShowMessage(keptfile::notKeptText(QStringLiteral("The answers of this exam were not "
                                                                                 "saved."),
                                                                  why)
                                                + QStringLiteral("\r\n\r\nTry again?"),
                                            gLogin.gAppName, YesNo, owner);
            if (m_settled || programEnding())
                return m_settled;
            if (again == ResultYes) {
                retrying = true;
                continue;
            }
        }
        m_settled = true;
        ShowMessage(QStringLiteral("The answers of this exam were not saved and are lost."), gLogin.gAppName, OneButton,
                    owner);
        return false;
    }
}

QString ExamEnd::examPath() const
{
    if (m_session.examFile)
        return m_session.examFile->path;
    return m_session.ExamConn.isOpen() ? m_session.ExamConn.path() : m_session.launch.gQuizExamDbPath;
}

QString ExamEnd::prepareExamFile(bool retrying, ProgressWriteResult& result)
{
    const auto failed = [&result] {
        result.failure = std::current_exception();
        return QString();
    };
    try {
        if (!m_session.examFile && m_session.ExamConn.isOpen())
            m_session.examFile = examFileIdentity(m_session.ExamConn);
        if (!m_session.examFile)
            return changedFileText(examPath(), ExamFileState::Missing);
        const ExamFileIdentity identity = *m_session.examFile;
        const ExamFileState state = m_session.ExamConn.isOpen() ? examFileState(m_session.ExamConn, identity)
                                                                : ExamFileState::Replaced;
        if (state == ExamFileState::Same && !m_fileChanged)
            return {};
        m_fileChanged = true;
        if (!retrying || state == ExamFileState::Missing || state == ExamFileState::AnotherExam)
            return changedFileText(identity.path, state);
        // The user asked to try again: the file at the path, opened as a
        // start opens it, when it holds this exam.
        ReopenedExamFile reopened = reopenExamFile(identity);
        if (reopened.state != ExamFileState::Same)
            return changedFileText(identity.path, reopened.state);
        if (const QString refusal = examSaveRefusal(reopened.connection); !refusal.isEmpty())
            return kNotSaved + QStringLiteral("\r\nThe exam database ") + identity.path
                + QStringLiteral(" is this exam again, but it does not pass the checks of a start:\r\n") + refusal;
        m_session.ExamConn = std::move(reopened.connection);
        m_session.examFile = std::move(reopened.identity);
        m_fileChanged = false;
        WriteLog(QStringLiteral("The exam database %1 was reopened to save the exam's answers : prepareExamFile : "
                                "Date/Time :")
                     .arg(QDir::toNativeSeparators(identity.path))
                 + logDateTime());
        return {};
    } catch (const std::exception& error) {
        WriteLog(QString::fromUtf8(error.what()) + QStringLiteral(" : prepareExamFile : Date/Time :") + logDateTime());
        return failed();
    }
}

bool ExamEnd::keepAnswers(QString* why)
{
    // The answers go to a keep file beside the system database (else in the
    // user's data folder), written at the user's next login to this exam.
    KeptAnswers kept;
    kept.userCode = m_session.launch.gQuizUserCode;
    kept.examCode = gLogin.gExamCode;
    kept.keptAt = QDateTime::currentDateTimeUtc();
    kept.answers = keptanswers::fromQuestionList(m_session.msflex, m_session.QuestionsReached);
    if (kept.answers.empty())
        return true;
    QString path;
    const QString problem = keptanswers::keep(keptfile::keepFolders(gStartup.gSysDbPath), kept, &path);
    if (why)
        *why = problem;
    if (problem.isEmpty()) {
        WriteLog(QStringLiteral("The exam's %1 answer(s) could not be written and are kept in %2 : keepAnswers : "
                                "Date/Time :")
                     .arg(kept.answers.size())
                     .arg(QDir::toNativeSeparators(path))
                 + logDateTime());
        return true;
    }
    WriteLogAndStandardError(
        QStringLiteral("The exam's %1 answer(s) could not be written nor kept (%2); they are lost : "
                       "keepAnswers : Date/Time :")
            .arg(kept.answers.size())
            .arg(problem)
        + logDateTime());
    return false;
}

void ExamEnd::writeProgressBeforeClosing(QObject* owner)
{
    // Every way out of an exam that ran writes what End Exam writes: the
    // activation guard, another window's unload, the program's end, a pass
    // reached early.
    if (m_settled || m_session.questionCount() == 0)
        return;
    if (gStartup.gDebug == 1)
        WriteLog(QStringLiteral("The exam closes without End Exam; its progress is written : unload : frmZiduver : "
                                "Date/Time :")
                 + logDateTime());
    writeProgress(programEnding() ? Asking::Nobody : Asking::User, owner);
}

void ExamEnd::setQuietClose(std::function<void()> close)
{
    m_quietClose = std::move(close);
    if (m_quietClose)
        runningEnd() = this;
    else if (runningEnd() == this)
        runningEnd() = nullptr;
}

void ExamEnd::endRunningExam()
{
    ExamEnd* end = runningEnd();
    if (!end)
        return;
    // Once: the close may run an event loop in which the end is asked again.
    runningEnd() = nullptr;
    // The bound holds for the whole end: the check of the answer on screen
    // reads the exam database before the write.
    end->m_endingDeadline = std::chrono::steady_clock::now() + kEndingWriteBound;
    if (end->m_session.ExamConn.isOpen())
        end->m_session.ExamConn.setBusyTimeout(int(kEndingWriteBound.count()));
    // The window checks the answer on screen and writes as it closes.
    const std::function<void()> close = std::exchange(end->m_quietClose, {});
    if (close)
        close();
}
