#include "foundation/DebugLog.h"

#include "foundation/ProgramFolder.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A logged text may come from an exam or a folder's name: every character
// that could end the line, or steer a terminal that shows it, is written as
// a visible escape, so one call is one line.
QString oneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\r')
            line += QLatin1String("\\r");
        else if (u == '\n')
            line += QLatin1String("\\n");
        else if (u == '\t')
            line += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f)
            line += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else if ((u >= 0x80 && u <= 0x9f) || u == 0x2028 || u == 0x2029)
            line += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}

void writeStandardError(const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// False when the line could not be appended whole. The log lies in a folder
// other users may write: a link put in its name is not followed, and a file
// that is not a regular file of one name (a FIFO, a hard link to another
// file) takes no line.
bool appendToLog(const QString& line)
{
    const QByteArray path = QFile::encodeName(programFile(QStringLiteral("debug.log")));
    const int fd =
        ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return false;
    struct stat info {};
    bool written = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
    if (written) {
        const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
        ssize_t n;
        do
            n = ::write(fd, bytes.constData(), size_t(bytes.size()));
        while (n < 0 && errno == EINTR);
        written = n == bytes.size();
    }
    ::close(fd);
    return written;
}

} // namespace

void WriteLog(const QString& text)
{
    const QString line = oneLine(text);
    if (!appendToLog(line))
        writeStandardError(line);
}

void WriteLogAndStandardError(const QString& text)
{
    const QString line = oneLine(text);
    appendToLog(line);
    writeStandardError(line);
}

QString logDate()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString logDateTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}
