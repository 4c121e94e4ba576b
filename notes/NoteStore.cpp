/*
 * Writes a user's notes into an exam database and reads notes and question headings back. SaveNote
 * adds a note and updateNoteText changes one. Both clear message, set the failure to None, open
 * the database and refuse a file that holds another exam. They then write inside a UserWrite that
 * is committed only once the change is made. Any exception is logged, and its failure and message
 * are set to AccountRemoved or Database. The read functions open the database, read it and close
 * it, and let exceptions reach their caller. Debug lines are logged only while gStartup.gDebug is
 * 1.
 */
#include "notes/NoteStore.h"

#include "exam/ExamFileCheck.h"

#include "foundation/ConnectionString.h"
#include "foundation/DatabaseProblem.h"
#include "foundation/DebugLog.h"
#include "foundation/ExamBank.h"
#include "foundation/SharedState.h"
#include "foundation/UserNotesTable.h"
#include "foundation/UserWrite.h"
#include "platform/db/Connection.h"

#include <exception>

namespace notestore {

namespace {

void debugLine(bool write, const char* text)
{
    // The write flag lets getCategory switch off its debug lines through logLines.
    if (write && gStartup.gDebug == 1)
        WriteLog(QString::fromUtf8(text) + logDate());
}

void debugLine(const char* text)
{
    debugLine(true, text);
}

void setFailure(SaveFailure* failure, SaveFailure why)
{
    // The failure pointer may be null, in which case only the message reports the outcome.
    if (failure)
        *failure = why;
}

// A note goes only into the exam it belongs to: a file another program put
// in the exam's place takes none.
bool holdsAnotherExam(db::Connection& exam, const QString& examCode)
{
    // With no exam code there is nothing to compare against, so any database is accepted.
    return !examCode.trimmed().isEmpty() && !ExamBank(exam).holdsExam(examCode);
}

const QString kNotSaved = QStringLiteral("The note could not be saved.");

} // namespace

bool SaveNote(const QString& examConnStr, const UserAccount& account, int questCode, const QString& text,
              const QDate& today, QString& message, SaveFailure* failure, const QString& examCode)
{
    message.clear();
    setFailure(failure, SaveFailure::None);
    debugLine("Save note:SaveNote:frmAddNote");
    // Text that is empty or only whitespace is refused before the database is opened, as
    // EmptyNote.
    if (text.trimmed().isEmpty()) {
        message = QString::fromUtf8(kEmptyNoteText);
        setFailure(failure, SaveFailure::EmptyNote);
        return false;
    }
    try {
        db::Connection exam = db::Connection::open(examConnStr);
        debugLine("Opening table:SaveNote:frmAddNote");
        if (holdsAnotherExam(exam, examCode)) {
            // Reported as Database, which saveAtProgramEnd keeps for a later login and saveEdit
            // does not.
            setFailure(failure, SaveFailure::Database);
            message = examFileChangedText(kNotSaved, exam.path(), ExamFileState::AnotherExam);
            WriteLog(message + QStringLiteral(":SaveNote:frmAddNote") + logDate());
            return false;
        }
        UserWrite write(exam, account);
        UserNotesTable(exam).addNote(account.userCode, questCode, text, today);
        // The commit comes only after addNote succeeds; an exception thrown before it goes to the
        // catch.
        write.commit();
        debugLine("Updated info:SaveNote:frmAddNote");
        debugLine("Closing :SaveNote:frmAddNote");
        exam.close();
        return true;
    } catch (const std::exception& error) {
        WriteLog(QString::fromUtf8(error.what()) + QStringLiteral(":SaveNote:frmAddNote") + logDate());
        setFailure(failure, isAccountRemoved(error) ? SaveFailure::AccountRemoved : SaveFailure::Database);
        message = isAccountRemoved(error)
            ? accountRemovedText(kNotSaved)
            : commandFailureText(kNotSaved, DatabaseFile::exam(db::Connection::pathFromConnectionString(examConnStr)),
                                 error, DatabaseUse::Writing);
    }
    return false;
}

QString AnyNotesForThisQuestion(const QString& examConnStr, int userCode, int questCode)
{
    debugLine("Entering Function :AnyNotesForThisQuestion:frmAddNote");
    // Not wrapped in try: an error opening or reading the database reaches the caller.
    db::Connection exam = db::Connection::open(examConnStr);
    debugLine("Opening DB:AnyNotesForThisQuestion:frmAddNote");
    const QString text = UserNotesTable(exam).questionNotesText(userCode, questCode);
    debugLine(text.isEmpty() ? "No data:AnyNotesForThisQuestion:frmAddNote"
                             : "Gathered information:AnyNotesForThisQuestion:frmAddNote");
    exam.close();
    debugLine("End of Function :AnyNotesForThisQuestion:frmAddNote");
    return text;
}

QuestionHeading getCategory(const QString& examConnStr, int questCode, bool logLines)
{
    debugLine(logLines, "Started getting Catagories....:getCategory:frmAddNote");
    db::Connection exam = db::Connection::open(examConnStr);
    debugLine(logLines, "Opening DB Catagories....:getCategory:frmAddNote");
    const QuestionHeading heading = readQuestionHeading(exam, questCode);
    if (!heading.found)
        debugLine(logLines, "No Data found....:getCategory:frmAddNote");
    exam.close();
    debugLine(logLines, "Catagory Completed....:getCategory:frmAddNote");
    return heading;
}

bool updateNoteText(const NoteEdit& edit, const UserAccount& account, QString& message, SaveFailure* failure)
{
    message.clear();
    setFailure(failure, SaveFailure::None);
    // The path is trimmed before it is opened and before it is put in any message.
    const QString path = edit.examPath.trimmed();
    try {
        db::Connection exam = db::Connection::open(connectionString(path, edit.password));
        if (holdsAnotherExam(exam, edit.examCode)) {
            setFailure(failure, SaveFailure::Database);
            message = examFileChangedText(kNotSaved, exam.path(), ExamFileState::AnotherExam);
            WriteLog(message + QStringLiteral(":updateNoteText:frmNoteEditor") + logDate());
            return false;
        }
        UserWrite write(exam, account);
        // No note matched this id, question and owner, so nothing is committed and the failure is
        // NoteNotFound, which saveEdit turns into a keep file.
        if (UserNotesTable(exam).updateNoteTextOf(edit.noteId, edit.questCode, edit.owner, edit.text) == 0) {
            setFailure(failure, SaveFailure::NoteNotFound);
            message = kNotSaved + QStringLiteral("\r\nThe exam database ") + exam.path()
                + QStringLiteral(" no longer holds the note %1 on question %2 as it was listed: it was deleted, or "
                                 "another copy of the exam was put in the file's place.")
                      .arg(edit.noteId)
                      .arg(edit.questCode);
            WriteLog(message + QStringLiteral(":updateNoteText:frmNoteEditor") + logDate());
            return false;
        }
        write.commit();
        exam.close();
        return true;
    } catch (const std::exception& error) {
        WriteLog(QString::fromUtf8(error.what()) + QStringLiteral(":updateNoteText:frmNoteEditor") + logDate());
        setFailure(failure, isAccountRemoved(error) ? SaveFailure::AccountRemoved : SaveFailure::Database);
        message = isAccountRemoved(error)
            ? accountRemovedText(kNotSaved)
            : commandFailureText(kNotSaved, DatabaseFile::exam(path), error, DatabaseUse::Writing);
    }
    return false;
}

QString noteBoxText(const QString& stored)
{
    // The stored text is turned into box text with CRLF line ends changed to LF.
    return UserNotesTable::storedText(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace notestore
