/*
 * Tells whether the file at an exam's path is still the exam that was opened, by comparing a file
 * stamp taken at opening and the exam code read from the database with the file as it is now.
 * examFileIdentity records the path, code and stamp once; examFileState checks the stamp, then the
 * code through the caller's connection, then through a fresh connection, then the stamp again.
 * nowHoldsAnotherExam skips the database read while the stamp stays settled and unchanged.
 * reopenExamFile opens the path anew and keeps the connection open only when it holds the same
 * exam.
 */
#include "exam/ExamFileCheck.h"

#include "foundation/ExamBank.h"

bool ExamFileIdentity::sameExam(const std::optional<QString>& code) const
{
    // Two absent codes count as the same exam; one absent and one present never do.
    if (!examCode || !code)
        return !examCode && !code;
    return sameExamCode(*examCode, *code);
}

std::optional<QString> examCodeOf(db::Connection& exam)
{
    return ExamBank(exam).examCode();
}

ExamFileIdentity examFileIdentity(db::Connection& exam)
{
    ExamFileIdentity identity;
    identity.path = exam.path();
    identity.examCode = examCodeOf(exam);
    identity.opened = fileStampOf(identity.path);
    return identity;
}

namespace {

// The file at the path is no longer the file opened.
std::optional<ExamFileState> movedOrGone(const ExamFileIdentity& identity)
{
    const std::optional<FileStamp> now = fileStampOf(identity.path);
    if (!now)
        return ExamFileState::Missing;
    // An identity stamped at no file can never be shown to be the same file, so it counts as
    // Replaced.
    if (!identity.opened || !identity.opened->sameFile(*now))
        return ExamFileState::Replaced;
    return std::nullopt;
}

} // namespace

ExamFileState examFileState(db::Connection& exam, const ExamFileIdentity& identity)
{
    if (const std::optional<ExamFileState> moved = movedOrGone(identity))
        return *moved;
    // Through the window's connection first: its busy timeout bounds the
    // wait for another program's lock.
    if (!identity.sameExam(examCodeOf(exam)))
        return ExamFileState::AnotherExam;
    // A file copied over in place can leave the header counters SQLite
    // compares as they were, and the connection reading pages it holds from
    // before: a connection of its own reads the file as it is.
    db::Connection now = db::Connection::openFile(identity.path);
    const std::optional<QString> code = examCodeOf(now);
    // The stamp is read again after the fresh connection's read, so a file swapped during that
    // read is not reported as Same.
    if (const std::optional<ExamFileState> moved = movedOrGone(identity))
        return *moved;
    return identity.sameExam(code) ? ExamFileState::Same : ExamFileState::AnotherExam;
}

bool nowHoldsAnotherExam(db::Connection& exam, const ExamFileIdentity& identity, std::optional<FileStamp>& seenSame)
{
    const std::optional<FileStamp> now = fileStampOf(identity.path);
    // A stamp equal to the last one found Same and settled is taken as unchanged without reading
    // the database; seenSame is updated only on a Same result.
    if (now && seenSame && *now == *seenSame && now->settled())
        return false;
    const ExamFileState state = examFileState(exam, identity);
    if (state == ExamFileState::Same)
        seenSame = now;
    return state == ExamFileState::AnotherExam;
}

ReopenedExamFile reopenExamFile(const ExamFileIdentity& identity)
{
    ReopenedExamFile reopened;
    // With no file at the path nothing is opened, so the state keeps its default.
    if (!fileStampOf(identity.path))
        return reopened;
    reopened.connection = db::Connection::openFile(identity.path);
    reopened.identity = examFileIdentity(reopened.connection);
    // A file that cannot be stamped once opened is closed again and keeps the default state.
    if (!reopened.identity.opened) {
        reopened.connection.close();
        return reopened;
    }
    if (!identity.sameExam(reopened.identity.examCode)) {
        reopened.connection.close();
        reopened.state = ExamFileState::AnotherExam;
        return reopened;
    }
    reopened.state = ExamFileState::Same;
    return reopened;
}

QString examFileChangedText(const QString& what, const QString& path, ExamFileState state)
{
    return what + QStringLiteral("\r\nThe exam database ") + path + QLatin1Char(' ') + examFileChangeInWords(state)
        + QStringLiteral(".\r\nPut this exam's file back in its place, then try again.");
}

QString examFileChangeInWords(ExamFileState state)
{
    switch (state) {
    case ExamFileState::Same:
        // Same has no words and falls through to the empty string.
        break;
    case ExamFileState::Replaced:
        return QStringLiteral("was replaced or moved by another program while in use");
    case ExamFileState::Missing:
        return QStringLiteral("could not be found: another program moved or deleted it while in use");
    case ExamFileState::AnotherExam:
        return QStringLiteral("now holds another exam: another program put it in this exam's place while in use");
    }
    return {};
}
