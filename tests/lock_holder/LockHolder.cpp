// A second program on a database file, as the tests need one: it opens the
// file, takes the exclusive lock (BEGIN EXCLUSIVE), says "locked" on its
// standard output and holds the lock until its standard input ends (or two
// minutes pass). Exit 1 when the lock could not be taken.
#include <cstdio>
#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 1;
    }
    sqlite3_busy_timeout(db, 10000);
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 1;
    }
    std::puts("locked");
    std::fflush(stdout);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, 120000);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
