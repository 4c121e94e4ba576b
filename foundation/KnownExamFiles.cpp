#include "foundation/KnownExamFiles.h"

#include "foundation/WholeFile.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace known_exam_files {

namespace {

// Raised whenever what a record means changes (a check added to the save
// check, another layout of the reads): records of other versions are
// ignored.
constexpr quint32 kMagic = 0x5a4b4546;
constexpr quint32 kVersion = 1;
constexpr int kHashBytes = 32;
constexpr qint64 kLargestHead = 4096;
// Records of more files than this: the least recently written go.
constexpr int kMostRecords = 64;

QString& storeFolder()
{
    static QString folder;
    return folder;
}

// What the store says of one file.
struct Head {
    FileStamp stamp;
    bool sound = false;
    qint64 readsSize = 0; // 0: no reads kept
    QByteArray readsHash;
};

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The record's name: the file it is of, by device and inode.
QString recordName(const FileStamp& stamp, const char* suffix)
{
    return QStringLiteral("%1-%2.%3")
        .arg(quint64(stamp.device), 0, 16)
        .arg(quint64(stamp.inode), 0, 16)
        .arg(QLatin1String(suffix));
}

QString recordPath(const FileStamp& stamp, const char* suffix)
{
    return QDir(storeFolder()).filePath(recordName(stamp, suffix));
}

// Owned by the user running the program and writable by nobody else: what
// another user could have written or replaced is never trusted.
bool ownedAlone(const struct stat& info)
{
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The store's folder, opened without following a link, when it is the
// user's alone; -1 otherwise.
int openTrustedFolder()
{
    const int folder
        = ::open(QFile::encodeName(storeFolder()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return -1;
    struct stat info {};
    if (::fstat(folder, &info) != 0 || !ownedAlone(info)) {
        ::close(folder);
        return -1;
    }
    return folder;
}

// The bytes of a record the user alone could have written: a regular file,
// not a link, in the store's own folder (checked on the folder and file
// opened, so nothing can be swapped in between), no larger than `largest`.
// nullopt for anything else, as for a missing record.
std::optional<QByteArray> trustedRecord(const QString& name, qint64 largest)
{
    const int folder = openTrustedFolder();
    if (folder < 0)
        return std::nullopt;
    const int fd = ::openat(folder, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::close(folder);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ownedAlone(info) && info.st_size <= largest) {
        QFile file;
        if (file.open(fd, QIODevice::ReadOnly))
            bytes = file.read(largest + 1);
    }
    ::close(fd);
    return bytes;
}

QByteArray encoded(const Head& head)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << kMagic << kVersion << quint64(head.stamp.device) << quint64(head.stamp.inode)
            << qint64(head.stamp.size) << qint64(head.stamp.modified.tv_sec) << qint64(head.stamp.modified.tv_nsec)
            << qint64(head.stamp.changed.tv_sec) << qint64(head.stamp.changed.tv_nsec) << head.sound
            << head.readsSize << head.readsHash;
    }
    return payload + hashOf(payload);
}

std::optional<Head> decoded(const QByteArray& bytes)
{
    if (bytes.size() <= kHashBytes || bytes.size() > kLargestHead)
        return std::nullopt;
    const QByteArray payload = bytes.first(bytes.size() - kHashBytes);
    if (hashOf(payload) != bytes.last(kHashBytes))
        return std::nullopt;
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint32 version = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 times[4] = {};
    Head head;
    in >> magic >> version >> device >> inode >> size >> times[0] >> times[1] >> times[2] >> times[3] >> head.sound
        >> head.readsSize >> head.readsHash;
    if (in.status() != QDataStream::Ok || !in.atEnd() || magic != kMagic || version != kVersion || head.readsSize < 0
        || (head.readsSize > 0 && head.readsHash.size() != kHashBytes))
        return std::nullopt;
    head.stamp.device = dev_t(device);
    head.stamp.inode = ino_t(inode);
    head.stamp.size = off_t(size);
    head.stamp.modified = timespec{time_t(times[0]), long(times[1])};
    head.stamp.changed = timespec{time_t(times[2]), long(times[3])};
    return head;
}

// The record of the file the stamp names, at whatever stamp it was written;
// nullopt when there is none or it cannot be trusted.
std::optional<Head> storedHead(const FileStamp& stamp)
{
    if (storeFolder().isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> bytes = trustedRecord(recordName(stamp, "head"), kLargestHead);
    if (!bytes)
        return std::nullopt;
    return decoded(*bytes);
}

std::optional<Head> headAt(const FileStamp& stamp)
{
    std::optional<Head> head = storedHead(stamp);
    if (!head || !(head->stamp == stamp))
        return std::nullopt;
    return head;
}

// The store's own folder, made readable by its user alone; false when it is
// a link or another user's, where nothing is written (nothing there is
// trusted either).
bool makeFolder()
{
    const QString& folder = storeFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const int opened = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0)
        return false;
    struct stat info {};
    const bool owned = ::fstat(opened, &info) == 0 && info.st_uid == ::geteuid() && ::fchmod(opened, S_IRWXU) == 0;
    ::close(opened);
    return owned;
}

// The least recently written records go, beyond the bound.
void trim()
{
    const QDir dir(storeFolder());
    const QFileInfoList heads = dir.entryInfoList({QStringLiteral("*.head")}, QDir::Files, QDir::Time);
    for (qsizetype i = kMostRecords; i < heads.size(); ++i) {
        QFile::remove(heads[i].filePath());
        QFile::remove(dir.filePath(heads[i].completeBaseName() + QStringLiteral(".reads")));
    }
}

void write(const Head& head)
{
    if (!makeFolder())
        return;
    writeWholeFile(recordPath(head.stamp, "head"), encoded(head));
    trim();
}

// The record of the file at this stamp, keeping what was known of it at
// this very stamp.
Head headToUpdate(const FileStamp& stamp)
{
    if (std::optional<Head> head = headAt(stamp))
        return *head;
    return Head{stamp, false, 0, {}};
}

} // namespace

void keepIn(const QString& folder)
{
    storeFolder() = folder;
}

QString folder()
{
    return storeFolder();
}

QString userStoreFolder()
{
    const QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ziduver"),
                          QStringLiteral("Ziduver"));
    return QDir(QFileInfo(store.fileName()).absolutePath()).filePath(QStringLiteral("KnownExamFiles"));
}

