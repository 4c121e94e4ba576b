#include "notes/KeptNotes.h"

#include "foundation/SharedState.h"
#include "foundation/SystemDatabase.h"
#include "foundation/UserNotesTable.h"
#include "platform/db/Connection.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/SystemAccounts.h"
#include "tests/support/TempHome.h"
#include "tests/support/UserDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kUser = 2;
const QString kExam = QStringLiteral("EX/1 é");
const QDate kDay(2026, 12, 11);

KeptNote added(int questCode, const QString& text)
{
    KeptNote note;
    note.questCode = questCode;
    note.day = kDay;
    note.text = text;
    return note;
}

KeptNote edited(qint64 noteId, int questCode, const QString& text)
{
    KeptNote note;
    note.change = KeptNote::Change::Edit;
    note.noteId = noteId;
    note.questCode = questCode;
    note.text = text;
    return note;
}

KeptNotes sample(std::vector<KeptNote> notes)
{
    KeptNotes kept;
    kept.userCode = kUser;
    kept.examCode = kExam;
    kept.keptAt = QDateTime(kDay, QTime(9, 30, 5));
    static_cast<keptfile::Heading&>(kept) = keptfile::stamped(kept);
    kept.notes = std::move(notes);
    return kept;
}

// "user|question|date|text" per note, by key.
QStringList storedNotes(db::Connection& exam)
{
    QStringList rows;
    for (const db::Row& row : exam.query(QStringLiteral(
             "SELECT Qn_UserCode, Qn_QuestCode, Qn_ExamDate, Qn_noteDesc FROM Qe_UserNotes ORDER BY Qn_NoteID")))
        rows << QStringList{row.text(0), row.text(1), row.text(2), row.text(3)}.join(QLatin1Char('|'));
    return rows;
}

// Notes to add and edits, of any text, read back as kept; every damaged
// file is refused whole by why, and a file of kept answers is not one of
// notes.
TEST(KeptNotes, AKeepFileReadsBackAsWrittenAndADamagedOneIsRefusedWhole)
{
    const KeptNotes kept = sample({added(11, QStringLiteral("  two lines\nand é, 漢字 ")), edited(5, 12, QString()),
                                   edited(4294967296LL, 40000, QStringLiteral("end 3\nnote 1"))});
    const QByteArray good = keptnotes::encode(kept);
    const keptnotes::Decoded read = keptnotes::decode(good);
    ASSERT_TRUE(read.kept) << read.problem.toStdString();
    EXPECT_EQ(read.kept->userCode, kUser);
    EXPECT_EQ(read.kept->examCode, kExam);
    EXPECT_EQ(read.kept->keptAt, kept.keptAt);
    EXPECT_EQ(read.kept->notes, kept.notes);

    const QByteArray firstNote =
        "note 11 2026-12-11 " + QString::fromUtf8("  two lines\nand é, 漢字 ").toUtf8().toHex();
    ASSERT_TRUE(good.contains(firstNote));
    const auto with = [&](const QByteArray& line) { return QByteArray(good).replace(firstNote, line); };
    const struct {
        const char* name;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"text that is not hexadecimal", with("note 11 2026-12-11 zz"), "line 7"},
        {"text cut in the middle of a byte", with("note 11 2026-12-11 616"), "line 7"},
        {"text that is not UTF-8", with("note 11 2026-12-11 ff"), "line 7"},
        {"a note to add without text", with("note 11 2026-12-11 2020"), "line 7"},
        {"a day that is not one", with("note 11 2026-02-30 61"), "line 7"},
        {"a question code beyond 32 bits", with("note 2147483648 2026-12-11 61"), "line 7"},
        {"a record of no known kind", with("answer 11 1"), "line 7"},
        {"a field too many", with("note 11 2026-12-11 61 61"), "line 7"},
        {"a note too many", with(firstNote + "\nnote 11 2026-12-11 61"), "cut short"},
        {"truncated", good.left(good.size() - 2), "cut short"},
        {"a file of kept answers", "Ziduver kept answers 1\nuser 2\nexam 00\nkept 2026-12-11T09:30:05\nend 0\n",
         "not a file of kept notes"},
        {"another version", QByteArray(good).replace("notes 2\n", "notes 3\n"), "another version (3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const keptnotes::Decoded decoded = keptnotes::decode(c.bytes);
        EXPECT_FALSE(decoded.kept);
        EXPECT_TRUE(decoded.problem.contains(QLatin1String(c.why))) << decoded.problem.toStdString();
    }
}

