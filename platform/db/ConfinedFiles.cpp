#include "platform/db/ConfinedFiles.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <span>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace db::confined {

namespace {

constexpr const char* kLayerName = "ziduver-confined";
constexpr const char* kLookingLayerName = "ziduver-confined-looking";
constexpr int kFileKinds = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TRANSIENT_DB
    | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_SUPER_JOURNAL
    | SQLITE_OPEN_WAL;
// The files SQLite keeps beside a database, by suffix: it opens the first
// two (the journal, the write-ahead log) as files and maps the last.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-journal", "-wal", "-shm"};
constexpr std::span<const char* const> kOpenedCompanionSuffixes = std::span(kCompanionSuffixes).first<2>();

sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gLayer;
sqlite3_vfs gLookingLayer;

// Every database file SQLite opened through the layer, by the full name
// SQLite uses, which its companions' names extend.
std::mutex gDatabasesMutex;
std::unordered_set<std::string> gDatabases;

thread_local std::optional<Refusal> tRefusal;
thread_local std::optional<FileIdentity> tOpenedDatabase;
// Set while the layer opens a database or a companion: the file opened
// must then be a regular file, and its identity is noted.
thread_local bool tOpeningFile = false;
// Set while the layer opens a journal or a write-ahead log.
thread_local bool tOpeningCompanion = false;
thread_local std::optional<FileIdentity> tLastOpened;

void refuse(const char* path, const QString& why, bool namedByJournal = false)
{
    tRefusal = Refusal{QString::fromUtf8(path), why, namedByJournal};
}

QString kindInWords(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("is a symbolic link, not a regular file");
    if (S_ISDIR(mode))
        return QStringLiteral("is a folder, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("is a named pipe, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("is a socket, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("is a device, not a regular file");
    return QStringLiteral("is not a regular file");
}

bool isDatabase(const std::string& name)
{
    const std::lock_guard lock(gDatabasesMutex);
    return gDatabases.count(name) > 0;
}

// "<database>-journal" or "<database>-wal" of a database opened through the
// layer.
bool isCompanion(const char* name)
{
    const std::string text(name);
    for (const char* suffix : kOpenedCompanionSuffixes) {
        const size_t length = std::strlen(suffix);
        if (text.size() > length && text.compare(text.size() - length, length, suffix) == 0
            && isDatabase(text.substr(0, text.size() - length)))
            return true;
    }
    return false;
}

const QString kOtherNames = QStringLiteral("has another name elsewhere (a hard link), and writing it would change "
                                           "that file too");

// A companion SQLite writes (a journal, a write-ahead log, the shared
// memory) is the database's alone: a hard link to another file would have
// SQLite write over that file.
bool sharedWithAnotherFile(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_nlink > 1;
}

bool isSharedMemory(const char* path)
{
    const size_t length = std::strlen(path);
    return length > 4 && std::strcmp(path + length - 4, "-shm") == 0;
}

// A name that is absent, or a regular file that is not a link (and, for a
// companion, has no other name).
bool placeIsUsable(const char* name, bool companion)
{
    struct stat info {};
    // A missing or unreadable file is SQLite's own open to report (a
    // journal not written yet is simply absent).
    if (lstat(name, &info) != 0)
        return true;
    if (!S_ISREG(info.st_mode)) {
        refuse(name, kindInWords(info.st_mode));
        return false;
    }
    if (companion && sharedWithAnotherFile(info)) {
        refuse(name, kOtherNames);
        return false;
    }
    return true;
}

// SQLite's own file system opens every file through this call. It never
// blocks (a named pipe would hold the open for ever) and never follows a
// final link; a database or companion must turn out a regular file. The
// folder SQLite syncs after a journal comes and goes, and the devices it
// reads for randomness and fills low descriptors with, open read-only.
int openWithoutBlocking(const char* path, int flags, int mode)
{
    const int fd = ::open(path, flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    if (fd < 0) {
        if (errno == ELOOP)
            refuse(path, kindInWords(S_IFLNK));
        return fd;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    const bool readOnly = (flags & O_ACCMODE) == O_RDONLY && !(flags & O_CREAT);
    const bool systemDevice = S_ISCHR(info.st_mode)
        && (std::strcmp(path, "/dev/null") == 0 || std::strcmp(path, "/dev/urandom") == 0);
    const bool allowed = S_ISREG(info.st_mode) || (!tOpeningFile && readOnly && (S_ISDIR(info.st_mode) || systemDevice));
    if (!allowed) {
        ::close(fd);
        refuse(path, kindInWords(info.st_mode));
        errno = EACCES;
        return -1;
    }
    if ((tOpeningCompanion || isSharedMemory(path)) && sharedWithAnotherFile(info)) {
        ::close(fd);
        refuse(path, kOtherNames);
        errno = EACCES;
        return -1;
    }
    // Reads and writes of a regular file block as they always do.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (tOpeningFile)
        tLastOpened = FileIdentity{info.st_dev, info.st_ino};
    return fd;
}

struct OpeningFile {
    explicit OpeningFile(bool companion = false)
    {
        tOpeningFile = true;
        tOpeningCompanion = companion;
        tLastOpened.reset();
    }
    ~OpeningFile()
    {
        tOpeningFile = false;
        tOpeningCompanion = false;
    }
};

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // SQLite's own temporary files are nameless, or named by it in the
    // temporary folder.
    if (!name)
        return gBase->xOpen(gBase, name, file, flags, outFlags);
    // xOpen must leave the file's methods empty when it fails.
    file->pMethods = nullptr;
    switch (flags & kFileKinds) {
    case SQLITE_OPEN_MAIN_DB: {
        if (!placeIsUsable(name, false))
            return SQLITE_CANTOPEN;
        {
            const std::lock_guard lock(gDatabasesMutex);
            gDatabases.insert(name);
        }
        const OpeningFile opening;
        const int rc = gBase->xOpen(gBase, name, file, flags, outFlags);
        if (rc == SQLITE_OK)
            tOpenedDatabase = tLastOpened;
        return rc;
    }
    case SQLITE_OPEN_MAIN_JOURNAL:
    case SQLITE_OPEN_WAL: {
        if (!isCompanion(name)) {
            refuse(name, QStringLiteral("is not a file of the database"));
            return SQLITE_CANTOPEN;
        }
        if (!placeIsUsable(name, true))
            return SQLITE_CANTOPEN;
        const OpeningFile opening(true);
        return gBase->xOpen(gBase, name, file, flags, outFlags);
    }
    case SQLITE_OPEN_TEMP_DB:
    case SQLITE_OPEN_TEMP_JOURNAL:
    case SQLITE_OPEN_TRANSIENT_DB:
    case SQLITE_OPEN_SUBJOURNAL:
        return gBase->xOpen(gBase, name, file, flags, outFlags);
    case SQLITE_OPEN_SUPER_JOURNAL:
        // Only a journal names a super-journal, and a stranger's journal can
        // name any file; the program never writes one.
        refuse(name, QStringLiteral("is not a file of the database"), true);
        return SQLITE_CANTOPEN;
    default:
        refuse(name, QStringLiteral("is not a file of the database"));
        return SQLITE_CANTOPEN;
    }
}

// The write-ahead log of a database that has none beside it, for a
// connection that only looks: empty, and never written, so no log file is
// made to read the database.
int noLogClose(sqlite3_file*)
{
    return SQLITE_OK;
}

int noLogRead(sqlite3_file*, void* out, int amount, sqlite3_int64)
{
    std::memset(out, 0, size_t(amount));
    return SQLITE_IOERR_SHORT_READ;
}

int noLogWrite(sqlite3_file*, const void*, int, sqlite3_int64)
{
    return SQLITE_READONLY;
}

int noLogTruncate(sqlite3_file*, sqlite3_int64)
{
    return SQLITE_READONLY;
}

int noLogSync(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int noLogSize(sqlite3_file*, sqlite3_int64* size)
{
    *size = 0;
    return SQLITE_OK;
}

int noLogLock(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int noLogCheckReserved(sqlite3_file*, int* reserved)
{
    *reserved = 0;
    return SQLITE_OK;
}

int noLogControl(sqlite3_file*, int, void*)
{
    return SQLITE_NOTFOUND;
}

int noLogSectorSize(sqlite3_file*)
{
    return 4096;
}

int noLogCharacteristics(sqlite3_file*)
{
    return 0;
}

sqlite3_io_methods noLogMethods()
{
    sqlite3_io_methods methods{};
    methods.iVersion = 1;
    methods.xClose = noLogClose;
    methods.xRead = noLogRead;
    methods.xWrite = noLogWrite;
    methods.xTruncate = noLogTruncate;
    methods.xSync = noLogSync;
    methods.xFileSize = noLogSize;
    methods.xLock = noLogLock;
    methods.xUnlock = noLogLock;
    methods.xCheckReservedLock = noLogCheckReserved;
    methods.xFileControl = noLogControl;
    methods.xSectorSize = noLogSectorSize;
    methods.xDeviceCharacteristics = noLogCharacteristics;
    return methods;
}

const sqlite3_io_methods kNoLog = noLogMethods();

// The layer of a connection that only looks: a journal or a log is opened
// read-only and never made (a log that is not there reads as empty), and
// nothing is removed, so the files beside the database stay as they are.
int lookingOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    const int kind = flags & kFileKinds;
    if (!name || (kind != SQLITE_OPEN_MAIN_JOURNAL && kind != SQLITE_OPEN_WAL))
        return layerOpen(vfs, name, file, flags, outFlags);
    file->pMethods = nullptr;
    if (!isCompanion(name)) {
        refuse(name, QStringLiteral("is not a file of the database"));
        return SQLITE_CANTOPEN;
    }
    if (!placeIsUsable(name, true))
        return SQLITE_CANTOPEN;
    struct stat info {};
    if (lstat(name, &info) != 0 && errno == ENOENT) {
        if (kind == SQLITE_OPEN_MAIN_JOURNAL)
            return SQLITE_CANTOPEN;
        file->pMethods = &kNoLog;
        if (outFlags)
            *outFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_WAL;
        return SQLITE_OK;
    }
    const int readOnly =
        (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE))
        | SQLITE_OPEN_READONLY;
    const OpeningFile opening(true);
    return gBase->xOpen(gBase, name, file, readOnly, outFlags);
}

int lookingDelete(sqlite3_vfs*, const char*, int)
{
    return SQLITE_IOERR_DELETE;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncFolder)
{
    if (!isCompanion(name)) {
        refuse(name, QStringLiteral("is not a file of the database"));
        return SQLITE_IOERR_DELETE;
    }
    return gBase->xDelete(gBase, name, syncFolder);
}

// Only a database and its companions exist as far as SQLite is concerned.
int layerAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    if (isDatabase(name) || isCompanion(name))
        return gBase->xAccess(gBase, name, flags, result);
    *result = 0;
    return SQLITE_OK;
}

int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return gBase->xFullPathname(gBase, name, size, out);
}

void* layerDlOpen(sqlite3_vfs*, const char*)
{
    return nullptr; // no extension is ever loaded
}

void layerDlError(sqlite3_vfs*, int size, char* out)
{
    sqlite3_snprintf(size, out, "loading is off");
}

void (*layerDlSym(sqlite3_vfs*, void*, const char*))(void)
{
    return nullptr;
}

void layerDlClose(sqlite3_vfs*, void*) { }

int layerRandomness(sqlite3_vfs*, int size, char* out)
{
    return gBase->xRandomness(gBase, size, out);
}

int layerSleep(sqlite3_vfs*, int microseconds)
{
    return gBase->xSleep(gBase, microseconds);
}

int layerCurrentTime(sqlite3_vfs*, double* now)
{
    return gBase->xCurrentTime(gBase, now);
}

int layerGetLastError(sqlite3_vfs*, int size, char* out)
{
    return gBase->xGetLastError ? gBase->xGetLastError(gBase, size, out) : 0;
}

int layerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return gBase->xCurrentTimeInt64(gBase, now);
}

void installOnce()
{
    sqlite3_initialize();
    gBase = sqlite3_vfs_find(nullptr);
    if (!gBase)
        return;
    gBase->xSetSystemCall(gBase, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openWithoutBlocking));

