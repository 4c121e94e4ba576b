/*
 * Writes, finds and reads the small text files that hold data a user could not save into an exam
 * database. keep stamps the heading and encodes the records once, then tries each folder in turn:
 * keepIn writes the bytes under a hidden temporary name, placeFile gives them the first free
 * numbered name, and the folder is synced. On the reading side, keptFiles lists a folder's files
 * by name prefix, readFile takes the bytes of one regular file, and decode checks the heading and
 * end line while the caller's callback judges each record. A process-wide atomic counter orders
 * the files one process keeps.
 */
#include "foundation/KeptFile.h"

#include "foundation/ExamBank.h"
#include "foundation/WholeFile.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace keptfile {

namespace {

const QByteArray kFirstWords = QByteArrayLiteral("Ziduver kept ");
// Read only for version 1 headings, whose time has no zone marker.
const QString kLocalTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
// Milliseconds; the trailing Z is added and stripped outside this format.
const QString kUtcTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
// 16 random bytes give the 32 hex digits of an id.
constexpr int kIdBytes = 16;
// Numbers run from 001 to 999 for one base name, which fits the three-digit pad placeFile writes.
constexpr int kMostNumbers = 999;

Decoded refused(const QString& why)
{
    return Decoded{std::nullopt, why};
}

// Empty text passes, as it has no bad digit and an even length; callers that need a fixed length
// check the size themselves.
bool isLowerHex(const QByteArray& text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return text.size() % 2 == 0;
}

// Only whole 32-bit words are filled, bytes / 4 of them, so callers pass a multiple of 4 (8 and 16
// here); the hex is twice as long, 16 or 32 digits.
QByteArray randomHex(int bytes)
{
    QByteArray random(bytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), bytes / 4);
    return random.toHex();
}

// Accepts only the millisecond form ending in Z; the Z is dropped before parsing and the result is
// marked UTC, so no local offset is applied.
std::optional<QDateTime> utcTime(const QByteArray& text)
{
    if (!text.endsWith('Z'))
        return std::nullopt;
    QDateTime time = QDateTime::fromString(QString::fromLatin1(text.chopped(1)), kUtcTimeFormat);
    if (!time.isValid())
        return std::nullopt;
    time.setTimeSpec(Qt::UTC);
    return time;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Gives the whole file at `temporary` a name of its own, base + NNN +
// ".txt": a hard link, which never replaces what is there, else (a file
// system without hard links) a rename that replaces nothing. Empty on
// success, else why; the temporary name is gone either way.
QString placeFile(const QString& temporary, const QString& base, const Kind& kind, QString& target)
{
    const QByteArray from = QFile::encodeName(temporary);
    QString why;
    bool placed = false;
    // Stops at the first name placed or the first hard error; a taken number moves on to the next,
    // so at most 999 names are tried.
    for (int n = 1; n <= kMostNumbers && !placed && why.isEmpty(); ++n) {
        target = base + QStringLiteral("%1.txt").arg(n, 3, 10, QLatin1Char('0'));
        const QByteArray to = QFile::encodeName(target);
        if (::link(from.constData(), to.constData()) == 0) {
            placed = true;
            break;
        }
        // The name exists as a file, a link or a dangling link: the next number is tried.
        if (errno == EEXIST)
            continue;
        // These errors mean the file system gives no hard link here; any other error becomes the
        // reason and ends the loop.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK) {
            why = fileErrorInWords(errno);
            break;
        }
        // RENAME_NOREPLACE fails with EEXIST on a taken name rather than replacing it; after a
        // successful rename the unlink below finds nothing left to remove.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            placed = true;
            break;
        }
        if (errno != EEXIST)
            why = fileErrorInWords(errno);
    }
    ::unlink(from.constData());
    // Reached only when all 999 numbers were taken.
    if (!placed && why.isEmpty())
        why = QStringLiteral("too many files of kept %1 are waiting").arg(QString::fromLatin1(kind.name));
    return why;
}

// Makes the new directory entry durable; a folder that cannot be opened is skipped without a word,
// and the fsync result is not looked at.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// One new file in folder; empty on success, else why.
QString keepIn(const QString& folder, const Kind& kind, const Heading& heading, const QByteArray& bytes,
               QString& target)
{
    // Number 0 only yields a name to cut: for a name ending -p4321-000.txt, base keeps everything
    // up to -p4321-, and the temporary is .<name without .txt>-<16 hex digits>.partial in the same
    // folder.
    const QString name = fileName(kind, heading, 0);
    const QString base = QDir(folder).filePath(name.left(name.size() - int(qstrlen("000.txt"))));
    // Hidden, and named unlike a kept file: a login never takes it.
    const QString temporary = QDir(folder).filePath(QStringLiteral(".") + name.left(name.size() - 4) + QLatin1Char('-')
                                                    + QString::fromLatin1(randomHex(8)) + QStringLiteral(".partial"));
    // Set before the write, so a failed write still reports the first name the file would have
    // taken.
    target = base + QStringLiteral("001.txt");
    if (const QString notWritten = writeNewFile(temporary, bytes); !notWritten.isEmpty())
        return notWritten;
    const QString why = placeFile(temporary, base, kind, target);
    // Synced only once a name is placed; on failure placeFile has already removed the temporary.
    if (why.isEmpty())
        syncFolder(folder);
    return why;
}

