/*
 * Checks how link texts from exams, pages, favourites, contacts and help are judged and opened.
 * decideLinkTarget turns a text, its source, the program folder and the exam folder into a
 * LinkDecision: a kind (Open, ShowPage, Nothing or Refuse), a URL and a message. preparedTarget
 * rewrites the raw text for each source before it is judged. openLinkTarget acts on a decision
 * through a recording opener and recording UI hooks. The fixture builds a temporary program
 * folder, an exam folder and an unrelated folder, holding documents, scripts, symbolic links and
 * files whose names disagree with their content. SetUp resets the shared login state, and the test
 * that sets the exam database path resets it again before it ends.
 */
#include "foundation/LinkTargets.h"
#include "foundation/SharedState.h"
#include "platform/pages/PageAddress.h"
#include "tests/support/DebugLogFile.h"
#include "tests/support/RecordingLinkOpener.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/StrangeFiles.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each test gets fresh temporary folders, so files written or linked by one test never reach
// another.
class LinkTargetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This runs first so that login values left by an earlier test cannot change how targets
        // are judged here.
        resetStartupState();
        // The opening test expects this name as the title of the message box shown on a refusal.
        gLogin.gAppName = QStringLiteral("Ziduver");
        // The file name is stored in mixed case so that cases asking for docs/guide.htm prove the
        // lookup ignores case. The expected URL keeps the file's real spelling.
        home.write(QStringLiteral("Docs/Guide.HTM"), "<p>guide</p>");
        home.write(QStringLiteral("ZiduverHelp.htm"), "<p>help</p>");
        home.write(QStringLiteral("Docs/run.sh"), "echo hi");
        home.write(QStringLiteral("Docs/tool.desktop"), "[Desktop Entry]");
        // The file has no extension, and its owner gets execute permission below, so only its mode
        // marks it as a program.
        home.write(QStringLiteral("Docs/plain"), "a program by its mode");
        QFile::setPermissions(home.file(QStringLiteral("Docs/plain")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Files the desktop hands to an interpreter, whatever their mode.
        home.write(QStringLiteral("Docs/app.jar"), "PK");
        // On a case-sensitive file system, Tool.DESKTOP exists beside tool.desktop, so the
        // capitals case tests the extension check itself and not a case-folded lookup.
        home.write(QStringLiteral("Docs/start.jnlp"), "<jnlp/>");
        home.write(QStringLiteral("Docs/Tool.DESKTOP"), "[Desktop Entry]");
        home.write(QStringLiteral("Docs/setup.exe"), "MZ");
        // This is the one ordinary non-HTML document of the program folder; cases expect it to
        // Open on the desktop rather than show as a page.
        home.write(QStringLiteral("Docs/manual.pdf"), "%PDF-1.4");
        // A page link to this database file must be refused even though it lies inside the program
        // folder.
        home.write(QStringLiteral("Ziduver.QZR"), "users");
        // exam.htm lies in the exam folder and elsewhere.htm in the unrelated folder. They are the
        // same kind of file, so only their folder decides ShowPage or Refuse.
        writeIn(exam.path(), QStringLiteral("exam.htm"));
        writeIn(outside.path(), QStringLiteral("elsewhere.htm"));
        // Docs/linked.htm sits inside the program folder but points outside it. Web link and help
        // cases expect it to be refused, so links are resolved before the folder is checked.
        QFile::link(outside.path() + QStringLiteral("/elsewhere.htm"), home.file(QStringLiteral("Docs/linked.htm")));

        // Dropped into the exam's folder: names that lead elsewhere, programs
        // and scripts under a document's name.
        writeIn(exam.path(), QStringLiteral("doc.txt"), "notes for the exam\n");
        // run.desktop and app.jar both resolve to the plain text doc.txt. The cases expect Open
        // with doc.txt's canonical URL, so the file is judged by its real target and not by the
        // link's name.
        QFile::link(inExam(QStringLiteral("doc.txt")), inExam(QStringLiteral("run.desktop")));
        QFile::link(inExam(QStringLiteral("doc.txt")), inExam(QStringLiteral("app.jar")));
        // This link carries a document's name but leads to a system file outside every allowed
        // folder.
        QFile::link(QStringLiteral("/etc/passwd"), inExam(QStringLiteral("doc.pdf")));
        // The first 4096 bytes of the running test's own executable give fake.pdf a program's
        // content under a PDF name, without any execute permission.
        QFile program(QStringLiteral("/proc/self/exe")); // the head of a program, not executable by mode
        // If the executable cannot be read, the fatal assertion stops SetUp before any later files
        // are written.
        ASSERT_TRUE(program.open(QIODevice::ReadOnly));
        writeIn(exam.path(), QStringLiteral("fake.pdf"), program.read(4096));
        // The name suggests text, but the first line is an interpreter line, so the file can only
        // be refused by its content. The file is only judged, never run.
        writeIn(exam.path(), QStringLiteral("notes.txt"), "#!/bin/sh\nrm -rf \"$HOME\"\n");
        // This is a minimal but well-formed PDF (catalog, empty page tree, trailer). It must pass
        // the content check, so the PDF check cannot refuse every file named .pdf.
        writeIn(exam.path(), QStringLiteral("paper.pdf"),
                "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                "trailer << /Root 1 0 R >>\n%%EOF\n");
    }
    // Writes content, by default a small HTML paragraph, into folder/name. A failed open records a
    // fatal failure and returns from this helper only.
    static void writeIn(const QString& folder, const QString& name, const QByteArray& content = "<p>page</p>")
    {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Joins the exam folder and a name without resolving links. realUrl below resolves them, for
    // comparison with the URLs that decisions return.
    QString inExam(const QString& name) const { return exam.path() + QLatin1Char('/') + name; }
    // The file URL of a file of the exam's folder, symbolic links resolved.
    QUrl realUrl(const QString& name) const { return QUrl::fromLocalFile(QFileInfo(inExam(name)).canonicalFilePath()); }
    // This is the program folder's root, passed to decideLinkTarget as the folder that the token
    // and relative paths stand for.
    QString folder() const { return home.path(); }
    // The path is taken as home.file gives it, without canonicalising, and is compared with
    // decision URLs for files of the program folder.
    QUrl fileUrl(const QString& name) const { return QUrl::fromLocalFile(home.file(name)); }

    // The program folder, whose files are written in SetUp.
    TempHome home;
    QTemporaryDir exam;    // an exam attached from outside the program folder
    QTemporaryDir outside; // any other folder
};

// One row of the decision table. The name appears in every failure message, and the URL is
// compared only when the kind is Open or ShowPage.
struct DecisionCase {
    const char* name;
    LinkSource source;
    QString target;
    LinkDecision::Kind kind;
    QUrl url; // for Open
};

} // namespace

TEST_F(LinkTargetsTest, DecisionsPerSourceSchemeAndFile)
{
    using K = LinkDecision;
    // This is the absolute path of the program's Docs folder, used to build absolute-path and
    // file-URL targets.
    const QString docs = home.file(QStringLiteral("Docs"));
    // Each row is traced through decideLinkTarget. For example, "[localpath]docs\\guide.htm" from
    // a web link has the token replaced by the program folder and the backslash read as a slash.
    // The file is then found as Docs/Guide.HTM in any case, giving ShowPage with that file's URL.
    const std::vector<DecisionCase> cases = {
        // Scheme addresses, parsed strictly.
        {"web page", LinkSource::WebLink, "https://www.kernel.org/doc/", K::Open, QUrl("https://www.kernel.org/doc/")},
        {"http", LinkSource::WebLink, "http://example.org/a?b=c", K::Open, QUrl("http://example.org/a?b=c")},
        {"mail", LinkSource::WebLink, "mailto:support@example.org", K::Open, QUrl("mailto:support@example.org")},
        {"scheme in capitals", LinkSource::WebLink, "HTTPS://example.org/", K::Open, QUrl("https://example.org/")},
        {"blanks around", LinkSource::WebLink, "  https://example.org/  ", K::Open, QUrl("https://example.org/")},
        {"www address", LinkSource::WebLink, "www.example.org/page", K::Open, QUrl("http://www.example.org/page")},
        // A "www." text is a web page's address or nothing.
        {"www address with a port", LinkSource::WebLink, "www.example.org:8080/a", K::Open,
         QUrl("http://www.example.org:8080/a")},
        {"www text naming a scheme", LinkSource::WebLink, "www.evil-handler://attacker.example/x", K::Refuse, {}},
        {"www text naming a scheme, clicked", LinkSource::PageLink, "WWW.x-y:payload", K::Refuse, {}},
        {"www text with a user before another host", LinkSource::WebLink, "www.example.org@attacker.example/x",
         K::Refuse, {}},
        {"www favourite naming a scheme", LinkSource::Favourite, "www.evil-handler://attacker.example/x", K::Refuse,
         {}},
        {"www contact naming a scheme", LinkSource::Contact, "www.evil-handler:x", K::Refuse, {}},
        {"ftp from an exam", LinkSource::WebLink, "ftp://example.org/file", K::Refuse, {}},
        {"script from an exam", LinkSource::WebLink, "javascript:alert(1)", K::Refuse, {}},
        {"web address without host", LinkSource::WebLink, "http://", K::Refuse, {}},
        {"malformed address", LinkSource::WebLink, "http://exa mple.org/", K::Refuse, {}},
        {"contact trimmed", LinkSource::Contact, "  mailto:a@example.org ", K::Open, QUrl("mailto:a@example.org")},
        // setup.xml lies in a folder every user of the installation may
        // write: its contact and help are judged as an exam's links, with
        // documents of the program folder alone.
        {"contact web page", LinkSource::Contact, "https://example.org/contact", K::Open,
         QUrl("https://example.org/contact")},
        {"contact document of the program folder", LinkSource::Contact, docs + "/manual.pdf", K::Open,
         fileUrl("Docs/manual.pdf")},
        {"contact page of the program folder", LinkSource::Contact, QUrl::fromLocalFile(docs + "/guide.htm").toString(),
         K::ShowPage, fileUrl("Docs/Guide.HTM")},
        {"contact launcher outside every folder",
         LinkSource::Contact,
         QUrl::fromLocalFile(outside.path() + "/tool.desktop").toString(),
         K::Refuse,
         {}},
        {"contact launcher in the program folder",
         LinkSource::Contact,
         QUrl::fromLocalFile(docs + "/tool.desktop").toString(),
         K::Refuse,
         {}},
        {"contact program", LinkSource::Contact, "/bin/sh", K::Refuse, {}},
        {"contact document of the exam's folder", LinkSource::Contact, exam.path() + "/paper.pdf", K::Refuse, {}},
        {"contact of a made-up scheme", LinkSource::Contact, "zidtest://hello", K::Refuse, {}},
        {"ftp from setup.xml", LinkSource::Contact, "ftp://example.org/file", K::Refuse, {}},
        {"contact mail attaching a file",
         LinkSource::Contact,
         "mailto:a@example.org?attach=/etc/passwd",
         K::Refuse,
         {}},
        // Nothing to open.
        {"null or empty", LinkSource::WebLink, "", K::Nothing, {}},
        {"blanks only", LinkSource::WebLink, "    ", K::Nothing, {}},
        {"empty help", LinkSource::Help, "", K::Nothing, {}},
        {"empty favourite", LinkSource::Favourite, "", K::Nothing, {}},
        // Local documents, found in any case, "\" read as "/".
        {"program folder token", LinkSource::WebLink, "[localpath]Docs/Guide.HTM", K::ShowPage, fileUrl("Docs/Guide.HTM")},
        {"token, other case of the file", LinkSource::WebLink, "[localpath]docs\\guide.htm", K::ShowPage,
         fileUrl("Docs/Guide.HTM")},
        {"token in capitals is not replaced", LinkSource::WebLink, "[LOCALPATH]Docs/Guide.HTM", K::Refuse, {}},
        {"relative to the program folder", LinkSource::WebLink, "Docs\\Guide.htm", K::ShowPage,
         fileUrl("Docs/Guide.HTM")},
        {"absolute path", LinkSource::WebLink, docs + "/guide.htm", K::ShowPage, fileUrl("Docs/Guide.HTM")},
        {"file URL", LinkSource::WebLink, QUrl::fromLocalFile(docs + "/Guide.HTM").toString(), K::ShowPage,
         fileUrl("Docs/Guide.HTM")},
        {"missing document", LinkSource::WebLink, "[localpath]Docs/none.htm", K::Refuse, {}},
        // Programs and scripts from an exam database.
        {"shell script", LinkSource::WebLink, "[localpath]Docs/run.sh", K::Refuse, {}},
        {"desktop entry", LinkSource::WebLink, "[localpath]Docs/tool.desktop", K::Refuse, {}},
        {"executable mode", LinkSource::WebLink, "[localpath]Docs/plain", K::Refuse, {}},
        {"folder", LinkSource::WebLink, "[localpath]Docs", K::Refuse, {}},
        {"program as file URL", LinkSource::WebLink, QUrl::fromLocalFile(docs + "/run.sh").toString(), K::Refuse, {}},
        // The help file below the program folder.
        {"help", LinkSource::Help, "ZiduverHelp.htm", K::ShowPage, fileUrl("ZiduverHelp.htm")},
        {"help, other case", LinkSource::Help, "ziduverhelp.HTM", K::ShowPage, fileUrl("ZiduverHelp.htm")},
        {"help missing", LinkSource::Help, "Missing.htm", K::Refuse, {}},
        {"help document", LinkSource::Help, "Docs/manual.pdf", K::Open, fileUrl("Docs/manual.pdf")},
        {"help that is a script", LinkSource::Help, "Docs/run.sh", K::Refuse, {}},
        {"help leading out by a link", LinkSource::Help, "Docs/linked.htm", K::Refuse, {}},
        {"help climbing out",
         LinkSource::Help,
         "../" + QFileInfo(outside.path()).fileName() + "/elsewhere.htm",
         K::Refuse,
         {}},
        // A favourite opens as it is: no token replaced, no blanks trimmed.
        {"favourite", LinkSource::Favourite, "https://example.org/", K::Open, QUrl("https://example.org/")},
        {"favourite keeps the token", LinkSource::Favourite, "[localpath]Docs/Guide.HTM", K::Refuse, {}},
        {"favourite not trimmed", LinkSource::Favourite, " https://example.org/", K::Refuse, {}},
        // Only documents open from an exam: by kind, not by a list of dangers.
        {"renamed archive", LinkSource::WebLink, "[localpath]Docs/app.jar", K::Refuse, {}},
        {"web start file", LinkSource::WebLink, "[localpath]Docs/start.jnlp", K::Refuse, {}},
        {"desktop entry in capitals", LinkSource::WebLink, "[localpath]Docs/Tool.DESKTOP", K::Refuse, {}},
        {"program for a compatibility layer", LinkSource::WebLink, "[localpath]Docs/setup.exe", K::Refuse, {}},
        {"PDF document", LinkSource::WebLink, "[localpath]Docs/manual.pdf", K::Open, fileUrl("Docs/manual.pdf")},
        {"document in the exam's folder", LinkSource::WebLink, exam.path() + "/exam.htm", K::ShowPage,
         QUrl::fromLocalFile(exam.path() + "/exam.htm")},
        {"document in any other folder", LinkSource::WebLink, outside.path() + "/elsewhere.htm", K::Refuse, {}},
        {"link out of the program folder", LinkSource::WebLink, "[localpath]Docs/linked.htm", K::Refuse, {}},
        {"system file", LinkSource::WebLink, "file:///etc/passwd", K::Refuse, {}},
        {"mail with subject and body", LinkSource::WebLink, "mailto:a@example.org?subject=Hi&body=There", K::Open,
         QUrl("mailto:a@example.org?subject=Hi&body=There")},
        {"mail attaching a file", LinkSource::WebLink, "mailto:a@example.org?attach=/etc/passwd", K::Refuse, {}},
        {"mail attaching, in capitals",
         LinkSource::WebLink,
         "mailto:a@example.org?body=x&ATTACHMENT=/etc/passwd",
         K::Refuse,
         {}},
        // Links clicked in a page, as the page resolved them.
        {"page link to the web", LinkSource::PageLink, "https://example.org/", K::Open, QUrl("https://example.org/")},
        {"page link to a page file", LinkSource::PageLink,
         page_address::forFile(home.file("Docs/guide.htm")).toString(), K::ShowPage, fileUrl("Docs/Guide.HTM")},
        {"page link to the system database",
         LinkSource::PageLink,
         page_address::forFile(home.file("Ziduver.QZR")).toString(),
         K::Refuse,
         {}},
        {"page link of a made-up scheme", LinkSource::PageLink, "zidtest://hello", K::Refuse, {}},
        {"page link to a program",
         LinkSource::PageLink,
         QUrl::fromLocalFile(docs + "/run.sh").toString(),
         K::Refuse,
         {}},
        {"page link attaching a file", LinkSource::PageLink, "mailto:a@example.org?attach=/etc/passwd", K::Refuse, {}},
        // Judged and opened as the file itself: a symbolic link resolved
        // first, a document by its name and by its content.
        {"link named as a desktop entry", LinkSource::WebLink, inExam("run.desktop"), K::Open, realUrl("doc.txt")},
        {"link named as an archive", LinkSource::PageLink, page_address::forFile(inExam("app.jar")).toString(), K::Open,
         realUrl("doc.txt")},
        {"document name leading to a system file", LinkSource::WebLink, inExam("doc.pdf"), K::Refuse, {}},
        {"program named as a PDF", LinkSource::WebLink, inExam("fake.pdf"), K::Refuse, {}},
        {"script named as text", LinkSource::WebLink, inExam("notes.txt"), K::Refuse, {}},
        {"script named as text, clicked",
         LinkSource::PageLink,
         QUrl::fromLocalFile(inExam("notes.txt")).toString(),
         K::Refuse,
         {}},
        {"small PDF", LinkSource::WebLink, inExam("paper.pdf"), K::Open, realUrl("paper.pdf")},
        // Mail addresses read once; only text fields, rebuilt.
        {"mail attaching after a semicolon",
         LinkSource::WebLink,
         "mailto:a@b.example?subject=x;attach=/etc/passwd",
         K::Refuse,
         {}},
        {"mail attaching after an encoded question mark",
         LinkSource::WebLink,
         "mailto:a@b.example%3Fattach=/etc/passwd",
         K::Refuse,
         {}},
        {"mail with an encoded field separator",
         LinkSource::WebLink,
         "mailto:a@b.example?subject=x%26attach%3D%2Fetc%2Fpasswd",
         K::Refuse,
         {}},
        {"mail with an encoded field name",
         LinkSource::PageLink,
         "mailto:a@b.example?%61ttach=/etc/passwd",
         K::Refuse,
         {}},
        {"mail scheme and field in capitals",
         LinkSource::WebLink,
         "MAILTO:a@b.example?ATTACH=/etc/passwd",
         K::Refuse,
         {}},
        {"mail rebuilt from its fields", LinkSource::PageLink,
         "MAILTO:a@b.example?Subject=Hello%20there&BODY=line%0D%0Anext&cc=c%40b.example", K::Open,
         QUrl("mailto:a@b.example?subject=Hello%20there&body=line%0D%0Anext&cc=c@b.example")},
        {"mail with a line break in the subject",
         LinkSource::WebLink,
         "mailto:a@b.example?subject=x%0ABcc:e@f.example",
         K::Refuse,
         {}},
    };
    // Every row is checked even after a failure, and its name is printed so that the failing case
    // can be found.
    for (const DecisionCase& c : cases) {
        // The exam folder is passed directly here. The login's exam database path is not set in
        // this test.
        const LinkDecision decision = decideLinkTarget(c.target, c.source, folder(), exam.path());
        EXPECT_EQ(decision.kind, c.kind) << c.name << ": " << decision.message.toStdString();
        // Rows of kind Refuse or Nothing carry an empty URL, so only decisions that lead somewhere
        // are compared by URL.
        if (c.kind == LinkDecision::Open || c.kind == LinkDecision::ShowPage) {
            EXPECT_EQ(decision.url, c.url) << c.name << ": " << decision.url.toString().toStdString();
        }
        // A message must be present exactly when the target is refused. Open, ShowPage and Nothing
        // all carry an empty message.
        EXPECT_EQ(decision.message.isEmpty(), c.kind != LinkDecision::Refuse) << c.name;
    }
}

// A scenario page linked from a question, holding a script: shown in the
// program's own view with the chosen exam's folder served, the desktop
// opener never asked. A FIFO, a socket, a folder or a sparse file of 3 GB
// under a document's name is refused at once.
TEST_F(LinkTargetsTest, AnExamsPageShowsInTheProgramsViewAndStrangeFilesAreRefused)
{
    // Records what the code would show to the user, so that messages can be checked.
    RecordingUiHooks ui;
    // Keeps targets handed to the desktop (opened) apart from pages shown in the program's own
    // view (shown), along with the exam folder served with each shown page.
    RecordingOpener opener;
    // The exam folder served with a shown page comes from this path. The database file itself is
    // never written.
    gLogin.gExamDbPath = inExam(QStringLiteral("exam.qzr"));
    // The page holds a script, yet it is still expected to show in the program's view rather than
    // be refused or handed to the desktop.
    writeIn(exam.path(), QStringLiteral("beacon.htm"), "<script>new Image().src='http://x.test/'</script><p>b</p>");
    // The page is asked for in capitals, but the shown URL is the canonical lower-case file, so
    // the lookup ignores case and resolves the path.
    EXPECT_TRUE(openLinkTarget(page_address::forFile(inExam(QStringLiteral("BEACON.HTM"))).toString(),
                               LinkSource::PageLink, opener, QStringLiteral("LinkClicked")));
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_EQ(opener.shown.size(), 1u);
    EXPECT_EQ(opener.shown[0], realUrl(QStringLiteral("beacon.htm")));
    // The folder served is the exam folder's absolute path, the one holding the chosen exam
    // database.
    EXPECT_EQ(opener.shownExamFolders[0], QFileInfo(exam.path()).absoluteFilePath());

    ASSERT_TRUE(strange_files::makeFifo(inExam(QStringLiteral("fifo.pdf"))));
    ASSERT_TRUE(strange_files::makeFifo(inExam(QStringLiteral("fifo.htm"))));
    // This is a text-named link whose target is a FIFO, so the link must be resolved before the
    // FIFO is caught.
    ASSERT_TRUE(QFile::link(inExam(QStringLiteral("fifo.pdf")), inExam(QStringLiteral("to-fifo.txt"))));
    ASSERT_TRUE(strange_files::makeSocket(inExam(QStringLiteral("socket.htm"))));
    ASSERT_TRUE(strange_files::makeFolder(inExam(QStringLiteral("folder.htm"))));
    // These are large sparse files that begin with a valid header for their name, so only their
    // size can get them refused.
    ASSERT_TRUE(strange_files::makeSparse(inExam(QStringLiteral("big.pdf")), "%PDF-1.4\n"));
    ASSERT_TRUE(strange_files::makeSparse(inExam(QStringLiteral("big.htm")), "<p>big</p>"));
    // Watches the exam folder while the decisions below run; fired() afterwards tells whether any
    // decision waited on a FIFO.
    FifoWatchdog watchdog(exam.path(), 3);
    // Each strange file is judged both as a web link and as a clicked page link.
    for (const char* name : {"fifo.pdf", "fifo.htm", "to-fifo.txt", "socket.htm", "folder.htm", "big.pdf", "big.htm"})
        for (const LinkSource source : {LinkSource::WebLink, LinkSource::PageLink})
            EXPECT_EQ(decideLinkTarget(inExam(QLatin1String(name)), source, folder(), exam.path()).kind,
                      LinkDecision::Refuse)
                << name;
    EXPECT_FALSE(watchdog.fired()) << "a FIFO was opened in a way that waits";
    // Clears the exam database path set above so it cannot reach later tests.
    resetStartupState();
}

TEST_F(LinkTargetsTest, EveryTokenIsReplacedBeforeTrimming)
{
    // Every token is replaced first and only then are the outer blanks trimmed. The folder is
    // substituted as text, not joined as a path, which is why the double slash in "/p/a//p/b"
    // stays.
    EXPECT_EQ(preparedTarget(QStringLiteral(" [localpath]a/[localpath]b "), LinkSource::WebLink, QStringLiteral("/p")),
              QStringLiteral("/p/a//p/b"));
    // Only the token in lower case is replaced; other spellings stay as written.
    EXPECT_EQ(preparedTarget(QStringLiteral("[LocalPath]a"), LinkSource::WebLink, QStringLiteral("/p")),
              QStringLiteral("[LocalPath]a"));
    // For a contact, only spaces are trimmed, so the leading tab stays and the trailing space
    // goes.
    EXPECT_EQ(preparedTarget(QStringLiteral("\tx "), LinkSource::Contact, QStringLiteral("/p")), QStringLiteral("\tx"))
        << "blanks only";
    // A help text is always taken as relative to the program folder and joined to it with a slash.
    EXPECT_EQ(preparedTarget(QStringLiteral("Help.htm"), LinkSource::Help, QStringLiteral("/p")),
              QStringLiteral("/p/Help.htm"));
    // A favourite is returned unchanged, with neither the token replaced nor the blanks trimmed.
    EXPECT_EQ(preparedTarget(QStringLiteral(" [localpath] "), LinkSource::Favourite, QStringLiteral("/p")),
              QStringLiteral(" [localpath] "));
}

TEST_F(LinkTargetsTest, OpeningSaysAndLogsWhatItRefusesOrCannotOpen)
{
    RecordingUiHooks ui;
    RecordingOpener opener;
    // The log is removed first so that the final count of two lines covers only this test's calls.
    removeDebugLog();

    // A local HTML page counts as a success, but it goes to the program's own view, not to the
    // desktop opener.
    EXPECT_TRUE(openLinkTarget(QStringLiteral("[localpath]Docs/Guide.HTM"), LinkSource::WebLink, opener,
                               QStringLiteral("OpenWebLink")));
    EXPECT_TRUE(opener.opened.empty()) << "an HTML document never reaches the desktop's browser";
    ASSERT_EQ(opener.shown.size(), 1u);
    EXPECT_EQ(opener.shown[0], fileUrl(QStringLiteral("Docs/Guide.HTM")));
    // A page that is shown produces no message.
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(openLinkTarget(QStringLiteral("[localpath]Docs/manual.pdf"), LinkSource::WebLink, opener,
                               QStringLiteral("OpenWebLink")));
    ASSERT_EQ(opener.opened.size(), 1u) << "another document opens on the desktop";
    EXPECT_EQ(opener.opened[0], fileUrl(QStringLiteral("Docs/manual.pdf")));

    // Blanks alone give false, the same as a refusal, but produce no message and no log line.
    EXPECT_FALSE(openLinkTarget(QStringLiteral("   "), LinkSource::WebLink, opener, QStringLiteral("OpenWebLink")));
    EXPECT_TRUE(ui.messages().empty()) << "an empty target opens nothing and says nothing";

    // The script is refused, so opened still holds only the PDF from before, and one message is
    // recorded with style 1 and the application's name as its title.
    EXPECT_FALSE(openLinkTarget(QStringLiteral("[localpath]Docs/run.sh"), LinkSource::WebLink, opener,
                                QStringLiteral("OpenWebLink")));
    EXPECT_EQ(opener.opened.size(), 1u) << "a program is never handed to the desktop";
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("was not opened")));
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Ziduver"));
    EXPECT_EQ(ui.messages()[0].style, 1);

    // Makes the recording opener report failure. The contact's web address is allowed, so the
    // failure comes from opening it, not from judging it.
    opener.succeed = false;
    EXPECT_FALSE(openLinkTarget(QStringLiteral("https://example.org/"), LinkSource::Contact, opener,
                                QStringLiteral("mnuHelpContact_Click")));
    ASSERT_EQ(ui.messages().size(), 2u);
    // A failed open is reported as the quoted target followed by "could not be opened."
    EXPECT_EQ(ui.messages()[1].text, QStringLiteral("\"https://example.org/\" could not be opened."));

    // The log holds only the two failures: one line for the refusal, carrying the caller's name,
    // and one for the failed open, starting with its message. The successful opens and the empty
    // target write no log line.
    const QStringList lines = debugLogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" : OpenWebLink : frmMain ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"https://example.org/\" could not be opened. : "
                                                   "mnuHelpContact_Click : frmMain ")));
}
