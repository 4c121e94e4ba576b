#include "platform/db/Connection.h"
#include "platform/db/ErrorWords.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using db::Connection;
using db::DbError;
using db::ErrorClass;

namespace {

void put32(QByteArray& bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
}

const QByteArray kJournalMagic = QByteArray::fromHex("d9d505f920a163d7");

// A rollback journal of no pages that names a super-journal: the journal a
// stranger ships beside an exam so that opening it deletes the named file.
QByteArray journalNaming(const QByteArray& superJournal, quint32 databasePages, quint32 pageSize)
{
    QByteArray journal = kJournalMagic;
    put32(journal, 0);             // pages in the journal
    put32(journal, 0x12345678);    // checksum seed
    put32(journal, databasePages); // database size before the transaction
    put32(journal, 512);           // sector size
    put32(journal, pageSize);
    journal.append(512 - journal.size(), '\0');
    put32(journal, 0x40000000 / pageSize + 1); // the page number that marks the name
    journal.append(superJournal);
    quint32 checksum = 0;
    for (const char c : superJournal)
        checksum += quint32(qint32(c));
    put32(journal, quint32(superJournal.size()));
    put32(journal, checksum);
    journal.append(kJournalMagic);
    return journal;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class ConfinedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        exam = home.file(QStringLiteral("Data/Evil/evil.qzr"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(exam).path()));
        Connection db = Connection::create(exam);
        db.execScript(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
                                     "INSERT INTO t VALUES (1, 'one'), (2, 'two')"));
        pageSize = quint32(db.scalar(QStringLiteral("PRAGMA page_size")).toInt());
        pages = quint32(db.scalar(QStringLiteral("PRAGMA page_count")).toInt());
    }

    // The cause the user reads when opening and reading the exam fails.
    QString causeOfOpening()
    {
        try {
            Connection::openFile(exam).scalar(QStringLiteral("SELECT count(*) FROM t"));
        } catch (const DbError& error) {
            EXPECT_EQ(error.errorClass(), ErrorClass::CannotOpen);
            return db::causeInWords(error);
        }
        return QStringLiteral("<opened>");
    }

    TempHome home;
    QString exam;
    quint32 pageSize = 0;
    quint32 pages = 0;
};

// Whatever file a journal beside the exam names, absolute or relative to the
// folder the program started in, opening and reading the exam leaves it as
// it was. The exam opens, or, when the journal names the exam's own journal,
// is refused with why.
TEST_F(ConfinedFiles, AJournalNamingAnotherFileTouchesNothing)
{
    const QString outside = home.file(QStringLiteral("elsewhere/.bashrc"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(outside).path()));
    writeFile(outside, "keep me");
    writeFile(home.file(QStringLiteral("Ziduver.QZR")), "the system database");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));

    const QByteArray named[] = {outside.toUtf8(), QByteArrayLiteral("Ziduver.QZR"),
                                (exam + QStringLiteral("-journal")).toUtf8(), (exam + QStringLiteral("-wal")).toUtf8()};
    for (const QByteArray& name : named) {
        SCOPED_TRACE(name.toStdString());
        writeFile(exam + QStringLiteral("-journal"), journalNaming(name, pages, pageSize));
        const bool namesItsOwnJournal = name.endsWith("-journal");
        try {
            Connection db = Connection::openFile(exam);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(v) FROM t")).toString(), QStringLiteral("one,two"));
            EXPECT_FALSE(namesItsOwnJournal);
        } catch (const DbError& error) {
            EXPECT_TRUE(namesItsOwnJournal);
            EXPECT_EQ(db::causeInWords(error),
                      QStringLiteral("cannot be opened: its journal names another file to remove, ") + name);
        }
        EXPECT_EQ(readAll(outside), QByteArray("keep me"));
        EXPECT_EQ(readAll(home.file(QStringLiteral("Ziduver.QZR"))), QByteArray("the system database"));
    }
    QDir::setCurrent(before);
}

