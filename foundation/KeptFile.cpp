#include "foundation/KeptFile.h"

#include "foundation/ExamBank.h"
#include "foundation/WholeFile.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace keptfile {

namespace {

const QByteArray kFirstWords = QByteArrayLiteral("Ziduver kept ");
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

QString filePrefix(const Kind& kind, int userCode, const QString& examCode)
{
    // Hexadecimal: any exam code makes a safe name, and one code is never
    // the start of another's part of the name.
    return QStringLiteral("kept-%1-u%2-e%3-")
        .arg(QString::fromLatin1(kind.name))
        .arg(userCode)
        .arg(QString::fromLatin1(examCode.toUtf8().toHex()));
}

Decoded refused(const QString& why)
{
    return Decoded{std::nullopt, why};
}

bool isLowerHex(const QByteArray& text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return text.size() % 2 == 0;
}

} // namespace

QByteArray encode(const Kind& kind, const Heading& heading, const QList<QByteArray>& records)
{
    QByteArray bytes = kFirstWords + kind.name + ' ' + QByteArray::number(kind.version) + '\n';
    bytes += "user " + QByteArray::number(heading.userCode) + '\n';
    bytes += "exam " + hexText(heading.examCode) + '\n';
    bytes += "kept " + heading.keptAt.toString(kTimeFormat).toLatin1() + '\n';
    for (const QByteArray& record : records)
        bytes += record + '\n';
    bytes += "end " + QByteArray::number(records.size()) + '\n';
    return bytes;
}

Decoded decode(const QByteArray& bytes, const Kind& kind, const std::function<bool(const QByteArray&)>& record)
{
    if (bytes.size() > kLargestFile)
        return refused(QStringLiteral("it is larger than %1 bytes").arg(kLargestFile));
    if (!bytes.endsWith('\n'))
        return refused(QStringLiteral("it is cut short"));
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    const QByteArray firstLine = kFirstWords + kind.name + ' ';
    if (lines.isEmpty() || !lines[0].startsWith(firstLine))
        return refused(QStringLiteral("it is not a file of kept %1").arg(QString::fromLatin1(kind.name)));
    if (lines[0] != firstLine + QByteArray::number(kind.version))
        return refused(QStringLiteral("it is of another version (%1) than this program reads (%2)")
                           .arg(QString::fromLatin1(lines[0].mid(firstLine.size()).left(20)))
                           .arg(kind.version));
    const auto field = [&](qsizetype index, const QByteArray& key) -> std::optional<QByteArray> {
        if (index >= lines.size() || !lines[index].startsWith(key + ' '))
            return std::nullopt;
        return lines[index].mid(key.size() + 1);
    };
    Heading heading;
    const std::optional<QByteArray> user = field(1, "user");
    const std::optional<int> userCode = user ? strictInt(*user) : std::nullopt;
    const std::optional<QByteArray> exam = field(2, "exam");
    const std::optional<QString> examCode = exam ? textOfHex(*exam) : std::nullopt;
    const std::optional<QByteArray> at = field(3, "kept");
    if (!userCode || !examCode || !at)
        return refused(QStringLiteral("its heading is damaged"));
    heading.userCode = *userCode;
    heading.examCode = *examCode;
    heading.keptAt = QDateTime::fromString(QString::fromLatin1(*at), kTimeFormat);
    if (!heading.keptAt.isValid())
        return refused(QStringLiteral("its heading is damaged"));
    qsizetype index = 4;
    int records = 0;
    for (; index < lines.size() && !lines[index].startsWith("end "); ++index, ++records)
        if (!record(lines[index]))
            return refused(QStringLiteral("its line %1 is damaged").arg(index + 1));
    const std::optional<QByteArray> end = field(index, "end");
    const std::optional<int> count = end ? strictInt(*end) : std::nullopt;
    if (!count)
        return refused(index < lines.size() ? QStringLiteral("its line %1 is damaged").arg(index + 1)
                                            : QStringLiteral("it is cut short"));
    if (*count != records)
        return refused(QStringLiteral("it is cut short"));
    if (index + 1 != lines.size())
        return refused(QStringLiteral("its line %1 is damaged").arg(index + 2));
    return Decoded{heading, {}};
}

std::optional<qint64> strictNumber(const QByteArray& text, qint64 least, qint64 most)
{
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i] >= '0' && text[i] <= '9') && !(i == 0 && text[i] == '-' && text.size() > 1))
            return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < least || value > most)
        return std::nullopt;
    return value;
}

std::optional<int> strictInt(const QByteArray& text)
{
    const std::optional<qint64> value =
        strictNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

QByteArray hexText(const QString& text)
{
    return text.toUtf8().toHex();
}

std::optional<QString> textOfHex(const QByteArray& hex)
{
    if (!isLowerHex(hex))
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(hex);
    const QString text = QString::fromUtf8(bytes);
    // Bytes that are not UTF-8 would not come back as they were written.
    if (text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}

QString userKeepFolder(const QString& systemDbPath)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        return {};
    const QFileInfo folder(QFileInfo(systemDbPath).absolutePath());
    const QString canonical = folder.canonicalFilePath();
    const QByteArray name = (canonical.isEmpty() ? folder.absoluteFilePath() : canonical).toUtf8();
    return QDir(data).filePath(
        QStringLiteral("kept-")
        + QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(32)));
}