// As the program ends a typed note is saved as its button would save it;
// one the exam database cannot take is kept and saved at the next login to
// that exam, once, with a message. An empty note or a removed account keeps
// nothing.
TEST(KeptNotes, ANoteTheDatabaseCannotTakeAsTheProgramEndsIsKeptAndSavedAtTheNextLogin)
{
    TempHome home;
    const SystemAccounts accounts{kUser, 4};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 3, 1);
    const qint64 noteId = UserNotesTable(bank.conn()).addNote(kUser, 12, QStringLiteral("stored"), kDay.addDays(-1));
    const QString folder = home.file(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(folder));

    enum class Refuse { Nothing, Insert, Update };
    const struct {
        const char* name;
        KeptNote note;
        Refuse refuse;
        bool removedAccount;
        bool safe; // saved or kept
    } cases[] = {
        {"a note to add the database refuses", added(11, QStringLiteral("typed\nnever saved")), Refuse::Insert, false,
         true},
        {"an edit the database refuses", edited(noteId, 12, QStringLiteral("edited")), Refuse::Update, false, true},
        {"an empty note", added(11, QStringLiteral(" \n ")), Refuse::Insert, false, false},
        {"a removed account", added(13, QStringLiteral("gone")), Refuse::Insert, true, false},
        {"a note the database takes", added(13, QStringLiteral("saved at once")), Refuse::Nothing, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FailingWrites> refuse;
        if (c.refuse != Refuse::Nothing)
            refuse.emplace(bank.path(), QStringLiteral("Qe_UserNotes"), 0,
                           c.refuse == Refuse::Insert ? FailingWrites::Write::Insert : FailingWrites::Write::Update);
        keptnotes::TypedNote typed;
        typed.examCode = kExam;
        typed.examPath = bank.path();
        typed.account = c.removedAccount ? accounts.account(4) : accounts.account(kUser);
        if (c.removedAccount)
            accounts.remove(4);
        typed.note = c.note;
        EXPECT_EQ(keptnotes::saveAtProgramEnd(typed, {folder}), c.safe);
    }
    EXPECT_EQ(storedNotes(bank.conn()),
              (QStringList{QStringLiteral("2|12|2026-12-10|stored"), QStringLiteral("2|13|2026-12-11|saved at once")}));
    const QStringList kept = keptnotes::keptFiles(folder, kUser, kExam);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_TRUE(keptnotes::keptFiles(folder, 4, kExam).isEmpty());

    const keptnotes::Replay outcome = keptnotes::replay(bank.conn(), folder, accounts.account(kUser), kExam);
    EXPECT_EQ(outcome.notesSaved, 2);
    EXPECT_EQ(outcome.filesWritten, kept);
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(outcome.message().startsWith(
        QLatin1String("2 note(s) that could not be saved when they were typed were saved")))
        << outcome.message().toStdString();
    EXPECT_EQ(
        storedNotes(bank.conn()),
        (QStringList{QStringLiteral("2|12|2026-12-10|edited"), QStringLiteral("2|13|2026-12-11|saved at once"),
                     QStringLiteral("2|11|") + kDay.toString(Qt::ISODate) + QStringLiteral("|typed\r\nnever saved")}));
    EXPECT_TRUE(keptnotes::keptFiles(folder, kUser, kExam).isEmpty()) << "saved once, not at every login";
    EXPECT_EQ(keptnotes::replay(bank.conn(), folder, accounts.account(kUser), kExam).message(), QString());
}

