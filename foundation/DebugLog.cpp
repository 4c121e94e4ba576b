#include "foundation/DebugLog.h"

#include "foundation/ProgramFolder.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>

namespace {

void writeStandardError(const QString& text)
{
    const QByteArray line = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

// False when the line could not be appended whole.
bool appendToLog(const QString& text)
{
    QFile log(programFile(QStringLiteral("debug.log")));
    // Unbuffered: a full disk shows as the write's failure, not the close's.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray line = (text + QStringLiteral("\r\n")).toUtf8();
    return log.write(line) == line.size();
}

} // namespace

void WriteLog(const QString& text)
{
    if (!appendToLog(text))
        writeStandardError(text);
}

void WriteLogAndStandardError(const QString& text)
{
    appendToLog(text);
    writeStandardError(text);
}

QString logDate()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString logDateTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}