// A companion of the exam that is not a regular file is refused with its
// name and why, at once: a named pipe would hold the open for ever.
TEST_F(ConfinedFiles, ACompanionThatIsNotARegularFileIsRefusedByName)
{
    alarm(60); // a hang is a failure, not a stalled suite
    const QString target = home.file(QStringLiteral("target"));
    writeFile(target, journalNaming({}, pages, pageSize));
    struct Case {
        const char* suffix;
        const char* kind;
        const char* why;
    };
    const Case cases[] = {
        {"-journal", "fifo", "is a named pipe, not a regular file"},
        {"-journal", "folder", "is a folder, not a regular file"},
        {"-journal", "link", "is a symbolic link, not a regular file"},
        {"-wal", "fifo", "is a named pipe, not a regular file"},
        {"-wal", "folder", "is a folder, not a regular file"},
        {"-shm", "fifo", "is a named pipe, not a regular file"},
        {"-shm", "link", "is a symbolic link, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " " + c.kind);
        const QString companion = exam + QLatin1String(c.suffix);
        // The shared-memory file belongs to an exam kept in write-ahead-log
        // mode.
        Connection::openFile(exam).execScript(QLatin1String(c.suffix == std::string("-shm") ? "PRAGMA journal_mode=WAL"
                                                                                       : "PRAGMA journal_mode=DELETE"));
        const QByteArray name = companion.toUtf8();
        if (QByteArray(c.kind) == "fifo")
            ASSERT_EQ(mkfifo(name.constData(), 0600), 0);
        else if (QByteArray(c.kind) == "folder")
            ASSERT_TRUE(QDir().mkdir(companion));
        else
            ASSERT_TRUE(QFile::link(target, companion));

        const QString cause = causeOfOpening();
        EXPECT_TRUE(cause.contains(QLatin1String(c.why))) << cause.toStdString();
        EXPECT_TRUE(cause.contains(companion)) << cause.toStdString();
        EXPECT_EQ(readAll(target), journalNaming({}, pages, pageSize));
        if (QByteArray(c.kind) == "folder")
            QDir(companion).removeRecursively();
        else
            QFile::remove(companion);
        EXPECT_EQ(causeOfOpening(), QStringLiteral("<opened>"));
    }
    alarm(0);
}

// A journal that is a hard link to another file would have SQLite write its
// pages over that file, whether the journal looks hot (read at the first
// read) or not (written at the first write): it is refused by name, and the
// other file is left as it was.
TEST_F(ConfinedFiles, AJournalWithAnotherNameElsewhereIsRefused)
{
    const QByteArray contents[] = {QByteArray("a user's own text, not a journal\n").repeated(40),
                                   QByteArray(1, '\0') + QByteArray("starts with a zero byte\n").repeated(40)};
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.left(8).toHex().toStdString());
        const QString victim = home.file(QStringLiteral("victim.txt"));
        writeFile(victim, content);
        const QString journal = exam + QStringLiteral("-journal");
        ASSERT_EQ(::link(victim.toUtf8().constData(), journal.toUtf8().constData()), 0);
        try {
            Connection db = Connection::openFile(exam);
            db.exec(QStringLiteral("INSERT INTO t (v) VALUES ('three')"));
            ADD_FAILURE() << "the exam was read and written through a shared journal";
        } catch (const DbError& error) {
            EXPECT_EQ(db::causeInWords(error),
                      QStringLiteral("cannot be opened: ") + QFileInfo(journal).canonicalFilePath()
                          + QStringLiteral(" beside it has another name elsewhere (a hard link), and writing it "
                                           "would change that file too"));
        }
        EXPECT_EQ(readAll(victim), content);
        QFile::remove(journal);
        QFile::remove(victim);
        EXPECT_EQ(Connection::openFile(exam).scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
    }
}

// An exam file that is a link is refused, so nothing is written at its
// target; so is one that is a folder or a pipe.
TEST_F(ConfinedFiles, ADatabaseThatIsNotARegularFileIsRefused)
{
    const QString real = exam;
    const QByteArray realBytes = readAll(real);
    exam = home.file(QStringLiteral("Data/Sym/sym.qzr"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(exam).path()));
    ASSERT_TRUE(QFile::link(real, exam));
    EXPECT_EQ(causeOfOpening(), QStringLiteral("cannot be opened: it is a symbolic link, not a regular file"));
    EXPECT_THROW(Connection::create(exam), DbError);
    EXPECT_EQ(readAll(real), realBytes);

    exam = home.file(QStringLiteral("pipe.qzr"));
    ASSERT_EQ(mkfifo(exam.toUtf8().constData(), 0600), 0);
    EXPECT_EQ(causeOfOpening(), QStringLiteral("cannot be opened: it is a named pipe, not a regular file"));
}

