#pragma once

#include <QString>

struct sqlite3;
namespace db {
class Connection;
}

// A failure seam for writes that take several statements: lets a number of
// rows of one kind of write (insert, update or delete) into a table through,
// then refuses every later one. An abort undoes the refused statement only; a
// rollback ends the whole transaction, as a full disk or an I/O error may.
// The seam lives in the connections, not in the file: every connection to
// the file opened while the seam stands (and any handed to reach()) gets a
// temporary trigger and row counter of its own, which the file's layout
// checks do not see, as no program but this one can make them. Rows are
// counted per connection; only rows written in a transaction that commits
// stay counted. Once the seam is gone its triggers let every write through.
class FailingWrites {
public:
    enum class Write { Insert, Update, Delete };
    enum class Raise { Abort, Rollback };

    FailingWrites(const QString& databasePath, const QString& table, int rowsLetThrough, Write write = Write::Insert,
                  Raise raise = Raise::Abort);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    // A connection to the file opened before the seam.
    void reach(db::Connection& connection) const;

    // The error text of a refused write, as SQLite reports it (the log
    // keeps it).
    static QString message();
    // How the user is told of a write the seam refused in `table`: in the
    // program's words, never the text above.
    static QString toldAs(const QString& table);

private:
    friend struct FailingWritesRegistry;
    void install(sqlite3* handle) const;

    int m_id;
    QString m_path; // canonical
    QString m_table;
    int m_rowsLetThrough;
    Write m_write;
    Raise m_raise;
};