QStringList keepFolders(const QString& systemDbPath)
{
    QStringList folders{QFileInfo(systemDbPath).absolutePath()};
    const QString user = userKeepFolder(systemDbPath);
    if (!user.isEmpty())
        folders << user;
    return folders;
}

QString keep(const QStringList& folders, const Kind& kind, const Heading& heading, const QByteArray& bytes,
             QString* path)
{
    const QString stamp = heading.keptAt.toString(QStringLiteral("yyyyMMddHHmmss"));
    QStringList problems;
    for (const QString& folder : folders) {
        // The user's folder is made for him alone: the files hold what he
        // answered and typed.
        if (!QFileInfo(folder).isDir()) {
            const QDir parent = QFileInfo(folder).dir();
            if (!QDir().mkpath(parent.absolutePath()) || !QDir().mkdir(folder)
                || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
                problems << QDir::toNativeSeparators(folder) + QStringLiteral(": the folder cannot be made");
                continue;
            }
        }
        const QString prefix = QDir(folder).filePath(filePrefix(kind, heading.userCode, heading.examCode));
        QString target;
        for (int n = 1; n < 1000 && (target.isEmpty() || QFileInfo::exists(target)); ++n)
            target = prefix + stamp + QStringLiteral("-%1.txt").arg(n, 3, 10, QLatin1Char('0'));
        if (path)
            *path = target;
        const QString why = QFileInfo::exists(target)
            ? QStringLiteral("too many files of kept %1 are waiting").arg(QString::fromLatin1(kind.name))
            : writeWholeFile(target, bytes);
        if (why.isEmpty())
            return {};
        problems << QDir::toNativeSeparators(target) + QStringLiteral(": ") + why;
    }
    if (problems.isEmpty())
        return QStringLiteral("there is no folder to keep them in");
    return problems.join(QStringLiteral("; "));
}

QStringList keptFiles(const QString& folder, const Kind& kind, int userCode, const QString& examCode)
{
    QStringList files;
    const QDir dir(folder);
    // The names sort as they were kept: the stamp, then the number.
    for (const QString& name : dir.entryList({filePrefix(kind, userCode, examCode) + QStringLiteral("*.txt")},
                                             QDir::Files | QDir::System, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QByteArray readFile(const QString& path, QString& problem)
{
    problem.clear();
    // Opened without blocking and checked as opened: a regular file, not
    // too large.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = QStringLiteral("it cannot be opened (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    struct stat status { };
    QByteArray bytes;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = QStringLiteral("it is not a regular file");
    } else if (status.st_size > kLargestFile) {
        problem = QStringLiteral("it is larger than %1 bytes").arg(kLargestFile);
    } else {
        bytes.resize(qsizetype(status.st_size) + 1);
        qsizetype got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                problem = QStringLiteral("it cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
                break;
            }
            if (n == 0)
                break;
            got += n;
            // Grown since the size was read: refused rather than read on.
            if (got == bytes.size()) {
                problem = QStringLiteral("it changed while it was read");
                break;
            }
        }
        bytes.resize(got);
    }
    ::close(fd);
    return problem.isEmpty() ? bytes : QByteArray();
}

QString refusedFileText(const QString& what, const QString& path, const QString& why)
{
    return what + QStringLiteral(": the file ") + QDir::toNativeSeparators(path) + QStringLiteral(" is refused, as ")
        + why + QStringLiteral(". The file is left as it is; remove it once you no longer need it.");
}

QString otherExamProblem(db::Connection& exam, const QString& examCode)
{
    const QString held = ExamBank(exam).examCode().value_or(QString());
    if (sameExamCode(held, examCode))
        return {};
    return QStringLiteral("the exam database ") + QDir::toNativeSeparators(exam.path())
        + QStringLiteral(" now holds another exam (%1) than the one they belong to (%2)")
              .arg(held.isEmpty() ? QStringLiteral("none") : held, examCode.trimmed());
}

void replayAtLogin(const QStringList& folders, const Kind& kind, int userCode, const QString& examCode,
                   const QString& examConnStr,
                   const std::function<void(db::Connection& exam, const QString& folder)>& replayFolder,
                   const std::function<void(const std::exception& error)>& cannotOpen)
{
    if (std::none_of(folders.begin(), folders.end(), [&](const QString& folder) {
            return !keptFiles(folder, kind, userCode, examCode).isEmpty();
        }))
        return;
    try {
        db::Connection exam = db::Connection::open(examConnStr);
        for (const QString& folder : folders)
            replayFolder(exam, folder);
    } catch (const std::exception& error) {
        cannotOpen(error);
    }
}

} // namespace keptfile
