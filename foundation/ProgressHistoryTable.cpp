#include "foundation/ProgressHistoryTable.h"

#include "foundation/UserWrite.h"
#include "platform/db/Connection.h"

ProgressHistoryTable::ProgressHistoryTable(db::Connection& exam) : m_exam(exam)
{
}

int ProgressHistoryTable::clearUserHistory(int userCode)
{
    UserWrite write(m_exam, UserAccount{});
    const int rows = int(
        m_exam.scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress WHERE userid = ?"), {userCode}).toLongLong());
    // A history said cleared is cleared: every row of the user goes.
    m_exam.execChanging(rows, QStringLiteral("DELETE FROM Qe_Progress WHERE userid = ?"), {userCode});
    write.commit();
    return rows;
}
