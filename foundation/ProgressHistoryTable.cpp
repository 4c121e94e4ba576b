#include "foundation/ProgressHistoryTable.h"

#include "foundation/ExamLayoutCheck.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <optional>

ProgressHistoryTable::ProgressHistoryTable(db::Connection& exam) : m_exam(exam)
{
}

int ProgressHistoryTable::clearUserHistory(int userCode)
{
    std::optional<db::Savepoint> savepoint;
    std::optional<db::Transaction> transaction;
    if (m_exam.inTransaction())
        savepoint.emplace(m_exam);
    else
        transaction.emplace(m_exam);
    requireCheckedLayout(m_exam);
    const int rows = int(
        m_exam.scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress WHERE userid = ?"), {userCode}).toLongLong());
    // A history said cleared is cleared: every row of the user goes.
    m_exam.execChanging(rows, QStringLiteral("DELETE FROM Qe_Progress WHERE userid = ?"), {userCode});
    if (savepoint)
        savepoint->release();
    else
        transaction->commit();
    return rows;
}