// A kept note goes only into its own exam, and an edit only into the note it
// was made to: a database holding another exam, a note that is now another
// question's or another user's leave the file in place, named; an edit of a
// note deleted since changes nothing, as its Save would; a file that says
// another user or exam than its name is refused.
TEST(KeptNotes, KeptNotesGoOnlyIntoTheirExamAndTheNoteTheyChange)
{
    TempHome home;
    const SystemAccounts accounts{kUser, 4};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 3, 1);
    UserNotesTable notes(bank.conn());
    const qint64 others = notes.addNote(4, 12, QStringLiteral("another user's"), kDay);
    const qint64 mine = notes.addNote(kUser, 12, QStringLiteral("mine"), kDay);
    const QStringList before = storedNotes(bank.conn());

    const struct {
        const char* name;
        std::vector<KeptNote> notes;
        const char* why; // "" when saved
    } cases[] = {
        {"an edit of another user's note",
         {added(11, QStringLiteral("a")), edited(others, 12, QStringLiteral("x"))},
         "no longer the note on question 12 of yours"},
        {"an edit of a note on another question",
         {edited(mine, 13, QStringLiteral("x"))},
         "no longer the note on question 13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome folder;
        QString path;
        ASSERT_EQ(keptnotes::keep({folder.path()}, sample(c.notes), &path), QString());
        const keptnotes::Replay outcome = keptnotes::replay(bank.conn(), folder.path(), accounts.account(kUser), kExam);
        EXPECT_EQ(outcome.notesSaved, 0);
        ASSERT_EQ(outcome.problems.size(), 1);
        EXPECT_TRUE(outcome.problems[0].contains(QLatin1String(c.why))) << outcome.problems[0].toStdString();
        EXPECT_TRUE(outcome.problems[0].contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(storedNotes(bank.conn()), before) << "nothing of the file is written";
    }

    // Another exam in the database: nothing is read or written.
    {
        ExamBankFixture other;
        other.writer().addExam({QStringLiteral("OTHER"), QStringLiteral("Another")});
        TempHome folder;
        QString path;
        ASSERT_EQ(keptnotes::keep({folder.path()}, sample({added(11, QStringLiteral("a"))}), &path), QString());
        const keptnotes::Replay outcome =
            keptnotes::replay(other.conn(), folder.path(), accounts.account(kUser), kExam);
        ASSERT_EQ(outcome.problems.size(), 1);
        EXPECT_TRUE(outcome.problems[0].contains(QLatin1String("another exam (OTHER)")))
            << outcome.problems[0].toStdString();
        EXPECT_TRUE(storedNotes(other.conn()).isEmpty());
        EXPECT_TRUE(QFileInfo::exists(path));
    }

    // A note deleted since: the edit changes nothing and the file goes.
    {
        TempHome folder;
        ASSERT_EQ(keptnotes::keep({folder.path()}, sample({edited(mine + 100, 12, QStringLiteral("x"))})), QString());
        const keptnotes::Replay outcome = keptnotes::replay(bank.conn(), folder.path(), accounts.account(kUser), kExam);
        EXPECT_EQ(outcome.editsOfNotesGone, 1);
        EXPECT_TRUE(outcome.message().contains(QLatin1String("deleted since"))) << outcome.message().toStdString();
        EXPECT_TRUE(keptnotes::keptFiles(folder.path(), kUser, kExam).isEmpty());
        EXPECT_EQ(storedNotes(bank.conn()), before);
    }

    // A file renamed to another user is refused, and the administrator's
    // edit reaches any user's note.
    {
        TempHome folder;
        QString path;
        ASSERT_EQ(keptnotes::keep({folder.path()}, sample({edited(others, 12, QStringLiteral("by the admin"))}), &path),
                  QString());
        const QString renamed = QString(path).replace(QStringLiteral("-u2-"), QStringLiteral("-u0-"));
        ASSERT_TRUE(QFile::rename(path, renamed));
        keptnotes::Replay outcome = keptnotes::replay(bank.conn(), folder.path(), accounts.account(0), kExam);
        ASSERT_EQ(outcome.problems.size(), 1);
        EXPECT_TRUE(outcome.problems[0].contains(QLatin1String("another user or exam")))
            << outcome.problems[0].toStdString();
        KeptNotes admins = sample({edited(others, 12, QStringLiteral("by the admin"))});
        admins.userCode = 0;
        ASSERT_TRUE(QFile::remove(renamed));
        ASSERT_EQ(keptnotes::keep({folder.path()}, admins), QString());
        outcome = keptnotes::replay(bank.conn(), folder.path(), accounts.account(0), kExam);
        EXPECT_EQ(outcome.notesSaved, 1);
        EXPECT_EQ(storedNotes(bank.conn())[0], QStringLiteral("4|12|2026-12-11|by the admin"));
    }
}

// The login's part: the logged-in user's notes of the logged-in exam, kept
// beside the system database or in his own data folder, one message over
// the main window; the exam of an edited note is known by its path.
TEST(KeptNotes, ALoginSavesTheUsersKeptNotesFromEitherFolderAndSaysSo)
{
    TempHome home;
    const UserDataFolder data;
    const SystemAccounts accounts{kUser, 4};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 2, 1);
    gStartup.gSysDbPath = home.file(QStringLiteral("Ziduver.QZR"));
    gStartup.gSysConnStr = accounts.connectionString();
    gLogin.gAppName = QStringLiteral("Ziduver Test");
    gLogin.gExamConnStr = bank.connectionString();
    gLogin.gExamDbPath = bank.path();
    gLogin.gExamCode = kExam;
    const QStringList folders = keptfile::keepFolders(gStartup.gSysDbPath);
    ASSERT_EQ(keptnotes::keep({folders[0]}, sample({added(11, QStringLiteral("beside"))})), QString());
    ASSERT_EQ(keptnotes::keep({folders[1]}, sample({added(12, QStringLiteral("in the user's folder"))})), QString());
    KeptNotes another = sample({added(11, QStringLiteral("another user's"))});
    another.userCode = 4;
    ASSERT_EQ(keptnotes::keep({folders[0]}, another), QString());

    gLogin.gUserCode = QStringLiteral("3");
    EXPECT_EQ(keptnotes::saveKeptAtLogin(), QString()) << "another user's login saves nothing";

    gLogin.gUserCode = QString::number(kUser);
    const QString told = keptnotes::saveKeptAtLogin();
    EXPECT_TRUE(told.startsWith(QLatin1String("2 note(s)"))) << told.toStdString();
    EXPECT_EQ(storedNotes(bank.conn()).size(), 2);
    for (const QString& folder : folders)
        EXPECT_TRUE(keptnotes::keptFiles(folder, kUser, kExam).isEmpty());
    EXPECT_EQ(keptnotes::keptFiles(folders[0], 4, kExam).size(), 1);

    // An edited note's exam: the logged-in exam's by its file, another
    // attached exam's by its row, none for a file not attached.
    TempHome other;
    {
        db::Connection system = db::Connection::openFile(accounts.path());
        SystemDatabase(system).addExam(other.file(QStringLiteral("b.qzr")), QStringLiteral("EXB"), QStringLiteral("B"));
    }
    other.write(QStringLiteral("b.qzr"), "b");
    EXPECT_EQ(keptnotes::examCodeOfPath(bank.path()), kExam);
    EXPECT_EQ(keptnotes::examCodeOfPath(QStringLiteral(" ") + other.file(QStringLiteral("b.qzr"))),
              QStringLiteral("EXB"));
    EXPECT_EQ(keptnotes::examCodeOfPath(other.file(QStringLiteral("c.qzr"))), QString());
    resetStartupState();
}

} // namespace

