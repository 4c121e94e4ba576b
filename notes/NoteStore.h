#pragma once

#include "notes/QuestionHeading.h"

#include <QDate>
#include <QString>

struct UserAccount;

// The note windows' work on the exam database of the running exam: each
// call opens its own connection on the launch record's connection string and
// closes it before it returns. Debug lines are written when the debug flag
// is 1.
namespace notestore {

// The message of a note that is empty or only blanks and line breaks.
inline constexpr const char* kEmptyNoteText = "Note should not be empty";

// Why a save wrote nothing: what the user must change (an empty note), an
// account that is gone (nothing is to be kept for it), or the database
// (another program held it, the disk was full ...), after which what was
// typed is worth keeping.
enum class SaveFailure { None, EmptyNote, AccountRemoved, Database };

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

// Sets the text of the note `noteId` (line breaks made CR LF) in the exam
// database at `examPath`, as a write for the account's user (the one
// editing). A note deleted meanwhile changes nothing and still counts as
// saved. False when nothing was written; `message` then says that the
// account was removed, or holds the error's description.
bool updateNoteText(const QString& examPath, const QString& password, const UserAccount& account, qint64 noteId,
                    const QString& text, QString& message, SaveFailure* failure = nullptr);

// A stored note text as a text box shows it: each line break (CR LF, CR or
// LF) as one "\n".
QString noteBoxText(const QString& stored);

} // namespace notestore
