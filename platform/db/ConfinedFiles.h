#pragma once

#include <QString>
#include <optional>
#include <sys/types.h>

// The only files SQLite may touch: a database the program opened and that
// database's own -journal and -wal (the -shm follows the same rule), each a
// regular file that is not a link, opened without blocking; a companion
// SQLite writes has no other name (a hard link would have SQLite write over
// another file). A journal that
// names another file (a super-journal) is never opened or deleted: to SQLite
// that file does not exist, so the journal is not hot and nothing beside the
// database is touched. Every database is a stranger's file, and a journal
// shipped beside one would otherwise delete whatever file it names.
//
// The layer is a thin file system over SQLite's own, registered as the
// default once, before the first connection opens. A second one serves
// connections that only look at a database: they open its journal and log
// read-only, never make or remove one, and read a log that is not there as
// empty, so looking leaves the database and the files beside it as they are.

namespace db::confined {

void install();

// Where a file lies on the disk: what was checked is compared with what was
// opened.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Why the layer refused a file: its path, and why in words that follow the
// file's name ("is a named pipe, not a regular file").
struct Refusal {
    QString path;
    QString why;
    // The database's journal named the file as one to remove.
    bool namedByJournal = false;
};

// The last refusal on this thread, handed over once.
std::optional<Refusal> takeRefusal();
void clearRefusal();

// The database file the last open on this thread opened.
std::optional<FileIdentity> takeOpenedDatabase();

// What a path names without following a final link: a regular file gives
// its identity, anything else (missing, a link, a folder, a pipe) why not,
// in words that follow the file's name.
struct Checked {
    bool found = false;
    std::optional<FileIdentity> identity;
    QString why; // empty when identity is set
};
Checked checkRegularFile(const QString& path);

// The name of the layer for connections that only look.
const char* lookingLayer();

// The files SQLite keeps beside a database, as they lie now: whether its
// -wal and -shm are there, and the first of -journal, -wal and -shm that it
// must not touch (not a regular file, or one with another name elsewhere).
struct Companions {
    bool log = false;
    bool sharedMemory = false;
    std::optional<Refusal> refusal;
};
Companions companionsOf(const QString& database);

// True when the file's header marks a database kept in write-ahead-log mode.
bool keepsWriteAheadLog(const QString& database);

// True when this program may write the file (its permissions and the file
// system allow it).
bool writable(const QString& path);

} // namespace db::confined
