/*
 * createExamInLogMode builds the exam under a ".build" name and checks and upgrades it first. It
 * then runs inFile, turns on write-ahead logging with automatic checkpoints off, and runs inLog.
 * For a log shape, it copies the file trio while the connection still holds it open; for None, it
 * renames the closed file. databaseFiles reads a database and its companion files so tests can
 * compare their bytes before and after.
 */
#include "tests/support/LoggedExam.h"

#include "foundation/SchemaCheck.h"
#include "platform/db/Connection.h"

#include <QFile>

QString createExamInLogMode(const ExamDbFixture& fixture, const QString& relativePath, const ExamDbOptions& options,
                            const QString& inFile, const QString& inLog, LogShape shape)
{
    const QString built = fixture.createExam(relativePath + QStringLiteral(".build"), options);
    // Done before any script, so the copies and the renamed file need no further upgrade.
    CompatibleDB(built, ShowNoRefusal);
    // Drops the ".build" suffix, giving the exam's final path.
    const QString exam = built.chopped(int(qstrlen(".build")));
    {
        db::Connection live = db::Connection::openFile(built);
        // wal_autocheckpoint=0 keeps inLog's pages in the -wal instead of moving them into the
        // main file.
        live.execScript(inFile + QStringLiteral(";PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;") + inLog);
        // Copied while the connection holds the log, as a stopped program left them.
        if (shape != LogShape::None)
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::copy(built + QLatin1String(suffix), exam + QLatin1String(suffix));
    }
    // For None, the closed build file becomes the exam; for the other shapes, the copies are the
    // exam and the build file is dropped.
    if (shape == LogShape::None)
        QFile::rename(built, exam);
    else
        QFile::remove(built);
    // Leaves the -wal without its -shm.
    if (shape == LogShape::LogOnly)
        QFile::remove(exam + QStringLiteral("-shm"));
    return exam;
}

// Every suffix gets a key, so a file that appears or vanishes shows up as a difference.
std::map<QString, QByteArray> databaseFiles(const QString& path)
{
    std::map<QString, QByteArray> files;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        QFile file(path + QLatin1String(suffix));
        files[QLatin1String(suffix)] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    return files;
}
