/*
 * Turns an exception from the database layer into words for the user. causeInWords says what went
 * wrong, as the end of a sentence whose subject is the file; adviceInWords says what to do next;
 * problemInWords joins a kind, the path and the cause into one sentence. Both read a DbError's
 * class, its SQLite code, its message and, where they are set, its cause and table. Any other
 * exception is described from what() or answered with the general advice. A cause the program set
 * itself always comes before SQLite's code.
 */
#include "platform/db/ErrorWords.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace db {

namespace {

// A rule of the file refused a write: which kind, in words. The table is
// the one the program wrote into; SQLite's own text (which names the
// stranger's rule) goes to the log only.
QString refusedChange(const DbError& error)
{
    // The switch uses the full extended code, so a constraint kind not named here gets the general
    // wording. That includes a foreign key, and a plain SQLITE_CONSTRAINT with no extended part.
    QString rule;
    switch (error.sqliteCode()) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        rule = QStringLiteral("a key of the table allows no second row like it");
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        rule = QStringLiteral("the table requires a value the program leaves empty");
        break;
    case SQLITE_CONSTRAINT_CHECK:
        rule = QStringLiteral("a check of the table refused it");
        break;
    case SQLITE_CONSTRAINT_TRIGGER:
        rule = QStringLiteral("a trigger in the file refused it");
        break;
    default:
        rule = QStringLiteral("a rule of the file refused it");
        break;
    }
    // With table "results" and SQLITE_CONSTRAINT_CHECK, this gives "refused the change to its
    // table results: a check of the table refused it". SQLite's message is never part of it.
    const QString change = error.table().isEmpty() ? QStringLiteral("refused a change")
                                                   : QStringLiteral("refused the change to its table ") + error.table();
    return change + QStringLiteral(": ") + rule;
}

} // namespace

QString causeInWords(const std::exception& error, Access access)
{
    const auto* dbError = dynamic_cast<const DbError*>(&error);
    if (!dbError)
        return QStringLiteral("could not be used: ") + QString::fromUtf8(error.what());
    // A cause set through withCause wins over everything below, the message tests included.
    if (!dbError->cause().isEmpty())
        return dbError->cause();
    const QString& text = dbError->message();
    // A missing table or column names itself: the detail is the useful part.
    if (text.startsWith(QLatin1String("no such table")) || text.startsWith(QLatin1String("no such column")))
        return QStringLiteral("lacks a table or column the program needs (") + text + QLatin1Char(')');

    // Only the low byte is the primary code. SQLITE_CONSTRAINT_UNIQUE (19 | 8<<8 = 2067) masks to
    // 19, which is SQLITE_CONSTRAINT, so it reaches refusedChange; that function then reads the
    // full code again.
    const int code = dbError->sqliteCode();
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("is in use by another program");
    case SQLITE_FULL:
        return QStringLiteral("cannot be written: the disk is full");
    // The case that the file was moved is told apart by comparing the full code, since the masked
    // code is plain SQLITE_READONLY.
    case SQLITE_READONLY:
        // The file was replaced or moved away while the program had it open.
        if (code == SQLITE_READONLY_DBMOVED)
            return QStringLiteral("was replaced or moved by another program while in use");
        return QStringLiteral("cannot be written");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("cannot be written");
    case SQLITE_CANTOPEN:
        // A message that begins this way means the file is missing, not that access was refused.
        // Any other open failure is worded by the access that was tried.
        if (text.startsWith(QLatin1String("Could not find file")))
            return QStringLiteral("could not be found");
        return access == Access::Writing ? QStringLiteral("cannot be written") : QStringLiteral("cannot be opened");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return QStringLiteral("is damaged");
    case SQLITE_INTERRUPT:
        // The limit is read when the words are made, in milliseconds. A limit of 2500 reads
        // "stopped after 2.5 seconds".
        return QStringLiteral("took too long to read (stopped after %1 seconds)")
            .arg(double(statementTimeLimit().count()) / 1000.0);
    case SQLITE_IOERR:
        return access == Access::Writing ? QStringLiteral("cannot be written: the disk reported an error")
                                         : QStringLiteral("cannot be read: the disk reported an error");
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
        return QStringLiteral("is too large to read");
    case SQLITE_SCHEMA:
        return QStringLiteral("was changed by another program while in use");
    case SQLITE_CONSTRAINT:
        return refusedChange(*dbError);
    default:
        // Codes not listed keep SQLite's own message after a fixed prefix.
        return QStringLiteral("could not be used: ") + text;
    }
}

QString adviceInWords(const std::exception& error, Access access)
{
    const auto* dbError = dynamic_cast<const DbError*>(&error);
    // The file's own layout refused the write: trying again changes nothing.
    if (dbError && dbError->errorClass() == ErrorClass::Unfit)
        return QStringLiteral("Ask your administrator to replace the file with a copy the program can use.");
    // An exception that is not a DbError is treated as SQLITE_ERROR. No case lists that code, so
    // it gets the default advice to try again.
    const int code = dbError ? dbError->sqliteCode() & 0xff : SQLITE_ERROR;
    switch (code) {
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Ask your administrator to look into the file; trying again changes nothing until then.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Close the other program that uses it, then try again.");
    case SQLITE_FULL:
        return QStringLiteral("Free some space on the disk, then try again.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Ask your administrator to make the file writable, then try again.");
    case SQLITE_CANTOPEN:
        // The same failure to open calls for write access when writing, and for the file back when
        // only reading.
        if (access == Access::Writing)
            return QStringLiteral("Ask your administrator to make the file writable, then try again.");
        return QStringLiteral("Ask your administrator to restore the file, then try again.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return QStringLiteral("Ask your administrator to restore the file from a sound copy.");
    default:
        return QStringLiteral("Try again; if it fails again, ask your administrator.");
    }
}

QString problemInWords(const QString& kind, const QString& path, const std::exception& error, Access access)
{
    // For example, kind "The exam", path "/x/bank.db" and a corrupt file give "The exam /x/bank.db
    // is damaged."
    return kind + QLatin1Char(' ') + path + QLatin1Char(' ') + causeInWords(error, access) + QLatin1Char('.');
}

} // namespace db
