/*
 * Each FailingWrites registers itself, under a fresh id, in one registry that the whole process
 * shares. An SQLite auto-extension, onOpen, runs as each connection opens and installs every
 * registered seam whose canonical path matches that connection's main file. install gives the
 * connection a temporary row counter and a BEFORE trigger on the seam's table. The trigger raises
 * once the counter reaches the allowed rows, and it fires only while the zd_seam_stands function
 * finds the seam's id still registered. The destructor unregisters the seam, so triggers already
 * in open connections then let every write through. reach() covers a connection opened before the
 * seam.
 */
#include "tests/support/FailingWrites.h"

#include "platform/db/Connection.h"

#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <sqlite3.h>
#include <vector>

namespace {

// Gives the trigger's event word for the write kind; the return after the switch is reached only
// by a value outside the enum.
const char* eventOf(FailingWrites::Write write)
{
    switch (write) {
    case FailingWrites::Write::Insert:
        return "INSERT";
    case FailingWrites::Write::Update:
        return "UPDATE";
    case FailingWrites::Write::Delete:
        return "DELETE";
    }
    return "INSERT";
}

// Makes two names of one file (relative, absolute, through links) compare equal. canonicalFilePath
// gives "" for a file that does not exist yet, so such a path falls back to its absolute form.
QString canonical(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

} // namespace

// The seams standing, reached from every connection the process opens (a
// holder thread's too).
struct FailingWritesRegistry {
    // Guards seams and nextId, which constructors, destructors, onOpen on any opening thread and
    // the trigger's function all use.
    std::mutex lock;
    // Pointers the registry does not own; each seam takes its own out in its destructor.
    std::vector<const FailingWrites*> seams;
    // Ids only grow, so a trigger left by a destroyed seam never answers to a later seam.
    int nextId = 1;

    static FailingWritesRegistry& instance()
    {
        static FailingWritesRegistry registry;
        return registry;
    }

    // Backs the trigger's WHEN clause: true only while a seam with this id is registered.
    bool stands(int id)
    {
        const std::lock_guard<std::mutex> guard(lock);
        return std::any_of(seams.begin(), seams.end(), [id](const FailingWrites* seam) { return seam->m_id == id; });
    }

    // SQLite calls this for every connection as it opens.
    static int onOpen(sqlite3* handle, char**, const sqlite3_api_routines*)
    {
        // Empty or null for in-memory and temporary databases, which get no seam.
        const char* file = sqlite3_db_filename(handle, "main");
        if (!file || !*file)
            return SQLITE_OK;
        const QString path = canonical(QString::fromUtf8(file));
        FailingWritesRegistry& registry = instance();
        // Matches are gathered under the lock and installed after it is released, so no SQL runs
        // on the new connection while the lock is held.
        std::vector<const FailingWrites*> matching;
        {
            const std::lock_guard<std::mutex> guard(registry.lock);
            for (const FailingWrites* seam : registry.seams)
                if (seam->m_path == path)
                    matching.push_back(seam);
        }
        for (const FailingWrites* seam : matching)
            seam->install(handle);
        // Always OK, so a seam that could not be installed never makes the open itself fail.
        return SQLITE_OK;
    }
};

namespace {

// WHEN zd_seam_stands(id): a seam that is gone refuses nothing.
void seamStands(sqlite3_context* context, int, sqlite3_value** values)
{
    sqlite3_result_int(context, FailingWritesRegistry::instance().stands(sqlite3_value_int(values[0])) ? 1 : 0);
}

} // namespace

// Connections opened after this constructor are matched by onOpen; those already open need
// reach().
FailingWrites::FailingWrites(const QString& databasePath, const QString& table, int rowsLetThrough, Write write,
                             Raise raise)
    : m_path(canonical(databasePath)), m_table(table), m_rowsLetThrough(rowsLetThrough), m_write(write), m_raise(raise)
{
    FailingWritesRegistry& registry = FailingWritesRegistry::instance();
    const std::lock_guard<std::mutex> guard(registry.lock);
    m_id = registry.nextId++;
    registry.seams.push_back(this);
    // Registering the same entry point again is a no-op.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&FailingWritesRegistry::onOpen));
}

// The triggers stay in their connections; from now on zd_seam_stands gives 0 for this id.
FailingWrites::~FailingWrites()
{
    FailingWritesRegistry& registry = FailingWritesRegistry::instance();
    const std::lock_guard<std::mutex> guard(registry.lock);
    registry.seams.erase(std::remove(registry.seams.begin(), registry.seams.end(), this), registry.seams.end());
}

// Installs straight on a connection the auto-extension never saw, because it was open before the
// seam. Running install twice on one connection adds nothing, thanks to IF NOT EXISTS.
void FailingWrites::reach(db::Connection& connection) const
{
    install(connection.handle());
}

// A connection whose file lacks the table (or is no database) gets no seam.
// Whatever fails here leaves no error behind: SQLite fails an open whose
// extensions leave one.
void FailingWrites::install(sqlite3* handle) const
{
    sqlite3_create_function(handle, "zd_seam_stands", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, &seamStands,
                            nullptr, nullptr);
    // Names carry the id, so two seams on one connection keep separate triggers and counters.
    const QString trigger = QStringLiteral("zd_failing_%1").arg(m_id);
    const QString counter = trigger + QStringLiteral("_rows");
    // The check comes before the count, so a refused row is never counted.
    const QString sql = QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (n INTEGER);"
                                       "CREATE TEMP TRIGGER IF NOT EXISTS %2 BEFORE %3 ON main.%4 FOR EACH ROW "
                                       "WHEN zd_seam_stands(%5) BEGIN "
                                       "SELECT RAISE(%6, '%7') WHERE (SELECT count(*) FROM %1) >= %8; "
                                       "INSERT INTO %1 (n) VALUES (1); "
                                       "END")
                            .arg(counter, trigger, QLatin1String(eventOf(m_write)), db::quoteIdentifier(m_table))
                            .arg(m_id)
                            .arg(QLatin1String(m_raise == Raise::Abort ? "ABORT" : "ROLLBACK"), message())
                            .arg(m_rowsLetThrough);
    // With rowsLetThrough 2, the first row finds count 0 and passes, then counts 1. The second
    // finds 1, passes and counts 2. The third finds 2 >= 2 and is refused. With 0, the first write
    // is refused.
    sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    // A statement that succeeds, so the connection's last error is no longer that of a failed
    // CREATE.
    sqlite3_exec(handle, "SELECT 1", nullptr, nullptr, nullptr);
}

// The text RAISE puts in the refused statement's error, which a test looks for in the error it
// catches.
QString FailingWrites::message()
{
    return QStringLiteral("write refused by the failure seam");
}

// Only formats the table name into fixed wording.
QString FailingWrites::toldAs(const QString& table)
{
    return QStringLiteral("refused the change to its table %1: a trigger in the file refused it").arg(table);
}
