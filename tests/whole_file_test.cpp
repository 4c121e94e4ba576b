#include "exam/HelpTexts.h"
#include "exam/QuestionPage.h"
#include "foundation/WholeFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PlantedLinks.h"
#include "tests/support/StrangeFiles.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The old page, a file too large for the limit, a folder that is a file:
// the page is left whole as it was, and the message names the file and why.
TEST(WholeFile, AFailedWriteLeavesThePageAsItWasAndSaysWhereAndWhy)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("page.html"));
    home.write(QStringLiteral("page.html"), QByteArray("old page"));
    const QByteArray large(64 * 1024, 'x');
    {
        const FileSizeLimit limit(4096);
        const QString why = writeWholeFile(path, large);
        EXPECT_EQ(why, QStringLiteral("the file is larger than this system allows"));
    }
    EXPECT_EQ(contentOf(path), QByteArray("old page"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.html")})
        << "no half-written file is left behind";

    home.write(QStringLiteral("notafolder"), QByteArray("x"));
    EXPECT_EQ(writeWholeFile(home.file(QStringLiteral("notafolder/page.html")), large),
              QStringLiteral("the folder does not exist"));

    EXPECT_EQ(writeWholeFile(path, QByteArray("new page")), QString());
    EXPECT_EQ(contentOf(path), QByteArray("new page"));

    EXPECT_EQ(fileWriteProblemText(QStringLiteral("The question sheet's page file could not be saved."), path,
                                   QStringLiteral("the disk is full")),
              QStringLiteral("The question sheet's page file could not be saved.\r\nThe file ") + path
                  + QStringLiteral(" could not be written: the disk is full.\r\n"
                                   "Free some space on the disk, then try again."));
}

// What another user of a shared folder can leave under the name: a link to
// a file of the victim's, a link into a folder outside where no file is yet,
// a hard link to another file, a FIFO. The write replaces the name, leaves
// no temporary behind, and never writes through it or waits on it.
TEST(WholeFile, WhatIsLeftUnderTheNameIsReplacedNeverWrittenThrough)
{
    for (const PlantedLinks::Target target : {PlantedLinks::Target::Existing, PlantedLinks::Target::Dangling}) {
        SCOPED_TRACE(PlantedLinks::name(target));
        TempHome home;
        const PlantedLinks links(home.path(), {QStringLiteral("page.html")}, target);
        EXPECT_EQ(writeWholeFile(home.file(QStringLiteral("page.html")), QByteArray("new page")), QString());
        EXPECT_EQ(links.harmOutside(), QString());
        const QFileInfo written(home.file(QStringLiteral("page.html")));
        EXPECT_FALSE(written.isSymLink());
        EXPECT_EQ(contentOf(written.filePath()), QByteArray("new page"));
        EXPECT_EQ(written.permissions() & 0x0077, QFileDevice::Permissions()) << "the writer's own file";
        EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("page.html")});
    }

    TempHome home;
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the victim's own file");
    file.close();
    const QString hardLink = home.file(QStringLiteral("hard.html"));
    ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(hardLink).constData()), 0);
    EXPECT_EQ(writeWholeFile(hardLink, QByteArray("new page")), QString());
    EXPECT_EQ(contentOf(victim), QByteArray("the victim's own file"));
    EXPECT_EQ(contentOf(hardLink), QByteArray("new page"));

    const QString fifo = home.file(QStringLiteral("fifo.html"));
    ASSERT_TRUE(strange_files::makeFifo(fifo));
    FifoWatchdog watchdog(home.path(), 3);
    EXPECT_EQ(writeWholeFile(fifo, QByteArray("new page")), QString());
    EXPECT_EQ(contentOf(fifo), QByteArray("new page"));
    EXPECT_FALSE(watchdog.fired()) << "the write waited on a FIFO";

    EXPECT_EQ(writeWholeFile(QStringLiteral("relative.html"), QByteArray("x")),
              QStringLiteral("the folder does not exist"))
        << "a name without its folder lands nowhere";
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative.html")));
}

// The explanation and the tree question's frames keep their last whole page
// when the new one cannot be written, and the message names the file.
TEST(WholeFile, TheExplanationAndTheTreePagesAreWrittenWholeOrNotAtAll)
{
    TempHome home;
    home.write(QStringLiteral("explanation.html"), QByteArray("old explanation"));
    home.write(QStringLiteral("left.htm"), QByteArray("old left"));
    home.write(QStringLiteral("main.html"), QByteArray("<frameset></frameset>"));
    BuiltPage tree;
    tree.leftHtm = QString(64 * 1024, QLatin1Char('l'));
    tree.questionHtm = QStringLiteral("question");
    const QString longPage(64 * 1024, QLatin1Char('e'));

    const std::pair<const char*, std::function<bool(QString*)>> writes[] = {
        {"explanation.html",
         [&](QString* problem) { return writeExplanationFile(home.path(), home.path(), longPage, problem); }},
        {"left.htm", [&](QString* problem) { return writeTreePages(home.path(), home.path(), tree, problem); }},
    };
    for (const auto& [file, write] : writes) {
        SCOPED_TRACE(file);
        const QString path = home.file(QString::fromLatin1(file));
        const QByteArray before = contentOf(path);
        QString problem;
        {
            const FileSizeLimit limit(4096);
            EXPECT_FALSE(write(&problem));
        }
        EXPECT_EQ(contentOf(path), before) << "never an empty or cut page";
        EXPECT_TRUE(problem.contains(QStringLiteral("The file ") + path + QStringLiteral(" could not be written: ")))
            << problem.toStdString();
    }
}

} // namespace
