#include "foundation/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// errno after a failed write or commit; the device's own text otherwise.
QString whyInWords(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EFBIG:
        return QStringLiteral("the file is larger than this system allows");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("the folder cannot be written");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("the folder does not exist");
    default:
        return QStringLiteral("the disk reported an error");
    }
}

// A new file beside the target's name, hidden: the name a write goes through
// before it takes the target's.
QByteArray temporaryName(const QString& target)
{
    const QFileInfo info(target);
    const QString prefix = info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.'));
    return QFile::encodeName(prefix + QString::number(QRandomGenerator::system()->generate64(), 36)
                             + QStringLiteral(".tmp"));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Makes the file at name, which this call alone creates (an existing name, a
// link among them, is never opened), and puts bytes in it, synced: on disk
// before it takes any other name, so a crash never leaves a cut file there.
// 0 on success, else errno, with nothing left at name.
int writeNew(const QByteArray& name, const QByteArray& bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0)
        return errno;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.constData());
        return error;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(name.constData());
        return error;
    }
    return 0;
}

} // namespace

QString writeNewFile(const QString& path, const QByteArray& bytes)
{
    const int error = writeNew(QFile::encodeName(path), bytes);
    return error == 0 ? QString() : whyInWords(error);
}

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // A file named without its folder (a folder that could not be made)
    // would land wherever the program was started.
    if (QDir::isRelativePath(path))
        return whyInWords(ENOENT);
    QByteArray temporary;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temporary = temporaryName(path);
        error = writeNew(temporary, bytes);
    }
    if (error != 0)
        return whyInWords(error);
    // rename() replaces the name itself: a link left there is replaced, never
    // followed.
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        error = errno;
        ::unlink(temporary.constData());
        return whyInWords(error);
    }
    return {};
}

QString fileWriteProblemText(const QString& what, const QString& path, const QString& why)
{
    QString advice = QStringLiteral("Try again; if it fails again, ask your administrator.");
    if (why == QLatin1String("the disk is full"))
        advice = QStringLiteral("Free some space on the disk, then try again.");
    else if (why == QLatin1String("the folder cannot be written"))
        advice = QStringLiteral("Ask your administrator to make the folder writable, then try again.");
    return what + QStringLiteral("\r\nThe file ") + path + QStringLiteral(" could not be written: ") + why
        + QStringLiteral(".\r\n") + advice;
}

QString fileErrorInWords(int error)
{
    return whyInWords(error);
}
