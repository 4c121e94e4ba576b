#pragma once

#include "foundation/FileStamp.h"
#include "platform/db/Connection.h"

#include <QString>
#include <optional>

// The exam file an exam runs on, as its window opened it. The window's
// connection keeps the file it opened while another program may move that
// file away, put another one at its path, or copy another exam over it in
// place (the connection then reads the other exam). Answers go only into
// the exam they belong to: before each write the file at the path must
// still be the file opened and hold the exam opened.
struct ExamFileIdentity {
    QString path;
    // Qe_ExamCode as the file held it at the open, trimmed; nullopt when it
    // held none.
    std::optional<QString> examCode;
    // The file at the path just after the open; nullopt when there was no
    // regular file there.
    std::optional<FileStamp> opened;

    // The codes match as the exams' lists match them: ignoring case.
    bool sameExam(const std::optional<QString>& code) const;
};

// The identity of the file `exam` has just opened. Database errors reach the
// caller.
ExamFileIdentity examFileIdentity(db::Connection& exam);

// The exam code a file holds now (trimmed; nullopt for none).
std::optional<QString> examCodeOf(db::Connection& exam);

enum class ExamFileState {
    Same,        // the file opened, holding the exam opened
    Replaced,    // another file stands at the path
    Missing,     // no file stands at the path
    AnotherExam, // the file at the path holds another exam
};

// How the file at the identity's path stands now. The exam code is read
// through `exam`, then through a connection of its own, which holds no
// page of the file as it was. A replaced file is told without opening it.
// Database errors reach the caller (a lock another program holds is one).
ExamFileState examFileState(db::Connection& exam, const ExamFileIdentity& identity);

// Whether the file at the identity's path now holds another exam (copied
// over it in place), so that no answer may be judged against what the
// window reads. The look through a connection of its own runs only when the
// file's stamp moved since a look last found it the same; `seenSame` keeps
// that stamp. A file moved away or replaced through a new file is not
// another exam here: the window still reads the file it opened. Database
// errors reach the caller.
bool nowHoldsAnotherExam(db::Connection& exam, const ExamFileIdentity& identity, std::optional<FileStamp>& seenSame);

// The file at the identity's path opened anew: `state` Same with the
// connection and its identity when it holds the exam of `identity`, else
// Missing or AnotherExam. The start's save check is the caller's. Database
// errors reach the caller.
struct ReopenedExamFile {
    ExamFileState state = ExamFileState::Missing;
    db::Connection connection;
    ExamFileIdentity identity;
};
ReopenedExamFile reopenExamFile(const ExamFileIdentity& identity);

// "<what failed>", then the file, what happened to it, and to put it back
// and try again.
QString examFileChangedText(const QString& what, const QString& path, ExamFileState state);

// What happened to the file, as the end of a sentence about it: "was
// replaced or moved by another program while in use", ... ("" for Same).
QString examFileChangeInWords(ExamFileState state);