namespace {

// Two copies of the program logging in as the same user at once, each on a
// connection of its own, meet on the same kept files: every note is saved
// once, and neither says a file could not be removed.
TEST(KeptNotes, TwoLoginsAtOnceSaveEachKeptNoteOnce)
{
    TempHome home;
    const SystemAccounts accounts{kUser};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 3, 1);
    constexpr int kFiles = 30;
    for (int i = 0; i < kFiles; ++i)
        ASSERT_EQ(keptnotes::keep({home.path()}, sample({added(11 + i % 3, QStringLiteral("note %1").arg(i))})),
                  QString());
    const QString path = bank.path();
    // No connection of this process crosses the fork.
    bank.conn().close();
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2] = {};
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            char go = 0;
            // Both go when the test closes its end.
            while (::read(start[0], &go, 1) < 0 && errno == EINTR) { }
            db::Connection exam = db::Connection::openFile(path);
            const keptnotes::Replay outcome = keptnotes::replay(exam, home.path(), accounts.account(kUser), kExam);
            _exit(outcome.problems.isEmpty() ? 0 : 1);
        }
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a login told of a problem";
    }
    db::Connection exam = db::Connection::openFile(path);
    QStringList texts;
    for (const QString& row : storedNotes(exam))
        texts << row.section(QLatin1Char('|'), 3);
    texts.sort();
    QStringList expected;
    for (int i = 0; i < kFiles; ++i)
        expected << QStringLiteral("note %1").arg(i);
    expected.sort();
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(keptfile::pendingFiles({home.path()}, {QByteArrayLiteral("notes")}, kUser, kExam).isEmpty());
}