bool foundSound(const FileStamp& stamp)
{
    const std::optional<Head> head = headAt(stamp);
    return head && head->sound;
}

void rememberSound(const FileStamp& stamp)
{
    if (storeFolder().isEmpty())
        return;
    Head head = headToUpdate(stamp);
    if (head.sound)
        return;
    head.sound = true;
    write(head);
}

std::optional<QByteArray> readsAt(const FileStamp& stamp)
{
    const std::optional<Head> head = headAt(stamp);
    if (!head || head->readsSize == 0)
        return std::nullopt;
    const std::optional<QByteArray> bytes = trustedRecord(recordName(stamp, "reads"), head->readsSize);
    if (!bytes || bytes->size() != head->readsSize || hashOf(*bytes) != head->readsHash)
        return std::nullopt;
    return bytes;
}

void rememberReads(const FileStamp& stamp, const QByteArray& reads)
{
    if (storeFolder().isEmpty() || reads.isEmpty() || !makeFolder())
        return;
    // The reads first: a record never names reads that are not there.
    if (!writeWholeFile(recordPath(stamp, "reads"), reads).isEmpty())
        return;
    Head head = headToUpdate(stamp);
    head.readsSize = reads.size();
    head.readsHash = hashOf(reads);
    write(head);
}

void carry(const FileStamp& before, const FileStamp& after)
{
    if (!before.sameFile(after))
        return;
    std::optional<Head> head = headAt(before);
    if (!head)
        return;
    head->stamp = after;
    write(*head);
}

} // namespace known_exam_files
