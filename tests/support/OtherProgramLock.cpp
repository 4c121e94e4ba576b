#include "tests/support/OtherProgramLock.h"

#include <poll.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child: only the C library and SQLite, nothing of the parent's objects.
[[noreturn]] void holdLock(const QByteArray& path, int toParent, int fromParent)
{
    sqlite3* db = nullptr;
    char ok = 0;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        ok = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK ? 1 : 0;
    }
    (void)!write(toParent, &ok, 1);
    // Until the parent writes, closes its end or dies; at most two minutes.
    pollfd wait{fromParent, POLLIN, 0};
    poll(&wait, 1, 120000);
    if (ok)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
}

} // namespace

OtherProgramLock::OtherProgramLock(const QString& path)
{
    int up[2], down[2];
    if (pipe(up) != 0)
        throw std::runtime_error("no pipe for the locking program");
    if (pipe(down) != 0) {
        close(up[0]);
        close(up[1]);
        throw std::runtime_error("no pipe for the locking program");
    }
    const QByteArray file = path.toLocal8Bit();
    m_pid = fork();
    if (m_pid == 0) {
        close(up[0]);
        close(down[1]);
        holdLock(file, up[1], down[0]);
    }
    close(up[1]);
    close(down[0]);
    m_toChild = down[1];
    char ok = 0;
    pollfd ready{up[0], POLLIN, 0};
    const bool answered = m_pid > 0 && poll(&ready, 1, 30000) == 1 && read(up[0], &ok, 1) == 1;
    close(up[0]);
    if (!answered || ok != 1) {
        release();
        throw std::runtime_error(("the locking program could not lock " + path).toStdString());
    }
}

OtherProgramLock::~OtherProgramLock()
{
    release();
}

void OtherProgramLock::release()
{
    if (m_toChild >= 0) {
        close(m_toChild);
        m_toChild = -1;
    }
    if (m_pid > 0) {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
}
