#include "exam/ExamHelp.h"
#include "tests/support/StrangeFiles.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The help file setup.xml names lies in the program folder, which every user
// of the installation may write: only an HTML document of that folder is
// read, as a regular file within a page's bound, without waiting; anything
// else gives the program's own short help.
TEST(ExamHelp, OnlyAnHtmlDocumentOfTheProgramFolderIsShown)
{
    QTemporaryDir outside;
    QFile other(outside.filePath(QStringLiteral("other.htm")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<p>another user's page</p>");
    other.close();
    const struct Case {
        const char* name;
        QByteArray setting;
        std::function<void(const TempHome&)> plant;
        bool ownHelp; // the file's page, else the built-in help
    } cases[] = {
        {"the help file in any case", "ZiduverHelp.htm",
         [](const TempHome& home) { home.write("ziduverhelp.HTM", "<p>The help file</p>"); }, true},
        {"a link leading out", "ZiduverHelp.htm",
         [&](const TempHome& home) { QFile::link(other.fileName(), home.file("ZiduverHelp.htm")); }, false},
        {"a file outside", "../" + QFileInfo(outside.path()).fileName().toUtf8() + "/other.htm", [](const TempHome&) {},
         false},
        {"a FIFO", "ZiduverHelp.htm",
         [](const TempHome& home) { strange_files::makeFifo(home.file("ZiduverHelp.htm")); }, false},
        {"a folder", "ZiduverHelp.htm",
         [](const TempHome& home) { strange_files::makeFolder(home.file("ZiduverHelp.htm")); }, false},
        {"a page too large", "ZiduverHelp.htm",
         [](const TempHome& home) { strange_files::makeSparse(home.file("ZiduverHelp.htm"), "<p>The help file</p>"); },
         false},
        {"a program", "run.sh", [](const TempHome& home) { home.write("run.sh", "#!/bin/sh\necho <p>x</p>\n"); },
         false},
        {"a system file", "/etc/passwd", [](const TempHome&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        home.write("setup.xml",
                   QByteArray("<SetupInfo>\n\t<GeneralSettings>\n\t\t<Help>") + c.setting
                       + "</Help>\n\t</GeneralSettings>\n</SetupInfo>\n");
        c.plant(home);
        FifoWatchdog watchdog(home.path(), 3);
        const QString page = examHelpPage();
        EXPECT_FALSE(watchdog.fired()) << "the help waited on a FIFO";
        if (c.ownHelp) {
            EXPECT_EQ(page, QStringLiteral("<p>The help file</p>"));
        } else {
            EXPECT_EQ(page, builtInHelpPage());
            EXPECT_EQ(examHelpFile(), QString());
        }
    }
}

// What the help page names is read by the same rule: a picture of the
// program folder (a relative name beside the help file), nothing outside it,
// and no FIFO, device or huge file that would stop the program.
TEST(ExamHelp, OnlyPicturesOfTheProgramFolderAreLoadedForTheHelpPage)
{
    TempHome home;
    home.write("setup.xml",
               "<SetupInfo>\n\t<GeneralSettings>\n\t\t<Help>Help/index.htm</Help>\n"
               "\t</GeneralSettings>\n</SetupInfo>\n");
    home.write("Help/index.htm", "<p>help</p>");
    home.write("Help/pic.png", "\x89PNG picture");
    QTemporaryDir outside;
    QFile other(outside.filePath(QStringLiteral("other.png")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("\x89PNG another user's");
    other.close();
    QFile::link(other.fileName(), home.file("Help/linked.png"));
    ASSERT_TRUE(strange_files::makeFifo(home.file("Help/fifo.png")));
    ASSERT_TRUE(strange_files::makeSparse(home.file("Help/big.png"), "\x89PNG"));
    FifoWatchdog watchdog(home.path(), 3);
    const struct Case {
        const char* name;
        QUrl url;
        QByteArray bytes;
    } cases[] = {
        {"beside the help file", QUrl(QStringLiteral("pic.png")), "\x89PNG picture"},
        {"by its path", QUrl::fromLocalFile(home.file("Help/pic.png")), "\x89PNG picture"},
        {"a link leading out", QUrl(QStringLiteral("linked.png")), {}},
        {"a file outside", QUrl::fromLocalFile(other.fileName()), {}},
        {"a FIFO", QUrl(QStringLiteral("fifo.png")), {}},
        {"a device", QUrl(QStringLiteral("file:///dev/zero")), {}},
        {"a huge file", QUrl(QStringLiteral("big.png")), {}},
        {"the web", QUrl(QStringLiteral("http://127.0.0.1:9/pic.png")), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(examHelpResource(c.url), c.bytes) << c.name;
    EXPECT_FALSE(watchdog.fired()) << "a picture's read waited on a FIFO";
}

} // namespace