// Two edits of one note kept in two time zones (the zone changed between
// them), the later beside the system database and the earlier in the
// user's folder: the login saves them in the order they were kept, so the
// later edit stays.
TEST(KeptNotes, KeptEditsAreSavedInTheOrderTheyWereKeptWhateverTheTimeZone)
{
    TempHome home;
    TempHome userFolder;
    const SystemAccounts accounts{kUser};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 3, 1);
    const qint64 mine = UserNotesTable(bank.conn()).addNote(kUser, 12, QStringLiteral("stored"), kDay);
    KeptNotes earlier = sample({edited(mine, 12, QStringLiteral("earlier edit"))});
    earlier.keptAt = QDateTime(kDay, QTime(10, 0), Qt::OffsetFromUTC, 0);
    KeptNotes later = sample({edited(mine, 12, QStringLiteral("later edit"))});
    later.keptAt = QDateTime(kDay, QTime(9, 30), Qt::OffsetFromUTC, -2 * 3600);
    ASSERT_EQ(keptnotes::keep({userFolder.path()}, earlier), QString());
    ASSERT_EQ(keptnotes::keep({home.path()}, later), QString());

    const keptnotes::Replay outcome =
        keptnotes::replay(bank.conn(), {home.path(), userFolder.path()}, accounts.account(kUser), kExam);
    EXPECT_EQ(outcome.notesSaved, 2);
    EXPECT_EQ(storedNotes(bank.conn()), QStringList{QStringLiteral("2|12|2026-12-11|later edit")});
}

