#include "foundation/KeptAppliedTable.h"

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

#include <stdexcept>

KeptAppliedTable::KeptAppliedTable(db::Connection& exam) : m_exam(exam)
{
}

bool KeptAppliedTable::has(const QByteArray& keptId)
{
    return m_exam
               .query(QStringLiteral("SELECT 1 FROM Qe_KeptApplied WHERE Qk_KeptId = ?"), {QString::fromLatin1(keptId)})
               .recordCount()
        > 0;
}

void KeptAppliedTable::record(const QByteArray& keptId, int userCode)
{
    const int added =
        m_exam.exec(QStringLiteral("INSERT OR ABORT INTO Qe_KeptApplied (Qk_KeptId, Qk_UserCode, "
                                   "Qk_AppliedAt) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(keptId), userCode, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    // A write that changed nothing is no record: the file's rows go back too.
    if (added != 1)
        throw std::runtime_error("the kept file's id was not recorded in the exam database");
}