    gLayer = sqlite3_vfs{};
    gLayer.iVersion = 2;
    gLayer.szOsFile = gBase->szOsFile;
    gLayer.mxPathname = gBase->mxPathname;
    gLayer.zName = kLayerName;
    gLayer.xOpen = layerOpen;
    gLayer.xDelete = layerDelete;
    gLayer.xAccess = layerAccess;
    gLayer.xFullPathname = layerFullPathname;
    gLayer.xDlOpen = layerDlOpen;
    gLayer.xDlError = layerDlError;
    gLayer.xDlSym = layerDlSym;
    gLayer.xDlClose = layerDlClose;
    gLayer.xRandomness = layerRandomness;
    gLayer.xSleep = layerSleep;
    gLayer.xCurrentTime = layerCurrentTime;
    gLayer.xGetLastError = layerGetLastError;
    gLayer.xCurrentTimeInt64 = layerCurrentTimeInt64;
    sqlite3_vfs_register(&gLayer, 1);

    gLookingLayer = gLayer;
    gLookingLayer.zName = kLookingLayerName;
    gLookingLayer.xOpen = lookingOpen;
    gLookingLayer.xDelete = lookingDelete;
    sqlite3_vfs_register(&gLookingLayer, 0);
}

} // namespace

void install()
{
    static std::once_flag once;
    std::call_once(once, installOnce);
}

