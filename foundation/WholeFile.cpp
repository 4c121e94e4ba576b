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

// A new file beside the target, made by this call alone: an existing name,
// a link (dangling or not) among them, is never opened. -1 with errno set
// when none could be made.
int createTemporary(const QString& target, QByteArray& name)
{
    const QFileInfo info(target);
    const QString prefix = info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.'));
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QFile::encodeName(prefix + QString::number(QRandomGenerator::system()->generate64(), 36)
                                 + QStringLiteral(".tmp"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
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

} // namespace

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // A file named without its folder (a folder that could not be made)
    // would land wherever the program was started.
    if (QDir::isRelativePath(path))
        return whyInWords(ENOENT);
    QByteArray temporary;
    errno = 0;
    const int fd = createTemporary(path, temporary);
    if (fd < 0)
        return whyInWords(errno);
    // On disk before it takes the name: a crash leaves the old file or the
    // new one, never a cut one.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return whyInWords(error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return whyInWords(error);
    }
    // rename() replaces the name itself: a link left there is replaced, never
    // followed.
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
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