std::atomic<qint64>& keptCount()
{
    // One counter for every thread of the process; the atomic increment keeps two concurrent keeps
    // from sharing a sequence number.
    static std::atomic<qint64> count{0};
    return count;
}

} // namespace

Heading stamped(Heading heading)
{
    heading.id = randomHex(kIdBytes);
    heading.process = qint64(::getpid());
    // Pre-incremented from 0, so the first file is 1; with the process id this orders files kept
    // in the same millisecond.
    heading.sequence = ++keptCount();
    return heading;
}

// Times compare as milliseconds since the epoch, so a local version 1 time and a UTC version 2
// time of the same instant are equal; version 1 headings carry process and sequence 0 and so sort
// before a stamped file of that instant.
bool keptBefore(const Heading& a, const Heading& b)
{
    const qint64 first = a.keptAt.toMSecsSinceEpoch();
    const qint64 second = b.keptAt.toMSecsSinceEpoch();
    if (first != second)
        return first < second;
    if (a.process != b.process)
        return a.process < b.process;
    return a.sequence < b.sequence;
}

QByteArray encode(const Kind& kind, const Heading& heading, const QList<QByteArray>& records)
{
    // encode writes the id and sequence lines whatever the heading holds; keep hands it a stamped
    // heading.
    QByteArray bytes = kFirstWords + kind.name + ' ' + QByteArray::number(kFormatVersion) + '\n';
    bytes += "id " + heading.id + '\n';
    bytes += "user " + QByteArray::number(heading.userCode) + '\n';
    bytes += "exam " + hexText(heading.examCode) + '\n';
    // Converted to UTC whatever zone keptAt is in; the Z follows outside the format.
    bytes += "kept " + heading.keptAt.toUTC().toString(kUtcTimeFormat).toLatin1() + "Z\n";
    bytes += "sequence " + QByteArray::number(heading.process) + ' ' + QByteArray::number(heading.sequence) + '\n';
    for (const QByteArray& record : records)
        bytes += record + '\n';
    // The count lets decode tell a file cut after a whole record from a complete one.
    bytes += "end " + QByteArray::number(records.size()) + '\n';
    return bytes;
}

