#include "foundation/ExamLayoutCheck.h"

#include "platform/db/Connection.h"

#include <sqlite3.h>

namespace {

// A read of its own unless the caller's transaction holds the file already,
// so that the version read is the version checked.
class OneRead {
public:
    explicit OneRead(db::Connection& connection) : m_connection(connection), m_own(!connection.inTransaction())
    {
        if (m_own)
            m_connection.execScript(QStringLiteral("BEGIN"));
    }
    ~OneRead()
    {
        if (!m_own || !m_connection.inTransaction())
            return;
        try {
            m_connection.execScript(QStringLiteral("COMMIT"));
        } catch (...) {
            // A read changes nothing: the connection ends it at its next statement.
        }
    }
    OneRead(const OneRead&) = delete;
    OneRead& operator=(const OneRead&) = delete;

private:
    db::Connection& m_connection;
    bool m_own;
};

} // namespace

QString checkedLayoutProblem(db::Connection& exam, StoredNumbers numbers)
{
    const OneRead read(exam);
    const qint64 version = exam.schemaVersion();
    if (exam.checkedSchemaVersion() == version)
        return {};
    const QString problem = examLayoutProblem(exam, numbers);
    if (problem.isEmpty())
        exam.setCheckedSchemaVersion(version);
    return problem;
}

db::DbError layoutRefusal(const QString& problem)
{
    return db::DbError(db::ErrorClass::Unfit, SQLITE_ERROR, QStringLiteral("Refused for its layout: ") + problem)
        .withCause(problem);
}

void requireCheckedLayout(db::Connection& exam)
{
    // A connection checked before at another version saw the file change
    // under it: its stored numbers are read again too. One not checked yet
    // opened a file that its start or discovery read whole.
    const StoredNumbers numbers = exam.checkedSchemaVersion() ? StoredNumbers::Checked : StoredNumbers::Skipped;
    if (const QString problem = checkedLayoutProblem(exam, numbers); !problem.isEmpty())
        throw layoutRefusal(problem);
}
