/*
 * Builds the text shown when a database command fails: the caller's own line, then a line naming
 * the file and what went wrong, and for commands that can be retried a line of advice. Every
 * message first goes through failedFile, so an error that carries its own file and use (a
 * DatabaseFileError) is reported against that file, not the one the caller passed.
 * fileCouldNotBeRead sorts out failures of reaching the file from failures about its content.
 */
#include "foundation/DatabaseProblem.h"

#include "foundation/SharedState.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <sqlite3.h>

#include <utility>

namespace {

// The file the error came from and how it was used: its own when it says,
// else the caller's.
std::pair<DatabaseFile, DatabaseUse> failedFile(const DatabaseFile& file, const std::exception& error, DatabaseUse use)
{
    // dynamic_cast yields null for any other exception, a plain db::DbError included, so only
    // errors wrapped with their file override the caller's pair.
    if (const auto* onFile = dynamic_cast<const DatabaseFileError*>(&error))
        return {onFile->file(), onFile->use()};
    return {file, use};
}

} // namespace

DatabaseFileError::DatabaseFileError(const db::DbError& error, DatabaseFile file, DatabaseUse use)
    : db::DbError(error), m_file(std::move(file)), m_use(use)
{
}

QString databaseProblemText(const QString& what, const QString& path, const std::exception& error, DatabaseUse use)
{
    // The path given by the caller is taken as the exam database unless the error names another
    // file.
    const auto [file, used] = failedFile(DatabaseFile::exam(path), error, use);
    return what + QStringLiteral("\r\n") + db::problemInWords(file.kind, file.path, error, used);
}

DatabaseFile DatabaseFile::exam(const QString& path)
{
    return {QStringLiteral("The exam database"), path};
}

DatabaseFile DatabaseFile::system()
{
    // The path comes from the startup connection string held in gStartup, so this reads whichever
    // system database this run was started with.
    return system(db::Connection::pathFromConnectionString(gStartup.gSysConnStr));
}

DatabaseFile DatabaseFile::system(const QString& path)
{
    return {QStringLiteral("The system database"), path};
}

QString commandFailureText(const QString& what, const DatabaseFile& callersFile, const std::exception& error,
                           DatabaseUse use)
{
    const auto [file, used] = failedFile(callersFile, error, use);
    return what + QStringLiteral("\r\n") + db::problemInWords(file.kind, file.path, error, used)
        + QStringLiteral("\r\n") + db::adviceInWords(error, used);
}

bool fileCouldNotBeRead(const std::exception& error)
{
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    if (!dbError)
        return false;
    // The low byte of an SQLite result code is its primary code, so an extended I/O error such as
    // a short read still counts as SQLITE_IOERR here.
    return dbError->errorClass() == db::ErrorClass::Busy || dbError->errorClass() == db::ErrorClass::CannotOpen
        || (dbError->sqliteCode() & 0xff) == SQLITE_IOERR;
}
