#include "foundation/DebugLog.h"

#include "foundation/ProgramFolder.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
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

QString logQuoted(const QString& text, qsizetype most)
{
    qsizetype shown = std::min(text.size(), std::max<qsizetype>(most, 0));
    if (shown > 0 && shown < text.size() && text[shown - 1].isHighSurrogate())
        --shown;
    QString quoted = QStringLiteral("\"");
    for (qsizetype i = 0; i < shown; ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '\r':
            quoted += QLatin1String("\\r");
            continue;
        case '\n':
            quoted += QLatin1String("\\n");
            continue;
        case '\t':
            quoted += QLatin1String("\\t");
            continue;
        case '"':
        case '\\':
            quoted += QLatin1Char('\\');
            quoted += c;
            continue;
        default:
            break;
        }
        if (c.isHighSurrogate() && i + 1 < shown && text[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
            if (QChar::category(code) == QChar::Other_Format)
                quoted += QStringLiteral("\\U%1").arg(quint32(code), 8, 16, QLatin1Char('0'));
            else
                quoted += QStringView(text).mid(i, 2);
            ++i;
            continue;
        }
        // A lone surrogate would not survive the log's UTF-8.
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_Surrogate
            || category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    quoted += QLatin1Char('"');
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