std::optional<Refusal> takeRefusal()
{
    std::optional<Refusal> refusal = std::move(tRefusal);
    tRefusal.reset();
    return refusal;
}

void clearRefusal()
{
    tRefusal.reset();
}

std::optional<FileIdentity> takeOpenedDatabase()
{
    std::optional<FileIdentity> identity = tOpenedDatabase;
    tOpenedDatabase.reset();
    return identity;
}

const char* lookingLayer()
{
    install();
    return kLookingLayerName;
}

Companions companionsOf(const QString& database)
{
    Companions companions;
    for (const char* suffix : kCompanionSuffixes) {
        const QByteArray name = database.toUtf8() + suffix;
        struct stat info {};
        if (lstat(name.constData(), &info) != 0)
            continue;
        if (!S_ISREG(info.st_mode))
            companions.refusal = Refusal{QString::fromUtf8(name), kindInWords(info.st_mode)};
        else if (sharedWithAnotherFile(info))
            companions.refusal = Refusal{QString::fromUtf8(name), kOtherNames};
        if (companions.refusal)
            return companions;
        companions.log = companions.log || std::strcmp(suffix, "-wal") == 0;
        companions.sharedMemory = companions.sharedMemory || std::strcmp(suffix, "-shm") == 0;
    }
    return companions;
}

bool keepsWriteAheadLog(const QString& database)
{
    // The header's read version: 2 for a database in write-ahead-log mode.
    static constexpr char kMagic[] = "SQLite format 3";
    const int fd = ::open(database.toUtf8().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    char header[20] = {};
    struct stat info {};
    const bool read = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::pread(fd, header, sizeof header, 0) == 20;
    ::close(fd);
    return read && std::memcmp(header, kMagic, sizeof kMagic) == 0 && header[19] == 2;
}

bool writable(const QString& path)
{
    return ::faccessat(AT_FDCWD, path.toUtf8().constData(), W_OK, AT_EACCESS) == 0;
}

Checked checkRegularFile(const QString& path)
{
    struct stat info {};
    if (lstat(path.toUtf8().constData(), &info) != 0)
        return {false, std::nullopt, QStringLiteral("could not be found")};
    if (!S_ISREG(info.st_mode))
        return {true, std::nullopt, kindInWords(info.st_mode)};
    return {true, FileIdentity{info.st_dev, info.st_ino}, QString()};
}

} // namespace db::confined
