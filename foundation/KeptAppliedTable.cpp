/*
 * Records in the exam database's Qe_KeptApplied table which kept-file ids have been written, and
 * by whom and when, and answers whether an id is there; both run on the caller's connection.
 */
#include "foundation/KeptAppliedTable.h"

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

KeptAppliedTable::KeptAppliedTable(db::Connection& exam) : m_exam(exam)
{
}

bool KeptAppliedTable::has(const QByteArray& keptId)
{
    // The id is matched as Latin-1 text, the same form record stores it in; any row found counts
    // as written.
    return m_exam
               .query(QStringLiteral("SELECT 1 FROM Qe_KeptApplied WHERE Qk_KeptId = ?"), {QString::fromLatin1(keptId)})
               .recordCount()
        > 0;
}

void KeptAppliedTable::record(const QByteArray& keptId, int userCode)
{
    // A write that changed nothing is no record: the file's rows go back too.
    m_exam.execChanging(1,
                        QStringLiteral("INSERT OR ABORT INTO Qe_KeptApplied (Qk_KeptId, Qk_UserCode, Qk_AppliedAt) "
                                       "VALUES (?, ?, ?)"),
                        {QString::fromLatin1(keptId), userCode, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
}