Decoded decode(const QByteArray& bytes, const Kind& kind, const std::function<bool(const QByteArray&)>& record)
{
    // The same bound readFile applies, checked here before any splitting.
    if (bytes.size() > kLargestFile)
        return refused(QStringLiteral("it is larger than %1 bytes").arg(kLargestFile));
    if (!bytes.endsWith('\n'))
        return refused(QStringLiteral("it is cut short"));
    // The final newline is dropped before splitting, so "a\nb\n" becomes ["a", "b"] with no empty
    // last element.
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    const QByteArray firstLine = kFirstWords + kind.name + ' ';
    if (lines.isEmpty() || !lines[0].startsWith(firstLine))
        return refused(QStringLiteral("it is not a file of kept %1").arg(QString::fromLatin1(kind.name)));
    // Everything after the kind and its space: "Ziduver kept answers 2" yields "2".
    const QByteArray version = lines[0].mid(firstLine.size());
    if (version != "1" && version != QByteArray::number(kFormatVersion))
        return refused(QStringLiteral("it is of another version (%1) than this program reads (1 or %2)")
                           .arg(QString::fromLatin1(version.left(20)))
                           .arg(kFormatVersion));
    const bool withId = version != "1";
    const auto field = [&](qsizetype index, const QByteArray& key) -> std::optional<QByteArray> {
        if (index >= lines.size() || !lines[index].startsWith(key + ' '))
            return std::nullopt;
        return lines[index].mid(key.size() + 1);
    };
    Heading heading;
    qsizetype index = 1;
    if (withId) {
        const std::optional<QByteArray> id = field(index++, "id");
        if (!id || id->size() != 2 * kIdBytes || !isLowerHex(*id))
            return refused(QStringLiteral("its heading is damaged"));
        heading.id = *id;
    }
    // A missing line and a bad value end in the same damaged-heading refusal.
    const std::optional<QByteArray> user = field(index++, "user");
    const std::optional<int> userCode = user ? strictInt(*user) : std::nullopt;
    const std::optional<QByteArray> exam = field(index++, "exam");
    const std::optional<QString> examCode = exam ? textOfHex(*exam) : std::nullopt;
    const std::optional<QByteArray> at = field(index++, "kept");
    if (!userCode || !examCode || !at)
        return refused(QStringLiteral("its heading is damaged"));
    heading.userCode = *userCode;
    heading.examCode = *examCode;
    if (withId) {
        const std::optional<QDateTime> keptAt = utcTime(*at);
        const std::optional<QByteArray> sequence = field(index++, "sequence");
        const QList<QByteArray> numbers = sequence ? sequence->split(' ') : QList<QByteArray>();
        // Both numbers must be at least 1, matching a real process id and the pre-incremented
        // counter; version 1 leaves them 0.
        const std::optional<qint64> process =
            numbers.size() == 2 ? strictNumber(numbers[0], 1, std::numeric_limits<qint64>::max()) : std::nullopt;
        const std::optional<qint64> count =
            numbers.size() == 2 ? strictNumber(numbers[1], 1, std::numeric_limits<qint64>::max()) : std::nullopt;
        if (!keptAt || !process || !count)
            return refused(QStringLiteral("its heading is damaged"));
        heading.keptAt = *keptAt;
        heading.process = *process;
        heading.sequence = *count;
    } else {
        heading.keptAt = QDateTime::fromString(QString::fromLatin1(*at), kLocalTimeFormat);
        if (!heading.keptAt.isValid())
            return refused(QStringLiteral("its heading is damaged"));
    }
    int records = 0;
    // Every line before the first one starting with "end " goes to the record callback; the
    // refusal names the 1-based line, index + 1.
    for (; index < lines.size() && !lines[index].startsWith("end "); ++index, ++records)
        if (!record(lines[index]))
            return refused(QStringLiteral("its line %1 is damaged").arg(index + 1));
    // Here index is the end line, or lines.size() when none was found, which field turns into
    // nullopt and the message into "cut short".
    const std::optional<QByteArray> end = field(index, "end");
    const std::optional<int> count = end ? strictInt(*end) : std::nullopt;
    if (!count)
        return refused(index < lines.size() ? QStringLiteral("its line %1 is damaged").arg(index + 1)
                                            : QStringLiteral("it is cut short"));
    // An end count that differs from the records seen, such as end 3 after two records, is taken
    // as a cut file.
    if (*count != records)
        return refused(QStringLiteral("it is cut short"));
    // The end line must be the last; a line after it is refused with its own 1-based number, index
    // + 2.
    if (index + 1 != lines.size())
        return refused(QStringLiteral("its line %1 is damaged").arg(index + 2));
    return Decoded{heading, {}};
}

// At most 20 characters, only digits, with one leading minus allowed when a digit follows; "+" and
// spaces are refused, then toLongLong checks overflow and the range.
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

// Narrowed to int only after the range check, so the cast cannot wrap.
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

// Uppercase digits and odd lengths are refused, matching what hexText writes; empty hex gives
// empty text.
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
    // With no writable application data location the result is empty, and only the folder beside
    // the database is used.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        return {};
    // The canonical path resolves links, so two paths to one folder give one name; a folder that
    // does not exist falls back to its absolute path.
    const QFileInfo folder(QFileInfo(systemDbPath).absolutePath());
    const QString canonical = folder.canonicalFilePath();
    const QByteArray name = (canonical.isEmpty() ? folder.absoluteFilePath() : canonical).toUtf8();
    // The first 32 hex digits of the SHA-256, that is 16 bytes, follow "kept-".
    return QDir(data).filePath(
        QStringLiteral("kept-")
        + QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(32)));
}

QStringList keepFolders(const QString& systemDbPath)
{
    // Beside the system database first; the user folder follows only when it can be named.
    QStringList folders{QFileInfo(systemDbPath).absolutePath()};
    const QString user = userKeepFolder(systemDbPath);
    if (!user.isEmpty())
        folders << user;
    return folders;
}

QString filePrefix(const Kind& kind, int userCode, const QString& examCode)
{
    // Hexadecimal: any exam code makes a safe name, and one code is never
    // the start of another's part of the name.
    return QStringLiteral("kept-%1-u%2-e%3-")
        .arg(QString::fromLatin1(kind.name))
        .arg(userCode)
        .arg(QString::fromLatin1(hexText(examCode)));
}