// A write the program was killed in leaves a journal of its own beside the
// exam; the next open rolls it back through the same layer, and the exam is
// as it was before the write.
TEST_F(ConfinedFiles, AnInterruptedWriteIsRolledBackAtTheNextOpen)
{
    {
        Connection db = Connection::openFile(exam);
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                              "INSERT INTO t (v) SELECT printf('%0500d', i) FROM n"));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Connection db = Connection::openFile(exam);
        // A small cache writes changed pages into the file before the
        // commit, which the journal must then undo.
        db.execScript(QStringLiteral("PRAGMA cache_size=2; BEGIN IMMEDIATE; UPDATE t SET v = 'changed'"));
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(QFileInfo(exam + QStringLiteral("-journal")).size() > 512) << "the write left its journal";

    Connection db = Connection::openFile(exam);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t WHERE v = 'changed'")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2002);
    EXPECT_EQ(db.quickCheckProblem(), QString());
    EXPECT_FALSE(QFileInfo::exists(exam + QStringLiteral("-journal")));
}

// What a connection that only looks reads of a file: its rows, or why it
// was refused.
QString lookedAt(const QString& path)
{
    try {
        return Connection::openToLook(path).scalar(QStringLiteral("SELECT count(*) FROM t")).toString();
    } catch (const DbError& error) {
        return db::causeInWords(error);
    }
}

// The same as a user who cannot write the file: root, who can write any
// file, looks from a child process that has become nobody.
QString lookedAtAsAnotherUser(const QString& path)
{
    if (::geteuid() != 0)
        return lookedAt(path);
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("<no pipe>");
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        const bool dropped = ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0;
        const QByteArray seen = dropped ? lookedAt(path).toUtf8() : QByteArray("<still root>");
        [[maybe_unused]] const ssize_t written = ::write(channel[1], seen.constData(), size_t(seen.size()));
        _exit(0);
    }
    ::close(channel[1]);
    QByteArray seen;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        seen.append(buffer, int(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(seen);
}

// A database in write-ahead-log mode that the program cannot write (another
// user's, or on a disk that is read-only) cannot be taken alone to be read:
// without a log beside it, it is read as it stands; with a log but no
// shared memory, it is refused by name, since reading that log would make
// one. Nothing beside it is made either way.
TEST_F(ConfinedFiles, ADatabaseInWriteAheadLogModeThatCannotBeWrittenIsReadAsItStands)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString plain = QDir(dir.path()).filePath(QStringLiteral("plain.qzr"));
    const QString logged = QDir(dir.path()).filePath(QStringLiteral("logged.qzr"));
    ASSERT_TRUE(QFile::copy(exam, plain));
    Connection::openFile(plain).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    {
        Connection live = Connection::openFile(plain);
        live.execScript(QStringLiteral("PRAGMA wal_autocheckpoint=0; INSERT INTO t VALUES (3, 'three')"));
        ASSERT_TRUE(QFile::copy(plain, logged));
        ASSERT_TRUE(QFile::copy(plain + QStringLiteral("-wal"), logged + QStringLiteral("-wal")));
        live.exec(QStringLiteral("DELETE FROM t WHERE id = 3"));
    }
    for (const QString& file : {plain, logged, logged + QStringLiteral("-wal")})
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    const QByteArray plainBytes = readAll(plain);
    const QByteArray loggedBytes = readAll(logged);

    EXPECT_EQ(lookedAtAsAnotherUser(plain), QStringLiteral("2"));
    EXPECT_EQ(lookedAtAsAnotherUser(logged), QStringLiteral("cannot be opened: its log ") + logged
                                                 + QStringLiteral("-wal cannot be read without making a shared-memory "
                                                                  "file beside it, and the file cannot be written"));
    ASSERT_EQ(::chmod(QFile::encodeName(logged).constData(), 0644), 0);
    EXPECT_EQ(lookedAt(logged), QStringLiteral("3")) << "the log is read where the file can be taken alone";
    EXPECT_EQ(readAll(plain), plainBytes);
    EXPECT_EQ(readAll(logged), loggedBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("logged.qzr"), QStringLiteral("logged.qzr-wal"), QStringLiteral("plain.qzr")}));
}

} // namespace
