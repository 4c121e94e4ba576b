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

#include <optional>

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
        {"text that is not hexadecimal", with("note 11 2026-12-11 zz"), "line 5"},
        {"text cut in the middle of a byte", with("note 11 2026-12-11 616"), "line 5"},
        {"text that is not UTF-8", with("note 11 2026-12-11 ff"), "line 5"},
        {"a note to add without text", with("note 11 2026-12-11 2020"), "line 5"},
        {"a day that is not one", with("note 11 2026-02-30 61"), "line 5"},
        {"a question code beyond 32 bits", with("note 2147483648 2026-12-11 61"), "line 5"},
        {"a record of no known kind", with("answer 11 1"), "line 5"},
        {"a field too many", with("note 11 2026-12-11 61 61"), "line 5"},
        {"a note too many", with(firstNote + "\nnote 11 2026-12-11 61"), "cut short"},
        {"truncated", good.left(good.size() - 2), "cut short"},
        {"a file of kept answers", "Ziduver kept answers 1\nuser 2\nexam 00\nkept 2026-12-11T09:30:05\nend 0\n",
         "not a file of kept notes"},
        {"another version", QByteArray(good).replace("notes 1\n", "notes 2\n"), "another version (2)"},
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
        keptnotes::NoteAtProgramEnd typed;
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
    EXPECT_TRUE(outcome.message().startsWith(QLatin1String("2 note(s) that could not be saved when the program ended")))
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