QString fileName(const Kind& kind, const Heading& heading, int number)
{
    // The pid comes from getpid, not the heading, and the time is cut to whole seconds, so one
    // process's files of one user and exam in one second differ only by number.
    return filePrefix(kind, heading.userCode, heading.examCode)
        + heading.keptAt.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))
        + QStringLiteral("-p%1-%2.txt").arg(qint64(::getpid())).arg(number, 3, 10, QLatin1Char('0'));
}

QString keep(const QStringList& folders, const Kind& kind, const Heading& heading, const QList<QByteArray>& records,
             QString* path)
{
    // Stamped and encoded once, so every folder tried gets the same id and bytes.
    const Heading stamp = stamped(heading);
    const QByteArray bytes = encode(kind, stamp, records);
    QStringList problems;
    // Tried in order; the first folder that takes the file ends the search and later folders are
    // not touched.
    for (const QString& folder : folders) {
        // The user's folder is made for him alone: the files hold what he
        // answered and typed.
        if (!QFileInfo(folder).isDir()) {
            // A missing folder gets its parents made, then itself with owner-only rights; a folder
            // that already exists keeps the rights it has.
            const QDir parent = QFileInfo(folder).dir();
            if (!QDir().mkpath(parent.absolutePath()) || !QDir().mkdir(folder)
                || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
                problems << QDir::toNativeSeparators(folder) + QStringLiteral(": the folder cannot be made");
                continue;
            }
        }
        QString target;
        const QString why = keepIn(folder, kind, stamp, bytes, target);
        // Set on every folder tried, so after a failure it holds the last target named.
        if (path)
            *path = target;
        if (why.isEmpty())
            return {};
        problems << QDir::toNativeSeparators(target) + QStringLiteral(": ") + why;
    }
    // Reached only with an empty folder list.
    if (problems.isEmpty())
        return QStringLiteral("there is no folder to keep them in");
    return problems.join(QStringLiteral("; "));
}

QStringList keptFiles(const QString& folder, const Kind& kind, int userCode, const QString& examCode)
{
    QStringList files;
    const QDir dir(folder);
    // QDir::System also lists non-regular entries such as FIFOs and sockets, which readFile then
    // refuses.
    for (const QString& name : dir.entryList({filePrefix(kind, userCode, examCode) + QStringLiteral("*.txt")},
                                             QDir::Files | QDir::System, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QByteArray readFile(const QString& path, QString& problem)
{
    problem.clear();
    // Opened without following a link and without blocking, and checked
    // as opened: a regular file, not too large.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // With O_NOFOLLOW, ELOOP means the last part of the path is a symbolic link.
        problem = errno == ELOOP ? QStringLiteral("it is a link, which is never followed")
                                 : QStringLiteral("it cannot be opened (%1)").arg(errorText(errno));
        return {};
    }
    struct stat status { };
    QByteArray bytes;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = QStringLiteral("it is not a regular file");
    } else if (status.st_size > kLargestFile) {
        problem = QStringLiteral("it is larger than %1 bytes").arg(kLargestFile);
    } else {
        // One byte more than the size, so reading it shows the file grew: a 100-byte file gets a
        // 101-byte buffer, and a 101st byte read refuses it.
        bytes.resize(qsizetype(status.st_size) + 1);
        qsizetype got = 0;
        for (;;) {
            // Reads until end of file, retrying on EINTR; a short read just loops for more.
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                problem = QStringLiteral("it cannot be read (%1)").arg(errorText(errno));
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
    // On any problem no partial bytes are returned.
    return problem.isEmpty() ? bytes : QByteArray();
}

QString refusedFileText(const QString& what, const QString& path, const QString& why)
{
    return what + QStringLiteral(": the file ") + QDir::toNativeSeparators(path) + QStringLiteral(" is refused, as ")
        + why + QStringLiteral(". The file is left as it is; remove it once you no longer need it.");
}

QString notKeptText(const QString& what, const QString& why)
{
    return what + QStringLiteral("\r\nThey could not be kept for your next login either: ") + why
        + QStringLiteral(".\r\nFree some space on the disk, or ask your administrator to make the folder writable, "
                         "then try again.");
}

QString otherExamProblem(db::Connection& exam, const QString& examCode)
{
    if (ExamBank(exam).holdsExam(examCode))
        return {};
    // ExamBank is built again on the caller's connection; a database holding no exam code is
    // reported as "none".
    const QString held = ExamBank(exam).examCode().value_or(QString());
    return QStringLiteral("the exam database ") + QDir::toNativeSeparators(exam.path())
        + QStringLiteral(" now holds another exam (%1) than the one they belong to (%2)")
              .arg(held.isEmpty() ? QStringLiteral("none") : held, examCode.trimmed());
}

} // namespace keptfile
