#include "foundation/KeptFile.h"
#include "tests/support/TempHome.h"
#include "tests/support/UserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const keptfile::Kind kKind{QByteArrayLiteral("answers")};

keptfile::Heading heading()
{
    keptfile::Heading kept;
    kept.userCode = 7;
    kept.examCode = QStringLiteral("EX");
    kept.keptAt = QDateTime(QDate(2026, 12, 11), QTime(9, 30, 5), Qt::UTC);
    return kept;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The heading of the file at path, read as a login reads it.
std::optional<keptfile::Heading> headingOf(const QString& path)
{
    QString problem;
    const QByteArray bytes = keptfile::readFile(path, problem);
    return keptfile::decode(bytes, kKind, [](const QByteArray& line) { return line.startsWith("answer "); }).heading;
}

// The user's folder belongs to one installation: another program folder
// never reads its files, and the same folder reached by another name does.
TEST(KeptFile, TheUsersFolderIsTheInstallationsOwnInTheUsersDataFolder)
{
    const UserDataFolder data;
    TempHome home;
    TempHome other;
    const QString systemDb = home.file(QStringLiteral("Ziduver.QZR"));
    const QString mine = keptfile::userKeepFolder(systemDb);
    EXPECT_TRUE(mine.startsWith(data.path() + QLatin1Char('/'))) << mine.toStdString();
    EXPECT_EQ(keptfile::keepFolders(systemDb), (QStringList{home.path(), mine})) << "beside the system database first";
    EXPECT_NE(keptfile::userKeepFolder(other.file(QStringLiteral("Ziduver.QZR"))), mine);
    const QString link = other.file(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(home.path(), link));
    EXPECT_EQ(keptfile::userKeepFolder(link + QStringLiteral("/Ziduver.QZR")), mine);
}

// A folder that cannot take the file hands it on to the next; the user's
// folder is made for him alone; when none takes it, every folder tried is
// named with why.
TEST(KeptFile, WhatCannotBeKeptInOneFolderGoesToTheNextAndAFailureNamesEach)
{
    TempHome home;
    home.write(QStringLiteral("plain"), "a file where a folder should be");
    const QString blocked = home.file(QStringLiteral("plain/folder"));
    const QString user = home.file(QStringLiteral("data/Ziduver/kept-1"));

    QString path;
    ASSERT_EQ(keptfile::keep({blocked, user}, kKind, heading(), {"answer 1 1"}, &path), QString());
    EXPECT_EQ(QFileInfo(path).absolutePath(), user);
    EXPECT_EQ(QFileInfo(user).permissions() & 0x0077, QFileDevice::Permissions()) << "nobody else reads it";
    EXPECT_EQ(keptfile::keptFiles(user, kKind, 7, QStringLiteral("EX")), QStringList{path});
    const std::optional<keptfile::Heading> read = headingOf(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->keptAt, heading().keptAt);
    EXPECT_EQ(read->process, qint64(::getpid()));

    const QString why = keptfile::keep({blocked, home.file(QStringLiteral("plain/other"))}, kKind, heading(), {});
    EXPECT_TRUE(why.contains(QDir::toNativeSeparators(blocked))) << why.toStdString();
    EXPECT_TRUE(why.contains(QDir::toNativeSeparators(home.file(QStringLiteral("plain/other"))))) << why.toStdString();
}

// Whatever holds the name a file would take (a link to a file, a dangling
// link, a file, a folder), the kept file is made anew under the next name:
// nothing is written through a link or over another's file, the file is
// the user's alone, and no half-written file is left behind.
TEST(KeptFile, AKeptFileIsMadeAnewAndNeverThroughOrOverWhatHoldsItsName)
{
    enum class InTheWay { LinkToAFile, DanglingLink, AFile, AFolder };
    const struct {
        const char* name;
        InTheWay inTheWay;
    } cases[] = {
        {"a link to another's file", InTheWay::LinkToAFile},
        {"a dangling link", InTheWay::DanglingLink},
        {"another's file", InTheWay::AFile},
        {"a folder", InTheWay::AFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        TempHome elsewhere;
        const QString target = elsewhere.file(QStringLiteral("target"));
        if (c.inTheWay == InTheWay::LinkToAFile)
            elsewhere.write(QStringLiteral("target"), "another's file");
        // The first two names this process would give the file.
        for (int n : {1, 2}) {
            const QString name = home.file(keptfile::fileName(kKind, heading(), n));
            switch (c.inTheWay) {
            case InTheWay::LinkToAFile:
            case InTheWay::DanglingLink:
                ASSERT_TRUE(QFile::link(target, name));
                break;
            case InTheWay::AFile:
                home.write(QFileInfo(name).fileName(), "another's file");
                break;
            case InTheWay::AFolder:
                ASSERT_TRUE(QDir().mkpath(name));
                break;
            }
        }

        QString path;
        ASSERT_EQ(keptfile::keep({home.path()}, kKind, heading(), {"answer 1 1"}, &path), QString());
        EXPECT_EQ(QFileInfo(path).fileName(), keptfile::fileName(kKind, heading(), 3));
        struct stat status { };
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        EXPECT_TRUE(headingOf(path));
        if (c.inTheWay == InTheWay::LinkToAFile || c.inTheWay == InTheWay::AFile) {
            const QString other =
                c.inTheWay == InTheWay::AFile ? home.file(keptfile::fileName(kKind, heading(), 1)) : target;
            EXPECT_EQ(readAll(other), "another's file");
        }
        if (c.inTheWay == InTheWay::DanglingLink) {
            EXPECT_FALSE(QFileInfo::exists(target)) << "nothing was written through the link";
        }
        EXPECT_TRUE(
            QDir(home.path()).entryList({QStringLiteral("*.partial")}, QDir::AllEntries | QDir::Hidden).isEmpty());
        if (c.inTheWay == InTheWay::LinkToAFile) {
            QString problem;
            keptfile::readFile(home.file(keptfile::fileName(kKind, heading(), 1)), problem);
            EXPECT_TRUE(problem.contains(QLatin1String("link"))) << "a login never reads through a link";
        }
    }
}

// Two copies of the program keeping files of one user and exam in the same
// second, on one folder: every file is kept whole, each under a name of its
// own and with an id of its own.
TEST(KeptFile, TwoCopiesKeepingInTheSameSecondNeverMeet)
{
    TempHome home;
    constexpr int kEach = 25;
    pid_t children[2] = {};
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int kept = 0;
            for (int i = 0; i < kEach; ++i)
                kept += keptfile::keep({home.path()}, kKind, heading(), {"answer " + QByteArray::number(i) + " 1"})
                            .isEmpty();
            _exit(kept == kEach ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QStringList files = keptfile::keptFiles(home.path(), kKind, 7, QStringLiteral("EX"));
    ASSERT_EQ(files.size(), 2 * kEach);
    QSet<QByteArray> ids;
    QSet<qint64> processes;
    for (const QString& path : files) {
        const std::optional<keptfile::Heading> read = headingOf(path);
        ASSERT_TRUE(read) << path.toStdString();
        ids.insert(read->id);
        processes.insert(read->process);
    }
    EXPECT_EQ(ids.size(), 2 * kEach);
    EXPECT_EQ(processes.size(), 2);
}

// The order files are written in is the order they were kept, whatever the
// time zone each was kept in, then each copy's own count within a moment.
TEST(KeptFile, FilesAreOrderedByWhenTheyWereKeptWhateverTheZone)
{
    keptfile::Heading morning = heading();
    morning.keptAt = QDateTime(QDate(2026, 12, 11), QTime(10, 0), Qt::OffsetFromUTC, 0);
    keptfile::Heading later = heading();
    later.keptAt = QDateTime(QDate(2026, 12, 11), QTime(9, 30), Qt::OffsetFromUTC, -2 * 3600);
    EXPECT_TRUE(keptfile::keptBefore(morning, later)) << "09:30 at UTC-2 is 11:30 UTC";
    EXPECT_FALSE(keptfile::keptBefore(later, morning));

    const keptfile::Heading first = keptfile::stamped(morning);
    const keptfile::Heading second = keptfile::stamped(morning);
    EXPECT_TRUE(keptfile::keptBefore(first, second));
    EXPECT_NE(first.id, second.id);
    const keptfile::Kind kind = kKind;
    const auto any = [](const QByteArray&) { return true; };
    const std::optional<keptfile::Heading> read =
        keptfile::decode(keptfile::encode(kind, keptfile::stamped(later), {}), kind, any).heading;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->keptAt.toMSecsSinceEpoch(), later.keptAt.toMSecsSinceEpoch());
}

} // namespace
