#pragma once

#include "notes/QuestionHeading.h"

#include <QDate>
#include <QString>
#include <optional>

struct UserAccount;

// The note windows' work on the exam database of the running exam: each
// call opens its own connection on the launch record's connection string and
// closes it before it returns. Debug lines are written when the debug flag
// is 1.
namespace notestore {

// The message of a note that is empty or only blanks and line breaks.
inline constexpr const char* kEmptyNoteText = "Note should not be empty";

// Why a save wrote nothing: what the user must change (an empty note), an
// account that is gone (nothing is to be kept for it), the database
// (another program held it, the disk was full, the file holds another exam
// ...), or a note that is no longer in the file as it was listed; after the
// last two what was typed is worth keeping.
enum class SaveFailure { None, EmptyNote, AccountRemoved, Database, NoteNotFound };

// Adds the note of the account's user on `questCode`, dated `today`, with
// its text as typed (untrimmed), as one write for the user (UserWrite).
// False when nothing was written; `message` then holds the reason:
// kEmptyNoteText, that the account was removed, or the database error's
// description.
// With `examCode` given, the database must still hold that exam: a file
// another program put in the exam's place takes no note (a Database failure,
// so what was typed is kept).
bool SaveNote(const QString& examConnStr, const UserAccount& account, int questCode, const QString& text,
              const QDate& today, QString& message, SaveFailure* failure = nullptr,
              const QString& examCode = QString());

// The user's earlier notes on a question, joined as the note windows show
// them (see UserNotesTable::questionNotesText). Database errors reach the
// caller (db::DbError).
QString AnyNotesForThisQuestion(const QString& examConnStr, int userCode, int questCode);

// The header of the question. `logLines`: the add-note window writes its
// debug lines, the earlier-notes window none. Database errors reach the
// caller (db::DbError).
QuestionHeading getCategory(const QString& examConnStr, int questCode, bool logLines);

// A note's new text, as the note editor saves it.
struct NoteEdit {
    QString examPath; // the note's exam database
    QString password; // the database password
    QString examCode; // the exam the database must still hold ("": not checked)
    qint64 noteId = 0;
    int questCode = 0;        // the note's question
    std::optional<int> owner; // the note's user; none: any user's (the administrator's kept edits)
    QString text;
};

// Sets the text of the note (line breaks made CR LF) as a write for the
// account's user (the one editing), only while the database holds the
// note's exam (else a Database failure, as Add Note's) and only in the row
// of that note, question and user: a note deleted meanwhile, or one that is
// now another's, changes nothing and is a NoteNotFound failure. False when
// nothing was written; `message` then says why (the account was removed,
// the file holds another exam, the note is not there, or the database
// error's description).
bool updateNoteText(const NoteEdit& edit, const UserAccount& account, QString& message, SaveFailure* failure = nullptr);

// A stored note text as a text box shows it: each line break (CR LF, CR or
// LF) as one "\n".
QString noteBoxText(const QString& stored);

} // namespace notestore