// The note editor's Save of a note that is no longer in the file as it was
// listed (deleted, or another user's in another copy of the exam): nothing
// is written over, what was typed is kept and the user told where; when no
// folder takes it, he is told that and why, and the text stays his to save.
TEST(KeptNotes, AnEditThatFindsNoNoteIsKeptAndTheUserToldWhere)
{
    TempHome home;
    const SystemAccounts accounts{kUser, 4};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 3, 1);
    const qint64 others = UserNotesTable(bank.conn()).addNote(4, 12, QStringLiteral("another user's"), kDay);
    const QStringList before = storedNotes(bank.conn());
    keptnotes::TypedNote typed;
    typed.examCode = kExam;
    typed.examPath = bank.path();
    typed.account = accounts.account(kUser);
    typed.owner = kUser;
    typed.note = edited(others, 12, QStringLiteral("typed"));

    const keptnotes::EditSave saved = keptnotes::saveEdit(typed, {home.path()});
    EXPECT_TRUE(saved.stored);
    EXPECT_TRUE(saved.message.contains(QLatin1String("no longer holds the note"))) << saved.message.toStdString();
    EXPECT_TRUE(saved.message.contains(QStringLiteral("kept in ") + QDir::toNativeSeparators(saved.keptPath)))
        << saved.message.toStdString();
    EXPECT_EQ(keptnotes::keptFiles(home.path(), kUser, kExam), QStringList{saved.keptPath});
    EXPECT_EQ(storedNotes(bank.conn()), before);

    home.write(QStringLiteral("plain"), "a file where a folder should be");
    const keptnotes::EditSave notKept = keptnotes::saveEdit(typed, {home.file(QStringLiteral("plain/kept"))});
    EXPECT_FALSE(notKept.stored);
    EXPECT_TRUE(notKept.message.contains(QLatin1String("could not be kept for your next login either")))
        << notKept.message.toStdString();
    EXPECT_TRUE(notKept.message.contains(QDir::toNativeSeparators(home.file(QStringLiteral("plain/kept")))));
    EXPECT_EQ(storedNotes(bank.conn()), before);
}

// A link named like a kept file, to a kept file elsewhere or to nothing, is
// never followed at the login: the links are named in one text and left as
// they are, and the user's own file beside them is saved. A pipe named like
// one is refused by name without waiting for a writer.
TEST(KeptNotes, ALoginNeverFollowsALinkNamedLikeAKeptFile)
{
    TempHome home;
    TempHome elsewhere;
    const SystemAccounts accounts{kUser};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 3, 1);
    QString outside;
    ASSERT_EQ(keptnotes::keep({elsewhere.path()}, sample({added(11, QStringLiteral("planted"))}), &outside), QString());
    const QByteArray outsideBytes = [&] {
        QFile file(outside);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QString prefix = keptfile::filePrefix({QByteArrayLiteral("notes")}, kUser, kExam);
    const QString toAFile = home.file(prefix + QStringLiteral("20261211T093005Z-p1-001.txt"));
    const QString dangling = home.file(prefix + QStringLiteral("20261211T093005Z-p1-002.txt"));
    ASSERT_TRUE(QFile::link(outside, toAFile));
    ASSERT_TRUE(QFile::link(elsewhere.file(QStringLiteral("nothing")), dangling));
    const QString pipe = home.file(prefix + QStringLiteral("20261211T093005Z-p1-003.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_EQ(keptnotes::keep({home.path()}, sample({added(12, QStringLiteral("mine"))})), QString());

    keptnotes::Replay outcome = keptnotes::replay(bank.conn(), home.path(), accounts.account(kUser), kExam);
    EXPECT_EQ(outcome.notesSaved, 1);
    EXPECT_EQ(storedNotes(bank.conn()), QStringList{QStringLiteral("2|12|2026-12-11|mine")});
    ASSERT_EQ(outcome.problems.size(), 2);
    EXPECT_EQ(outcome.problems[0],
              keptfile::refusedFileText(QStringLiteral("Notes kept earlier could not be saved"), pipe,
                                        QStringLiteral("it is not a regular file")));
    EXPECT_TRUE(QFileInfo(pipe).exists()) << "given back its name";
    outcome.problems.removeFirst();
    EXPECT_TRUE(outcome.problems[0].startsWith(QLatin1String("2 file(s) named like kept notes of yours are links")))
        << outcome.problems[0].toStdString();
    for (const QString& link : {toAFile, dangling}) {
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "left as it is";
        EXPECT_TRUE(outcome.problems[0].contains(QDir::toNativeSeparators(link)));
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere.file(QStringLiteral("nothing"))));
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), outsideBytes);
}

} // namespace
