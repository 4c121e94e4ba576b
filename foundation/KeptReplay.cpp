/*
 * Writes kept files back into an exam database at login. replayAtLogin opens the database only
 * when files wait; replayFiles first checks the exam code, then claims each waiting file by
 * renaming it to a name that carries this process id and a random suffix, reads and checks it,
 * sorts the sound ones by when they were kept and passes each to the caller's apply callback. A
 * file that is written or otherwise settled is deleted; a file left or refused is renamed back to
 * its kept name for a later login. A claim is taken over when it is this process's own, its
 * process is gone, or it is older than kClaimStaleSeconds.
 */
#include "foundation/KeptReplay.h"

#include "foundation/WholeFile.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace keptfile {

namespace {

// Added after the .txt of a kept name, so the kept name stays whole inside the claimed one.
const QString kClaimed = QStringLiteral(".txt.claimed-");

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Renames without replacing anything at `to`; a file system without that
// rename gets a hard link and the old name removed.
bool moveNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS means the flag or call is not supported; any other error, EEXIST and ENOENT
    // included, is left in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link fails on a name that exists, so this path replaces nothing either; the unlink result is
    // not checked.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

bool isLink(const QString& path)
{
    // lstat, so the link itself is looked at, not what it points to.
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The name a file was kept under, from a name in the folder: the name
// itself while it waits, the part before the claim while a login that may
// have stopped holds it; "" for any other name.
QString keptNameOf(const QString& name)
{
    if (name.endsWith(QLatin1String(".txt")))
        return name;
    const qsizetype mark = name.indexOf(kClaimed);
    // Example: a name ending 001.txt.claimed-1234-9f has its mark at .txt.claimed-, and left(mark
    // + 4) gives the name ending 001.txt; a name with no mark gives empty.
    return mark > 0 ? name.left(mark + 4) : QString();
}

// A claim may be taken over when it is this process's own (a replay of it
// that left the file), when its process is gone, or when it is old.
bool claimIsFree(const QString& name, const QString& path)
{
    // The process id is the text between .claimed- and the next dash; one that is missing or not a
    // number goes straight to the age test.
    const QString rest = name.mid(name.indexOf(kClaimed) + kClaimed.size());
    const std::optional<qint64> process =
        strictNumber(rest.section(QLatin1Char('-'), 0, 0).toLatin1(), 1, std::numeric_limits<pid_t>::max());
    if (process && *process == qint64(::getpid()))
        return true;
    // kill with signal 0 only probes: ESRCH means no such process, while EPERM means one exists
    // under another user, so the claim stays held unless old.
    if (process && ::kill(pid_t(*process), 0) != 0 && errno == ESRCH)
        return true;
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    // Age comes from the entry's status change time; an entry that cannot be examined counts as
    // held.
    return std::time(nullptr) - status.st_ctime > kClaimStaleSeconds;
}

QStringList namesIn(const QString& folder, const Kind& kind, int userCode, const QString& examCode)
{
    QStringList names;
    // Every entry kind is listed, links included; only names ending .txt or carrying a claim are
    // kept.
    for (const QString& name :
         QDir(folder).entryList({filePrefix(kind, userCode, examCode) + QLatin1Char('*')},
                                QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (!keptNameOf(name).isEmpty())
            names << name;
    return names;
}

QString notRemovedText(const Kind& kind, const ReplayWords& words, const ReplayFile& file, const QString& why)
{
    const QString what = QString::fromLatin1(kind.name);
    // The closing advice turns on the id: a file without one is said to be done again if left, a
    // file with one is said not to be.
    return QStringLiteral("The kept %1 are %2, but the file %3 could not be removed (%4). ")
               .arg(what, words.done, shown(file.path), why)
        + (file.heading.id.isEmpty()
               ? QStringLiteral("Remove it, or they are %1 again at your next login to this exam.").arg(words.done)
               : QStringLiteral("They are not %1 again; remove it once you no longer need it.").arg(words.done));
}

// Links named like kept files, in one text however many were put there.
QString linksText(const Kind& kind, const QStringList& links)
{
    // At most three paths are named: for five links the text names three and adds "and 2 more".
    constexpr int kNamed = 3;
    QStringList named;
    for (const QString& link : links.mid(0, kNamed))
        named << shown(link);
    return QStringLiteral("%1 file(s) named like kept %2 of yours are links, which the program never makes nor "
                          "follows; they are left as they are: %3%4. Ask your administrator who put them there.")
        .arg(links.size())
        .arg(QString::fromLatin1(kind.name), named.join(QStringLiteral(", ")),
             links.size() > kNamed ? QStringLiteral(" and %1 more").arg(links.size() - kNamed) : QString());
}

} // namespace

// Lists waiting and claimed names, folder by folder, without claiming anything.
QStringList pendingFiles(const QStringList& folders, const Kind& kind, int userCode, const QString& examCode)
{
    QStringList files;
    for (const QString& folder : folders)
        for (const QString& name : namesIn(folder, kind, userCode, examCode))
            files << QDir(folder).filePath(name);
    return files;
}

std::vector<Claim> claimFiles(const QString& folder, const Kind& kind, int userCode, const QString& examCode,
                              QStringList* links)
{
    std::vector<Claim> claims;
    const QDir dir(folder);
    for (const QString& name : namesIn(folder, kind, userCode, examCode)) {
        const QString path = dir.filePath(name);
        // Links are collected in links when given, and are never claimed or read.
        if (isLink(path)) {
            if (links)
                *links << path;
            continue;
        }
        // A waiting .txt name is always claimed; a claimed name only when claimIsFree allows it.
        if (!name.endsWith(QLatin1String(".txt")) && !claimIsFree(name, path))
            continue;
        const QString keptPath = dir.filePath(keptNameOf(name));
        // A name ending -001.txt becomes one ending -001.txt.claimed-4321-<random hex>; the random
        // part keeps two claims by one process apart.
        const QString claimed = keptPath + kClaimed.mid(4) + QString::number(qint64(::getpid())) + QLatin1Char('-')
            + QString::number(QRandomGenerator::system()->generate64(), 16);
        // A link put here meanwhile is moved itself, never what it names,
        // and the read that follows refuses it.
        if (moveNoReplace(path, claimed)) {
            claims.push_back({claimed, keptPath});
            continue;
        }
        // Another login took it first.
        if (errno == ENOENT)
            continue;
        // A folder this user cannot rename in: read where it is; its id
        // keeps it from being written twice.
        claims.push_back({path, keptPath});
    }
    return claims;
}

QString releaseClaim(const Claim& claim)
{
    // A file read in place has path equal to keptPath, so there is nothing to move back.
    if (claim.path == claim.keptPath)
        return claim.path;
    // When the move back fails the claimed path is returned, and a later login can take that claim
    // over once it is free.
    return moveNoReplace(claim.path, claim.keptPath) ? claim.keptPath : claim.path;
}

QString removeClaimed(const Claim& claim)
{
    // A file already gone counts as removed.
    if (::unlink(QFile::encodeName(claim.path).constData()) == 0 || errno == ENOENT)
        return {};
    return fileErrorInWords(errno);
}

// Starts with CRLF, to follow the message it closes.
QString stayKeptText(const ReplayWords& words, const QString& path)
{
    return QStringLiteral("\r\nThey stay kept in ") + shown(path) + QStringLiteral(" and are ") + words.done
        + QStringLiteral(" at your next login to this exam.");
}

ReplayReport replayFiles(db::Connection& exam, const QStringList& folders, const Kind& kind, int userCode,
                         const QString& examCode, const ReplayWords& words,
                         const std::function<QString(const QByteArray& bytes, Heading& heading)>& readHeading,
                         const std::function<Application(const ReplayFile& file)>& apply)
{
    ReplayReport report;
    const QStringList pending = pendingFiles(folders, kind, userCode, examCode);
    if (pending.isEmpty())
        return report;
    // Kept data goes only into the exam it belongs to.
    const QString otherExam = otherExamProblem(exam, examCode);
    if (!otherExam.isEmpty()) {
        // For another exam nothing is claimed: each file is reported under its own path and stays
        // where it is.
        QStringList links;
        for (const QString& path : pending) {
            if (isLink(path))
                links << path;
            else
                report.problems << words.what + QStringLiteral(" yet: ") + otherExam + QLatin1Char('.')
                        + stayKeptText(words, path);
        }
        if (!links.isEmpty())
            report.problems << linksText(kind, links);
        return report;
    }
    std::vector<ReplayFile> files;
    QStringList links;
    for (const QString& folder : folders) {
        for (const Claim& claim : claimFiles(folder, kind, userCode, examCode, &links)) {
            QString problem;
            // readFile's problem comes first; readHeading runs only on bytes read, and then the
            // heading must match the user and exam in the file name.
            ReplayFile file{claim.path, claim.keptPath, {}, readFile(claim.path, problem)};
            if (problem.isEmpty())
                problem = readHeading(file.bytes, file.heading);
            if (problem.isEmpty() && (file.heading.userCode != userCode || file.heading.examCode != examCode))
                problem = QStringLiteral("it holds the %1 of another user or exam than its name says")
                              .arg(QString::fromLatin1(kind.name));
            if (problem.isEmpty()) {
                files.push_back(std::move(file));
                continue;
            }
            // The refused file goes back under its kept name, and the text names the path where it
            // now lies.
            report.problems << refusedFileText(words.what, releaseClaim(claim), problem);
        }
    }
    if (!links.isEmpty())
        report.problems << linksText(kind, links);
    // Stable, so headings that compare equal keep folder order, then name order.
    std::stable_sort(files.begin(), files.end(),
                     [](const ReplayFile& a, const ReplayFile& b) { return keptBefore(a.heading, b.heading); });
    bool waiting = false;
    for (const ReplayFile& file : files) {
        const Claim claim{file.path, file.keptPath};
        // Once one cannot be written, those kept after it wait too: a later
        // edit must never be written before an earlier one.
        if (waiting) {
            report.problems << words.what
                    + QStringLiteral(" yet, as the %1 kept before them wait.").arg(QString::fromLatin1(kind.name))
                    + stayKeptText(words, releaseClaim(claim));
            continue;
        }
        const Application application = apply(file);
        // Left makes every later file wait, while Refused holds back nothing after it; either way
        // the file goes back under its kept name.
        if (application.applied == Applied::Left || application.applied == Applied::Refused) {
            releaseClaim(claim);
            report.problems << application.problem;
            waiting = application.applied == Applied::Left;
            continue;
        }
        // Any outcome other than Left and Refused removes the file; only Written adds it to
        // report.written.
        if (application.applied == Applied::Written)
            report.written << file.keptPath;
        if (const QString why = removeClaimed(claim); !why.isEmpty())
            report.problems << notRemovedText(kind, words, file, why);
    }
    return report;
}

void replayAtLogin(const QStringList& folders, const Kind& kind, int userCode, const QString& examConnStr,
                   const QString& examCode, const std::function<void(db::Connection& exam)>& replay,
                   const std::function<void(const std::exception& error)>& cannotOpen)
{
    // Nothing is opened when no file waits; an exception from open or from replay goes to
    // cannotOpen.
    if (pendingFiles(folders, kind, userCode, examCode).isEmpty())
        return;
    try {
        db::Connection exam = db::Connection::open(examConnStr);
        replay(exam);
    } catch (const std::exception& error) {
        cannotOpen(error);
    }
}

} // namespace keptfile
