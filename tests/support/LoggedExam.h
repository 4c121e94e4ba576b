#pragma once

#include "tests/support/ExamDbFixture.h"

#include <QByteArray>
#include <QString>
#include <map>

// An exam database in write-ahead-log mode, with what lies beside it as a
// program left it: nothing (it closed the exam), its -wal and -shm (it was
// stopped while using the exam), or its -wal alone (the -shm lost since).
enum class LogShape { None, LogAndSharedMemory, LogOnly };

// An exam (checked and upgraded once, so that a later check adds nothing)
// at `relativePath` below the program folder: `inFile` is run before the
// file turns to write-ahead-log mode, `inLog` after, so with a -wal beside
// it that change lies in the -wal alone. Returns the exam's full path.
QString createExamInLogMode(const ExamDbFixture& fixture, const QString& relativePath, const ExamDbOptions& options,
                            const QString& inFile, const QString& inLog, LogShape shape);

// The bytes of a database and of its -journal, -wal and -shm, by suffix
// ("" for the database; "<none>" for a file that is not there).
std::map<QString, QByteArray> databaseFiles(const QString& path);
