#pragma once

#include "platform/db/DbError.h"
#include "platform/db/ErrorWords.h"

#include <QString>
#include <exception>

// A message about a database that failed: the program's words first, then
// the file and what is wrong with it (db::causeInWords).

using DatabaseUse = db::Access;

// The file a failed command used: "The exam database" or "The system
// database", and its path.
struct DatabaseFile {
    QString kind;
    QString path;

    static DatabaseFile exam(const QString& path);
    // The system database of this run (from its connection string).
    static DatabaseFile system();
    static DatabaseFile system(const QString& path);
};

// A database error raised on another file than the one the caller works on
// (the account check of a user's write reads the system database): the
// messages below name the file it came from and how it was used, whatever
// file the caller passes.
class DatabaseFileError : public db::DbError {
public:
    DatabaseFileError(const db::DbError& error, DatabaseFile file, DatabaseUse use);
    const DatabaseFile& file() const { return m_file; }
    DatabaseUse use() const { return m_use; }

private:
    DatabaseFile m_file;
    DatabaseUse m_use;
};

// "<what>\r\nThe exam database <path> is in use by another program."
QString databaseProblemText(const QString& what, const QString& path, const std::exception& error,
                            DatabaseUse use = DatabaseUse::Reading);

// A command that failed on a database and can be tried again: what could not
// be done, the file and why, then what the user can do about it.
// "<what>\r\nThe system database <path> is in use by another program.\r\n
// Close the other program that uses it, then try again."
QString commandFailureText(const QString& what, const DatabaseFile& file, const std::exception& error,
                           DatabaseUse use = DatabaseUse::Reading);

// True when the file itself could not be read: in use by another program,
// not there, no permission, or the disk reported an error. Such a failure
// says nothing of what the file holds, and may be gone at the next try.
bool fileCouldNotBeRead(const std::exception& error);
