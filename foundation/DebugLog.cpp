#include "foundation/DebugLog.h"

#include "foundation/ProgramFolder.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A logged text may come from an exam or a folder's name: every character
// that could end the line, steer a terminal that shows it or turn the line's
// text around (a control, format or line-separator character) is written as
// a visible escape, so one call is one line. Quoted: quote marks and
// backslashes are escaped too, so the text's end is plain to see.
QString escaped(QStringView text, bool quoted)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '\r':
            line += QLatin1String("\\r");
            continue;
        case '\n':
            line += QLatin1String("\\n");
            continue;
        case '\t':
            line += QLatin1String("\\t");
            continue;
        case '"':
        case '\\':
            if (quoted)
                line += QLatin1Char('\\');
            line += c;
            continue;
        default:
            break;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
            if (QChar::category(code) == QChar::Other_Format)
                line += QStringLiteral("\\U%1").arg(quint32(code), 8, 16, QLatin1Char('0'));
            else
                line += text.mid(i, 2);
            ++i;
            continue;
        }
        // A lone surrogate would not survive the log's UTF-8.
        const QChar::Category category = c.category();
        if (c.unicode() < 0x80 && category == QChar::Other_Control)
            line += QStringLiteral("\\x%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0'));
        else if (category == QChar::Other_Control || category == QChar::Other_Format
                 || category == QChar::Other_Surrogate || category == QChar::Separator_Line
                 || category == QChar::Separator_Paragraph)
            line += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}

QString oneLine(const QString& text)
{
    return escaped(text, false);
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

QString logQuoted(const QString& text, qsizetype most)
{
    qsizetype shown = std::min(text.size(), std::max<qsizetype>(most, 0));
    if (shown > 0 && shown < text.size() && text[shown - 1].isHighSurrogate())
        --shown;
    QString quoted = QLatin1Char('"') + escaped(QStringView(text).left(shown), true) + QLatin1Char('"');
    if (shown < text.size())
        quoted += QStringLiteral(" (cut; %1 characters in all)").arg(text.size());
    return quoted;
}

QString logDate()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString logDateTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}
