#include "foundation/KeptFile.h"
#include "tests/support/TempHome.h"
#include "tests/support/UserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const keptfile::Kind kKind{QByteArrayLiteral("answers"), 1};

keptfile::Heading heading()
{
    return {7, QStringLiteral("EX"), QDateTime(QDate(2026, 12, 11), QTime(9, 30, 5))};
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
    const QByteArray bytes = keptfile::encode(kKind, heading(), {"answer 1 1"});

    QString path;
    ASSERT_EQ(keptfile::keep({blocked, user}, kKind, heading(), bytes, &path), QString());
    EXPECT_EQ(QFileInfo(path).absolutePath(), user);
    EXPECT_EQ(QFileInfo(user).permissions() & 0x0077, QFileDevice::Permissions()) << "nobody else reads it";
    EXPECT_EQ(keptfile::keptFiles(user, kKind, 7, QStringLiteral("EX")), QStringList{path});
    QString problem;
    EXPECT_EQ(keptfile::readFile(path, problem), bytes);

    const QString why = keptfile::keep({blocked, home.file(QStringLiteral("plain/other"))}, kKind, heading(), bytes);
    EXPECT_TRUE(why.contains(QDir::toNativeSeparators(blocked))) << why.toStdString();
    EXPECT_TRUE(why.contains(QDir::toNativeSeparators(home.file(QStringLiteral("plain/other"))))) << why.toStdString();
}

} // namespace
