#pragma once

#include <QByteArray>

namespace db {
class Connection;
}

// The kept files (answers, notes) whose data a login wrote into an exam
// database (Qe_KeptApplied), by the id each file carries. The id goes in
// with the file's rows, in the same write, so a file found again after a
// crash or by a second copy of the program is only removed. Works on the
// caller's connection; database errors reach the caller (db::DbError).
class KeptAppliedTable {
public:
    explicit KeptAppliedTable(db::Connection& exam);

    // True when a file of this id has been written.
    bool has(const QByteArray& keptId);
    // Records the id as written by the user, now. Raises when it is recorded
    // already or the row was not added.
    void record(const QByteArray& keptId, int userCode);

private:
    db::Connection& m_exam;
};
