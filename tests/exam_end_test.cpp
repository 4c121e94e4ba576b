/*
 * Tests ExamEnd, which saves an exam's answers into the exam's database file at End Exam and when
 * the program ends. Each test sets the global login and startup state, then builds a temporary
 * home, recording UI hooks, an exam bank fixture and system accounts for one user. It fills an
 * ExamSession with a connection, answered questions in the `msflex` grid and `QuestionsReached`,
 * then runs `writeProgress` with `Asking::User` or `Asking::Nobody`. It then checks the returned
 * success, `settled()`, every message shown, the Qe_Progress rows and the files of kept answers.
 * Scripted Yes/No answers are queued with `answerNext` before the call, and `resetStartupState`
 * clears the globals afterwards.
 */
#include "exam/ExamEnd.h"
#include "exam/ExamSaveCheck.h"
#include "exam/ExamSession.h"
#include "exam/KeptAnswers.h"
#include "foundation/FileStamp.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "foundation/UiHooks.h"
#include "platform/db/Connection.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/RuledTables.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/SystemAccounts.h"
#include "tests/support/TempHome.h"
#include "tests/support/UserDataFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <thread>

namespace {

// The one user code for every test. The session's launch, the accounts fixture and each lookup or
// read of kept files must all use it, because kept answers are filed by user and exam code.
constexpr int kUser = 7;

// The answers End Exam saves leave the file known to the launch's save
// check, so the next Start does not read the whole file again.
TEST(ExamEnd, SavedAnswersLeaveTheFileKnownToTheSaveCheck)
{
    TempHome home;
    RecordingUiHooks ui;
    // Called first, so that the count of quick_check statements taken later depends only on what
    // this test's own save leaves behind.
    forgetSoundExamFiles();
    ExamBankFixture bank;
    bank.question(1, 1);
    SystemAccounts accounts{kUser};
    ExamSession session;
    session.ExamConn = db::Connection::openFile(bank.path());
    session.launch.gQuizUserCode = kUser;
    session.launch.gQuizSysConnStr = accounts.connectionString();
    session.msflex.addQuestion(1, 1);
    session.msflex.setText(1, colCorrect, QStringLiteral("0"));
    session.msflex.setText(1, colNoAnswer, QStringLiteral("0"));
    session.QuestionsReached = 1;
    // The first check on the fresh connection must pass; an empty string means no refusal.
    ASSERT_EQ(examSaveRefusal(session.ExamConn), QString());

    ExamEnd end(session);
    // One answered question, so exactly one Qe_Progress row is expected.
    ASSERT_TRUE(end.writeProgress(ExamEnd::Asking::User, nullptr));
    ASSERT_EQ(bank.conn().scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress")).toInt(), 1);
    int checks = 0;
    // The trace is installed only after the save, so it counts the statements of the second check
    // alone. With SQLITE_TRACE_STMT, SQLite calls back as each statement starts, and the last
    // argument is its unexpanded SQL text.
    sqlite3_trace_v2(
        session.ExamConn.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* count, void*, void* sql) {
            if (QString::fromUtf8(static_cast<const char*>(sql)).startsWith(QLatin1String("PRAGMA quick_check")))
                ++*static_cast<int*>(count);
            // SQLite asks trace callbacks to return zero.
            return 0;
        },
        &checks);
    EXPECT_EQ(examSaveRefusal(session.ExamConn), QString());
    // Zero means the second check trusted what the save left and did not scan the file with
    // quick_check.
    EXPECT_EQ(checks, 0);
}

// End Exam with the one question of the bank answered right, after a pass
// stored as `lastPass`: a pass that cannot be closed is told, the answers
// are saved, and the pass stays open.
TEST(ExamEnd, APassThatCannotBeClosedIsToldAndTheAnswersAreKept)
{
    // Three earlier pass numbers: a small one, exactly the int maximum, and the qint64 maximum.
    // For example, 5 is below 2147483647, so the pass closes. The int maximum itself is not below
    // it, so that pass stays open, and so does the qint64 maximum.
    for (const qint64 lastPass :
         {qint64(5), qint64(std::numeric_limits<int>::max()), std::numeric_limits<qint64>::max()}) {
        SCOPED_TRACE(testing::Message() << "last pass " << lastPass);
        TempHome home;
        RecordingUiHooks ui;
        gLogin.gAppName = QStringLiteral("Ziduver Test");
        ExamBankFixture bank;
        bank.question(1, 1);
        // A stored row from an earlier pass numbered `lastPass`, for the same user and question.
        bank.conn().exec(QStringLiteral("INSERT INTO Qe_Progress (userid, QuestionID, Correct, Wrong, NoAns, pass) "
                                        "VALUES (?, 1, 1, 0, 0, ?)"),
                         {kUser, lastPass});
        SystemAccounts accounts{kUser};
        ExamSession session;
        session.ExamConn = db::Connection::openFile(bank.path());
        session.launch.gQuizUserCode = kUser;
        session.launch.gQuizSysConnStr = accounts.connectionString();
        session.msflex.addQuestion(1, 1);
        // Question 1 is marked right, with no "no answer" flag, so the write has one answer to
        // save.
        session.msflex.setText(1, colCorrect, QStringLiteral("1"));
        session.msflex.setText(1, colNoAnswer, QStringLiteral("0"));
        session.QuestionsReached = 1;

        ExamEnd end(session);
        EXPECT_TRUE(end.writeProgress(ExamEnd::Asking::User, nullptr));
        // The exam is settled even when the pass stays open, because the answers themselves were
        // saved.
        EXPECT_TRUE(end.settled());

        const bool closes = lastPass < std::numeric_limits<int>::max();
        // Rows at pass 0 are the pass in progress. None are left when the pass closes, and the one
        // saved answer stays there when it cannot close.
        const QVariant open = bank.conn().scalar(
            QStringLiteral("SELECT count(*) FROM Qe_Progress WHERE userid = ? AND pass = 0"), {kUser});
        EXPECT_EQ(open.toInt(), closes ? 0 : 1);
        if (closes) {
            EXPECT_TRUE(ui.messageTexts().isEmpty());
            // A pass that closes must show no message at all, so the wording check below is
            // skipped.
            continue;
        }
        // The only message names the bank's own path and the highest pass number that can be kept.
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{QStringLiteral("The answers of this exam are saved, but the pass in progress could "
                                             "not be closed.\r\nThe exam database ")
                              + bank.path()
                              + QStringLiteral(" already holds a pass of yours numbered 2147483647 or more, the "
                                               "highest number the program can keep. The pass stays open; clear "
                                               "this exam's history to start counting passes again.")});
    }
}

// The administrator removed the account in another copy while the exam
// ran: End Exam says so once, asks nothing (no try again can bring the
// account back), writes nothing, and the exam is settled, so the window's
// close writes nothing either.
TEST(ExamEnd, ARemovedAccountEndsTheExamWithoutWritingAndSaysWhy)
{
    TempHome home;
    RecordingUiHooks ui;
    gLogin.gAppName = QStringLiteral("Ziduver Test");
    ExamBankFixture bank;
    bank.question(1, 1).question(2, 1);
    // A learning-objective row is added, so the final Qe_LOS count checks a table that is not
    // empty.
    bank.writer().addLearningObjective({1, 1, 1, QStringLiteral("a"), QStringLiteral("b"), 0});
    SystemAccounts accounts{kUser};
    ExamSession session;
    session.ExamConn = db::Connection::openFile(bank.path());
    session.launch.gQuizUserCode = kUser;
    session.launch.gQuizSysConnStr = accounts.connectionString();
    for (int code : {1, 2}) {
        session.msflex.addQuestion(code, 1);
        session.msflex.setText(code, colCorrect, QStringLiteral("1"));
        session.msflex.setText(code, colNoAnswer, QStringLiteral("0"));
    }
    session.QuestionsReached = 2;
    // The account is removed after the session is built and before End Exam runs, as if another
    // copy removed it mid-exam.
    accounts.remove(kUser);

    ExamEnd end(session);
    // The failure is final, so no answer is queued: no "Try again?" box is expected.
    EXPECT_FALSE(end.writeProgress(ExamEnd::Asking::User, nullptr));
    EXPECT_TRUE(end.settled());
    // The close path runs after the failed end. The single expected message and the empty tables
    // below show that it neither writes nor speaks again once the exam is settled.
    end.writeProgressBeforeClosing(nullptr);
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("The results of this exam could not be saved.\r\nYour user account was "
                                         "removed by the administrator: nothing more is saved for it.\r\n"
                                         "Ask your administrator for a new account.")});
    // Neither the progress table nor any learning-objective status may change.
    EXPECT_EQ(bank.conn().scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress")).toInt(), 0);
    EXPECT_EQ(bank.conn().scalar(QStringLiteral("SELECT count(*) FROM Qe_LOS WHERE Qq_Status <> 0")).toInt(), 0);
}

// As the program ends nobody can be asked: a lock another program holds is
// waited for within a bound, and answers that still cannot be written are
// kept for the user's next login to the exam, never dropped.
TEST(ExamEnd, AsTheProgramEndsALockIsWaitedForAndWhatCannotBeWrittenIsKept)
{
    // Three ways the write meets trouble as the program ends: a short lock, a lock longer than the
    // bound, and no lock but a failing write.
    enum class Hold { ReleasedAfterASecond, Throughout, NoLockButAFailingWrite };
    const struct {
        const char* name;
        Hold hold;
        bool written;
    } cases[] = {
        {"a lock released after a second", Hold::ReleasedAfterASecond, true},
        {"a lock held throughout", Hold::Throughout, false},
        {"a write the database refuses", Hold::NoLockButAFailingWrite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        RecordingUiHooks ui;
        ExamBankFixture bank;
        bank.questions(1, 2, 1);
        // The system database path lies in the temporary home, so answers that are kept land under
        // `home.path()`, where they are looked for below.
        gStartup.gSysDbPath = home.file(QStringLiteral("Ziduver.QZR"));
        // Together with `kUser`, this exam code names the kept file that is read back at the end.
        gLogin.gExamCode = QStringLiteral("EX1");
        ExamSession session;
        session.ExamConn = db::Connection::openFile(bank.path());
        session.launch.gQuizUserCode = kUser;
        const SystemAccounts accounts{kUser};
        session.launch.gQuizSysConnStr = accounts.connectionString();
        for (int code : {1, 2}) {
            session.msflex.addQuestion(code, 1);
            // Question 1 is right and question 2 wrong, which is why the kept answers read back as
            // {1,true},{2,false}.
            session.msflex.setText(code, colCorrect, code == 1 ? QStringLiteral("1") : QStringLiteral("0"));
            session.msflex.setText(code, colNoAnswer, QStringLiteral("0"));
        }
        session.QuestionsReached = 2;

        // Shared with the holder thread: `locked` says the exclusive lock is taken, and `release`
        // lets the holder end its wait early.
        std::atomic<bool> locked = false;
        std::atomic<bool> release = false;
        std::thread holder;
        std::optional<FailingWrites> refuse;
        // No lock in this case: a FailingWrites on the bank's Qe_Progress is reached from the
        // session's connection. It lives until `refuse.reset()` below.
        if (c.hold == Hold::NoLockButAFailingWrite) {
            refuse.emplace(bank.path(), QStringLiteral("Qe_Progress"), 0);
            refuse->reach(session.ExamConn);
        } else {
            // The holder uses its own connection and takes BEGIN EXCLUSIVE. It holds for 1 s, or
            // for up to 30 s unless `release` is set, then rolls back. The path and hold kind are
            // copied into the thread; the atomics are shared by reference.
            holder = std::thread([&, path = bank.path(), hold = c.hold] {
                db::Connection other = db::Connection::openFile(path);
                other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
                locked = true;
                const auto until = std::chrono::steady_clock::now()
                    + (hold == Hold::ReleasedAfterASecond ? std::chrono::seconds(1) : std::chrono::seconds(30));
                while (!release && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                other.exec(QStringLiteral("ROLLBACK"));
            });
            // Waits until the lock is really held, so End Exam always meets it and the 1-second
            // case cannot slip past before the lock.
            while (!locked)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }

        // The wait is timed. With a 30 s lock, `writeProgress` must give up well under the 8000 ms
        // checked below; with a 1 s lock, it must still succeed within that bound.
        QElapsedTimer clock;
        clock.start();
        ExamEnd end(session);
        const bool written = end.writeProgress(ExamEnd::Asking::Nobody, nullptr);
        const qint64 took = clock.elapsed();
        // Set only after `writeProgress` returns, so a holder still waiting stops now rather than
        // at 30 s. It is joined before any row is read through the bank's connection.
        release = true;
        if (holder.joinable())
            holder.join();
        // The failing-write setup is destroyed before the rows are counted.
        refuse.reset();

        EXPECT_EQ(written, c.written);
        // Written or kept both settle the exam, so a later close cannot save the same answers a
        // second time.
        EXPECT_TRUE(end.settled()) << "written or kept: nothing is written twice";
        EXPECT_LT(took, 8000) << "the end waits within its bound";
        EXPECT_TRUE(ui.messageTexts().isEmpty()) << "nobody is asked";
        const QVariant rows = bank.conn().scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress"));
        // Two rows when written; when the write fails, none, since the answers go to a kept file
        // instead.
        EXPECT_EQ(rows.toInt(), c.written ? 2 : 0);
        const QStringList kept = keptanswers::keptFiles(home.path(), kUser, QStringLiteral("EX1"));
        if (c.written) {
            EXPECT_TRUE(kept.isEmpty());
            continue;
        }
        // Exactly one kept file, and it must decode for this user and exam with both answers and
        // their verdicts.
        ASSERT_EQ(kept.size(), 1);
        const keptanswers::Decoded read = keptanswers::readFile(kept[0], kUser, QStringLiteral("EX1"));
        ASSERT_TRUE(read.kept) << read.problem.toStdString();
        EXPECT_EQ(read.kept->answers, (std::vector<KeptAnswer>{{1, true}, {2, false}}));
    }
    // Clears `gStartup` and `gLogin`, which the loop set, so later tests start clean.
    resetStartupState();
}

// Message boxes answered from a script, with a step that runs as each one
// is shown (another program acting while the user reads it).
class SteppedUiHooks : public RecordingUiHooks {
public:
    // Called with each message's text before the scripted answer is taken, so a test can change
    // files while a box is up.
    std::function<void(const QString&)> inside;
    int messageBox(const QString& text, const QString& title, int style, QObject* owner) override
    {
        if (inside)
            inside(text);
        // The base class records the text and returns the next queued answer.
        return RecordingUiHooks::messageBox(text, title, style, owner);
    }
};

// A bank holding exam `code` with questions 1 and 2 in category 1.
void holdExam(ExamBankFixture& bank, const QString& code)
{
    // Questions 1 and 2 in category 1, plus a Qe_Exam row marked valid that carries `code`. The
    // window's connection checks that code against the chosen exam, as the last tests show.
    bank.questions(1, 2, 1);
    bank.conn().exec(QStringLiteral("INSERT INTO Qe_Exam (Qe_ExamCode, Qe_Exam_Desc, Qe_ValidDB) VALUES (?, ?, 1)"),
                     {code, QStringLiteral("Exam ") + code});
}

// Question 1 answered right and 2 wrong, on the window's own connection to
// the file at `path`, as the exam window opens it.
void answerTwo(ExamSession& session, const QString& path, const SystemAccounts& accounts)
{
    session.launch.gQuizUserCode = kUser;
    session.launch.gQuizSysConnStr = accounts.connectionString();
    session.launch.gQuizExamCode = QStringLiteral("EX1");
    // Opens the connection the way the exam window does, through a "DBQ=<path>;" string and
    // against `gQuizExamCode` "EX1". A file it refuses makes this throw a db::DbError, which one
    // test catches.
    session.openExamConnection(QStringLiteral("DBQ=") + path + QLatin1Char(';'));
    for (int code : {1, 2}) {
        session.msflex.addQuestion(code, 1);
        session.msflex.setText(code, colCorrect, code == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        session.msflex.setText(code, colNoAnswer, QStringLiteral("0"));
    }
    session.QuestionsReached = 2;
}

// Returns -1 when no file is at `path`, so a missing file is told apart from one with no rows.
int progressRows(const QString& path)
{
    if (!QFile::exists(path))
        return -1;
    return db::Connection::openFile(path).scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress")).toInt();
}

// Runs an outside program and waits for it. QProcess::execute returns the exit code, or a negative
// value when the program cannot start or crashes, so only a clean exit 0 counts. Files are changed
// through cp and mv as separate processes, as another program would change them.
bool run(const QString& program, const QStringList& args)
{
    return QProcess::execute(program, args) == 0;
}

// Another program moves, replaces or copies over the exam's file while the
// exam runs. End Exam writes into no file but this exam's, says which file
// changed, keeps the answers for this exam when the user does not try
// again, and tries again against the file as it is then: this exam again is
// reopened and written, another exam or none is said again.
TEST(ExamEnd, AnswersGoOnlyIntoTheirOwnExamFileAndATryAgainTakesTheFileAsItIsNow)
{
    // Builds the full "Try again?" text the user is expected to see for the exam's path and one of
    // the reasons below.
    const auto changed = [](const QString& path, const char* what) {
        return QStringLiteral("The results of this exam could not be saved.\r\nThe exam database ") + path
            + QLatin1Char(' ') + QLatin1String(what)
            + QStringLiteral(".\r\nPut this exam's file back in its place, then try again. If you do not, your "
                             "answers are kept and saved at your next login to this exam.\r\n\r\nTry again?");
    };
    const char* replaced = "was replaced or moved by another program while in use";
    const char* another = "now holds another exam: another program put it in this exam's place while in use";
    const char* missing = "could not be found: another program moved or deleted it while in use";
    const QString keptText = QStringLiteral("The answers of this exam were not saved. They are kept and saved at your "
                                            "next login to this exam.");
    // `exam` is the bank's path, `other` a bank holding EX2, `away` where the file is moved to,
    // and `original` an untouched copy of the exam file.
    struct Paths {
        QString exam, other, away, original;
    };
    const struct {
        const char* name;
        std::function<bool(const Paths&)> during; // while the exam runs
        std::function<bool(const Paths&)> atTheQuestion; // while "Try again?" is up the first time
        // Each step is Yes except the last, which is No unless the case ends written. Example:
        // "the file moved away and put back through a new file" is asked once, as `replaced`; Yes
        // makes End Exam reopen the path, which holds EX1 again, so it writes. "another exam's
        // file put in its place" is asked first as `replaced`, then, after reopening, as
        // `another`; No keeps the answers.
        std::vector<const char*> asked; // each "Try again?" in turn, all Yes; No to the last unless written
        bool written;
    } cases[] = {
        {"another exam copied over the file in place",
         [](const Paths& p) { return run(QStringLiteral("cp"), {p.other, p.exam}); }, {}, {another, another}, false},
        {"the same, then this exam copied back in place",
         [](const Paths& p) { return run(QStringLiteral("cp"), {p.other, p.exam}); },
         [](const Paths& p) { return run(QStringLiteral("cp"), {p.original, p.exam}); }, {another}, true},
        {"the file moved away and put back through a new file",
         [](const Paths& p) {
             return run(QStringLiteral("mv"), {p.exam, p.away}) && run(QStringLiteral("cp"), {p.away, p.exam});
         },
         {}, {replaced}, true},
        {"the file moved away", [](const Paths& p) { return run(QStringLiteral("mv"), {p.exam, p.away}); }, {},
         {missing, missing}, false},
        {"another exam's file put in its place",
         [](const Paths& p) {
             return run(QStringLiteral("cp"), {p.other, p.away}) && run(QStringLiteral("mv"), {p.away, p.exam});
         },
         {}, {replaced, another}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        SteppedUiHooks ui;
        gLogin.gAppName = QStringLiteral("Ziduver Test");
        gStartup.gSysDbPath = home.file(QStringLiteral("Ziduver.QZR"));
        gLogin.gExamCode = QStringLiteral("EX1");
        ExamBankFixture bank;
        holdExam(bank, QStringLiteral("EX1"));
        ExamBankFixture otherBank;
        holdExam(otherBank, QStringLiteral("EX2"));
        const Paths paths{bank.path(), otherBank.path(), home.file(QStringLiteral("away.qzr")),
                          home.file(QStringLiteral("original.qzr"))};
        // The copy is taken before any change, so the case that copies this exam back puts EX1 in
        // place with no answers in it.
        ASSERT_TRUE(QFile::copy(paths.exam, paths.original));
        const SystemAccounts accounts{kUser};
        ExamSession session;
        answerTwo(session, paths.exam, accounts);
        // The file's stamp before the change, so the "in place" cases can show that the same file
        // was rewritten rather than replaced.
        const std::optional<FileStamp> before = fileStampOf(paths.exam);

        ASSERT_TRUE(c.during(paths));
        // cp over an existing path rewrites that file, so the stamps must match. The case then
        // tests changed contents, not a new file.
        if (QByteArray(c.name).contains("in place")) {
            const std::optional<FileStamp> after = fileStampOf(paths.exam);
            ASSERT_TRUE(before && after && before->sameFile(*after)) << "the same file, another exam in it";
        }
        int shown = 0;
        // The step runs only while the first box is up: `shown` is 0 just once.
        ui.inside = [&](const QString&) {
            if (shown++ == 0 && c.atTheQuestion) {
                EXPECT_TRUE(c.atTheQuestion(paths));
            }
        };
        // For example, {another, another} with `written` false queues Yes then No. A single-entry
        // case that is written queues one Yes.
        for (size_t i = 0; i < c.asked.size(); ++i)
            ui.answerNext(c.written || i + 1 < c.asked.size() ? ResultYes : ResultNoOrCancel);

        ExamEnd end(session);
        EXPECT_EQ(end.writeProgress(ExamEnd::Asking::User, nullptr), c.written);
        EXPECT_TRUE(end.settled());

        QStringList expected;
        for (const char* what : c.asked)
            expected << changed(paths.exam, what);
        // The closing "kept" notice is expected only after the last No.
        if (!c.written)
            expected << keptText;
        EXPECT_EQ(ui.messageTexts(), expected);
        // The path can be empty, as in the "moved away" case; otherwise it holds two rows when
        // written and none when not.
        if (QFile::exists(paths.exam)) {
            EXPECT_EQ(progressRows(paths.exam), c.written ? 2 : 0) << "the file at the exam's path";
        }
        EXPECT_EQ(progressRows(paths.other), 0);
        if (QFile::exists(paths.away)) {
            // A file moved away was the exam's at the start but must take no answers after the
            // move.
            EXPECT_EQ(progressRows(paths.away), 0) << "a file moved away is no longer the exam's";
        }
        if (c.written) {
            // A written file must still be this exam's, so the answers never went into another
            // exam's data.
            EXPECT_EQ(db::Connection::openFile(paths.exam).scalar(QStringLiteral("SELECT Qe_ExamCode FROM Qe_Exam")),
                      QVariant(QStringLiteral("EX1")));
        }
        const QStringList kept = keptanswers::keptFiles(home.path(), kUser, QStringLiteral("EX1"));
        if (c.written) {
            EXPECT_TRUE(kept.isEmpty());
            continue;
        }
        // Unwritten answers are kept once, under this user and exam, with both verdicts.
        ASSERT_EQ(kept.size(), 1);
        const keptanswers::Decoded read = keptanswers::readFile(kept[0], kUser, QStringLiteral("EX1"));
        ASSERT_TRUE(read.kept) << read.problem.toStdString();
        EXPECT_EQ(read.kept->answers, (std::vector<KeptAnswer>{{1, true}, {2, false}}));
    }
    resetStartupState();
}

// A progress table whose own rules would drop an answer or delete the
// user's earlier rows, or a trigger that drops every answer, put into the
// exam's file by another program: before the start, the start refuses the
// file by name; while the exam runs (in place, or through a new file that
// End Exam reopens when asked to try again), End Exam says why by name and,
// when the user does not try again, keeps the answers with the words used
// for kept answers. No earlier row is lost; the table as the program made
// it takes the answers.
TEST(ExamEnd, AProgressTableWhoseRulesWouldDropOrReplaceAnswersIsRefusedByNameAndTheAnswersKept)
{
    // Expected reason for a Qe_Progress table that carries a conflict rule and a unique key on
    // userid of its own. `%1` is filled with the conflict clause's keyword.
    const QString ruled = QStringLiteral("has a table Qe_Progress unlike the program's layout (rules of its own: "
                                         "conflict handling %1, unique key (userid))");
    const struct {
        const char* name;
        QString change; // "": the file as the program made it
        QString why;
    } cases[] = {
        {"as made", QString(), QString()},
        {"IGNORE", progressTableWith(QStringLiteral("UNIQUE (userid) ON CONFLICT IGNORE")),
         ruled.arg(QStringLiteral("IGNORE"))},
        {"REPLACE", progressTableWith(QStringLiteral("UNIQUE (userid) ON CONFLICT REPLACE")),
         ruled.arg(QStringLiteral("REPLACE"))},
        {"ABORT", progressTableWith(QStringLiteral("UNIQUE (userid) ON CONFLICT ABORT")),
         ruled.arg(QStringLiteral("ABORT"))},
        {"FAIL", progressTableWith(QStringLiteral("UNIQUE (userid) ON CONFLICT FAIL")),
         ruled.arg(QStringLiteral("FAIL"))},
        {"a trigger that drops every answer",
         QStringLiteral("CREATE TRIGGER drop_answers BEFORE INSERT ON Qe_Progress BEGIN SELECT RAISE(IGNORE); END"),
         QStringLiteral("holds views or triggers")},
    };
    const QString keptText = QStringLiteral("The answers of this exam were not saved. They are kept and saved at your "
                                            "next login to this exam.");
    // Where the change is made: before the start, on the open file in place, or in a copy moved
    // over the path while the exam runs.
    enum class When { BeforeTheStart, InPlace, ThroughANewFile };
    for (const auto& c : cases) {
        for (const When when : {When::BeforeTheStart, When::InPlace, When::ThroughANewFile}) {
            SCOPED_TRACE(std::string(c.name)
                         + (when == When::BeforeTheStart ? " before the start"
                                                         : when == When::InPlace ? " in place" : " new file"));
            TempHome home;
            SteppedUiHooks ui;
            gLogin.gAppName = QStringLiteral("Ziduver Test");
            gStartup.gSysDbPath = home.file(QStringLiteral("Ziduver.QZR"));
            gLogin.gExamCode = QStringLiteral("EX1");
            // Called each iteration, so no file judged earlier carries over into this iteration's
            // checks.
            forgetSoundExamFiles();
            ExamBankFixture bank;
            holdExam(bank, QStringLiteral("EX1"));
            // A row from an earlier pass: question 1, right, pass 1. It reads as "1/1/1" in
            // `rows()`.
            bank.progress(kUser, 1, ExamBankFixture::Verdict::Right, 1); // an earlier pass
            const QString path = bank.path();
            const QString earlier = QStringLiteral("1/1/1");
            // Lists the rows as "QuestionID/Correct/pass", ordered by pass then question. After a
            // good write this is "1/1/0 2/0/0 1/1/1": the new pass 0 rows come before the earlier
            // pass.
            const auto rows = [&path] {
                QStringList found;
                for (const db::Row& row : db::Connection::openFile(path).query(
                         QStringLiteral("SELECT QuestionID, Correct, pass FROM Qe_Progress ORDER BY pass, QuestionID")))
                    found << row.text(0) + QLatin1Char('/') + row.text(1) + QLatin1Char('/') + row.text(2);
                return found.join(QLatin1Char(' '));
            };
            // Runs the case's script on `file` through a connection of its own.
            const auto change = [&](const QString& file) { db::Connection::openFile(file).execScript(c.change); };
            const SystemAccounts accounts{kUser};
            ExamSession session;

            // Before the start, both the launch's save check and the window's own connection must
            // refuse the changed file. The file as made passes both.
            if (when == When::BeforeTheStart) {
                if (!c.change.isEmpty())
                    change(path);
                db::Connection launch = db::Connection::openFile(path);
                const QString refusal = examSaveRefusal(launch);
                if (c.why.isEmpty()) {
                    EXPECT_EQ(refusal, QString());
                    EXPECT_NO_THROW(answerTwo(session, path, accounts));
                    continue;
                }
                EXPECT_EQ(refusal, QStringLiteral("This exam cannot start, because its results could not be saved."
                                                  "\r\nThe exam database ")
                                       + path + QLatin1Char(' ') + c.why + QLatin1Char('.'));
                try {
                    answerTwo(session, path, accounts);
                    ADD_FAILURE() << "the exam window's own connection took the file";
                } catch (const db::DbError& error) {
                    // The window's refusal is of class Unfit and gives the same reason the launch
                    // check names.
                    EXPECT_EQ(error.errorClass(), db::ErrorClass::Unfit);
                    EXPECT_EQ(error.cause(), c.why);
                }
                // A refused start must leave the earlier pass's row as it was.
                EXPECT_EQ(rows(), earlier);
                continue;
            }

            answerTwo(session, path, accounts);
            // In place, the open file itself is changed. Through a new file, a changed copy is
            // moved over the path, and one Yes is queued so End Exam reopens the path and meets
            // the rules there.
            if (!c.change.isEmpty() && when == When::InPlace) {
                change(path);
            } else if (!c.change.isEmpty()) {
                const QString copy = home.file(QStringLiteral("copy.qzr"));
                ASSERT_TRUE(QFile::copy(path, copy));
                change(copy);
                ASSERT_TRUE(run(QStringLiteral("mv"), {copy, path}));
                ui.answerNext(ResultYes); // try again on the file now there
            }
            ExamEnd end(session);
            const bool written = end.writeProgress(ExamEnd::Asking::User, nullptr);
            EXPECT_TRUE(end.settled());
            const QStringList kept = keptanswers::keptFiles(home.path(), kUser, QStringLiteral("EX1"));
            // With the file as made, every timing writes both answers silently and keeps nothing.
            if (c.why.isEmpty()) {
                EXPECT_TRUE(written);
                EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join('|').toStdString();
                EXPECT_EQ(rows(), QStringLiteral("1/1/0 2/0/0 ") + earlier);
                EXPECT_TRUE(kept.isEmpty());
                continue;
            }
            EXPECT_FALSE(written);
            const QString named = QStringLiteral("The exam database ") + path + QLatin1Char(' ') + c.why
                + QLatin1Char('.');
            const QStringList texts = ui.messageTexts();
            // In place, the named refusal comes first and the kept notice second. Through a new
            // file, a message about the replaced file comes before those two.
            ASSERT_EQ(texts.size(), when == When::InPlace ? 2 : 3) << texts.join('|').toStdString();
            EXPECT_EQ(texts.last(), keptText);
            EXPECT_TRUE(texts[texts.size() - 2].contains(named)) << texts[texts.size() - 2].toStdString();
            // The named refusal ends with the promise to keep the answers only in place. After the
            // reopen it ends with the question alone.
            EXPECT_TRUE(texts[texts.size() - 2].endsWith(
                when == When::InPlace ? QStringLiteral("\r\nIf you do not try again, your answers are kept and "
                                                       "saved at your next login to this exam.\r\n\r\nTry again?")
                                      : QStringLiteral("\r\n\r\nTry again?")))
                << texts[texts.size() - 2].toStdString();
            // The table as made takes no answer here, and the earlier pass's row must survive each
            // refused table.
            EXPECT_EQ(rows(), earlier) << "no answer written, no earlier row lost";
            ASSERT_EQ(kept.size(), 1);
            const keptanswers::Decoded read = keptanswers::readFile(kept[0], kUser, QStringLiteral("EX1"));
            ASSERT_TRUE(read.kept) << read.problem.toStdString();
            EXPECT_EQ(read.kept->answers, (std::vector<KeptAnswer>{{1, true}, {2, false}}));
        }
    }
    resetStartupState();
}

// Another program wrote over the exam's file in place with what is no
// database at all: the user is told the file is damaged, and the answers,
// which cannot go into it, are kept for this exam rather than given up.
TEST(ExamEnd, AFileOverwrittenWithNoDatabaseKeepsTheAnswers)
{
    TempHome home;
    RecordingUiHooks ui;
    gLogin.gAppName = QStringLiteral("Ziduver Test");
    gStartup.gSysDbPath = home.file(QStringLiteral("Ziduver.QZR"));
    gLogin.gExamCode = QStringLiteral("EX1");
    ExamBankFixture bank;
    holdExam(bank, QStringLiteral("EX1"));
    const SystemAccounts accounts{kUser};
    ExamSession session;
    answerTwo(session, bank.path(), accounts);
    const QString junk = home.file(QStringLiteral("notes.txt"));
    {
        // 8192 bytes of 'x', with no database header, copied over the exam's path in place by cp.
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    }
    ASSERT_TRUE(run(QStringLiteral("cp"), {junk, bank.path()}));
    // No to trying again, so the answers go to a kept file and the kept notice follows.
    ui.answerNext(ResultNoOrCancel);

    ExamEnd end(session);
    EXPECT_FALSE(end.writeProgress(ExamEnd::Asking::User, nullptr));
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{QStringLiteral("The results of this exam could not be saved.\r\nThe exam database ")
                               + bank.path()
                               + QStringLiteral(" is damaged.\r\nAsk your administrator to restore the file from a "
                                                "sound copy.\r\n\r\nTry again?"),
                           QStringLiteral("The answers of this exam were not saved. They are kept and saved at your "
                                          "next login to this exam.")}));
    EXPECT_EQ(keptanswers::keptFiles(home.path(), kUser, QStringLiteral("EX1")).size(), 1);
    resetStartupState();
}

// As the program ends, a file that changed under the exam takes nothing
// either: the answers are kept for this exam, and nobody is asked.
TEST(ExamEnd, AsTheProgramEndsAnotherExamInTheFileTakesNoAnswers)
{
    TempHome home;
    RecordingUiHooks ui;
    gStartup.gSysDbPath = home.file(QStringLiteral("Ziduver.QZR"));
    gLogin.gExamCode = QStringLiteral("EX1");
    ExamBankFixture bank;
    holdExam(bank, QStringLiteral("EX1"));
    ExamBankFixture otherBank;
    holdExam(otherBank, QStringLiteral("EX2"));
    const SystemAccounts accounts{kUser};
    ExamSession session;
    answerTwo(session, bank.path(), accounts);
    // The file is overwritten in place with the EX2 bank while the exam runs.
    ASSERT_TRUE(run(QStringLiteral("cp"), {otherBank.path(), bank.path()}));

    ExamEnd end(session);
    // Nobody is asked, so the changed file is met with no box. The answers go to a kept file, and
    // the rows stay at zero.
    EXPECT_FALSE(end.writeProgress(ExamEnd::Asking::Nobody, nullptr));
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    EXPECT_EQ(progressRows(bank.path()), 0);
    EXPECT_EQ(keptanswers::keptFiles(home.path(), kUser, QStringLiteral("EX1")).size(), 1);
    resetStartupState();
}

// The exam window's connection is refused when the file at the path holds
// another exam than the login chose.
TEST(ExamEnd, TheExamWindowOpensOnlyTheExamChosen)
{
    ExamBankFixture bank;
    // The stored code is lowercase with a trailing space. The test shows that EX2 is refused while
    // EX1 is accepted, and that the kept code is trimmed to "ex1".
    holdExam(bank, QStringLiteral("ex1 "));
    ExamSession session;
    session.launch.gQuizExamCode = QStringLiteral("EX2");
    EXPECT_THROW(session.openExamConnection(bank.connectionString()), std::exception);
    // A refused open must leave no connection behind.
    EXPECT_FALSE(session.ExamConn.isOpen());
    session.launch.gQuizExamCode = QStringLiteral("EX1");
    session.openExamConnection(bank.connectionString());
    ASSERT_TRUE(session.examFile);
    EXPECT_EQ(session.examFile->examCode, QStringLiteral("ex1"));
}

// End Exam's write checks the user's account in the system database: a
// failure there is told as the system database's, with what to do, never as
// the exam database's (whose file is sound).
TEST(ExamEnd, AFailureOfTheSystemDatabaseIsToldAsTheSystemDatabases)
{
    // Two failures of the system database: an exclusive lock held elsewhere, and its first 16
    // bytes overwritten.
    const struct {
        const char* name;
        bool damaged;
        const char* why;
    } cases[] = {
        {"held by another program", false,
         " is in use by another program.\r\nClose the other program that uses it, then try again."},
        {"its header overwritten", true, " is damaged.\r\nAsk your administrator to restore the file from a sound copy."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        RecordingUiHooks ui;
        gLogin.gAppName = QStringLiteral("Ziduver Test");
        ExamBankFixture bank;
        holdExam(bank, QStringLiteral("EX1"));
        const SystemAccounts accounts{kUser};
        ExamSession session;
        answerTwo(session, bank.path(), accounts);
        std::optional<db::Connection> holder;
        if (c.damaged) {
            // Overwrites the start of the accounts file, where the database header lies, while the
            // exam is open.
            QFile file(accounts.path());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_EQ(file.write("not a database!!"), 16);
        } else {
            // The holder lives in the optional until the iteration ends, so the lock lasts through
            // `writeProgress`.
            holder.emplace(db::Connection::openFile(accounts.path()));
            holder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        }
        ui.answerNext(ResultNoOrCancel);

        ExamEnd end(session);
        EXPECT_FALSE(end.writeProgress(ExamEnd::Asking::User, nullptr));
        ASSERT_FALSE(ui.messageTexts().isEmpty());
        // The first message names the system database's path and its own remedy, never the exam
        // database.
        EXPECT_EQ(ui.messageTexts().first(),
                  QStringLiteral("The results of this exam could not be saved.\r\nThe system database ")
                      + accounts.path() + QLatin1String(c.why) + QStringLiteral("\r\n\r\nTry again?"));
        // The exam file is sound but must take no rows when the account check fails.
        EXPECT_EQ(progressRows(bank.path()), 0);
    }
}

// When no folder takes the answers either (the program folder and the
// user's data folder both refuse them), End Exam never says they are kept:
// it says they could not be kept and why, naming each folder, and asks to
// try again. No gives them up; Yes tries the save again, here with the
// exam's own file back in its place.
TEST(ExamEnd, AnswersThatCannotBeKeptAnywhereAreNeverSaidKeptAndMayBeTriedAgain)
{
    const struct {
        const char* name;
        bool putBack;
    } cases[] = {{"no to trying again", false}, {"yes, with the exam's file back", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        // "plain" is a file, so nothing can be created under "plain/...": neither the system
        // database's folder nor the user's data folder below it can take kept answers.
        home.write(QStringLiteral("plain"), "a file where folders should be");
        const UserDataFolder data(home.file(QStringLiteral("plain/data")));
        SteppedUiHooks ui;
        gLogin.gAppName = QStringLiteral("Ziduver Test");
        gStartup.gSysDbPath = home.file(QStringLiteral("plain/Ziduver.QZR"));
        gLogin.gExamCode = QStringLiteral("EX1");
        ExamBankFixture bank;
        holdExam(bank, QStringLiteral("EX1"));
        ExamBankFixture otherBank;
        holdExam(otherBank, QStringLiteral("EX2"));
        const QString original = home.file(QStringLiteral("original.qzr"));
        ASSERT_TRUE(QFile::copy(bank.path(), original));
        const SystemAccounts accounts{kUser};
        ExamSession session;
        answerTwo(session, bank.path(), accounts);
        // Another exam is copied over the exam's file, so the first save fails and the answers
        // must be kept.
        ASSERT_TRUE(run(QStringLiteral("cp"), {otherBank.path(), bank.path()}));
        // In the Yes case, this exam's file is copied back while the "could not be kept" box is
        // up, so the try again finds EX1 and writes.
        ui.inside = [&](const QString& text) {
            if (c.putBack && text.contains(QLatin1String("could not be kept"))) {
                EXPECT_TRUE(run(QStringLiteral("cp"), {original, bank.path()}));
            }
        };
        // First box (the exam file holds another exam): No, which leads to the failed keep. Second
        // box: Yes or No, by case.
        ui.answerNext(ResultNoOrCancel);
        ui.answerNext(c.putBack ? ResultYes : ResultNoOrCancel);

        // Captures standard error, so the test can check the count of lost answers that is
        // reported there.
        const CapturedStandardError standardError;
        ExamEnd end(session);
        EXPECT_EQ(end.writeProgress(ExamEnd::Asking::User, nullptr), c.putBack);
        EXPECT_TRUE(end.settled());
        const QStringList texts = ui.messageTexts();
        ASSERT_EQ(texts.size(), c.putBack ? 2 : 3);
        // The keep failure names the system database's folder, with native separators, and the
        // user's data folder, then asks to try again.
        EXPECT_TRUE(texts[1].startsWith(QStringLiteral("The answers of this exam were not saved.\r\nThey could not be "
                                                       "kept for your next login either: ")
                                        + QDir::toNativeSeparators(home.file(QStringLiteral("plain")))))
            << texts[1].toStdString();
        EXPECT_TRUE(texts[1].contains(QDir::toNativeSeparators(data.path()))) << texts[1].toStdString();
        EXPECT_TRUE(texts[1].endsWith(QLatin1String("then try again.\r\n\r\nTry again?"))) << texts[1].toStdString();
        // No message may claim the answers were kept, since no folder took them.
        EXPECT_TRUE(texts.filter(QLatin1String("They are kept")).isEmpty());
        if (c.putBack) {
            EXPECT_EQ(progressRows(bank.path()), 2);
            continue;
        }
        // No to the second box gives them up. With two answers, standard error reports "2
        // answer(s)".
        EXPECT_EQ(texts[2], QStringLiteral("The answers of this exam were not saved and are lost."));
        EXPECT_TRUE(standardError.text().contains(QLatin1String("2 answer(s) could not be written nor kept")))
            << standardError.text().toStdString();
    }
    resetStartupState();
}

// Answers that cannot be kept beside the system database (its disk full, its
// folder not writable) are kept in the user's own data folder; when they
// can be kept nowhere, standard error says so, whatever became of the log.
TEST(ExamEnd, AnswersThatCannotBeKeptBesideTheSystemDatabaseGoToTheUsersFolderOrStandardError)
{
    // Each run refuses the write and the folder beside the system database. Only the user's data
    // folder differs between the two runs.
    for (const bool userFolderWritable : {true, false}) {
        SCOPED_TRACE(userFolderWritable ? "the user's folder takes them" : "no folder takes them");
        TempHome home;
        home.write(QStringLiteral("plain"), "a file where folders should be");
        // In the false case, the user's data folder lies under the plain file, where nothing can
        // be created.
        const UserDataFolder data(userFolderWritable ? QString() : home.file(QStringLiteral("plain/data")));
        RecordingUiHooks ui;
        ExamBankFixture bank;
        bank.questions(1, 1, 1);
        // Set up on Qe_Progress as in the refused-write case above, for the whole iteration, so
        // the write cannot succeed.
        const FailingWrites refuse(bank.path(), QStringLiteral("Qe_Progress"), 0);
        // Where the system database's folder cannot be written.
        gStartup.gSysDbPath = home.file(QStringLiteral("plain/Ziduver.QZR"));
        gLogin.gExamCode = QStringLiteral("EX1");
        ExamSession session;
        session.ExamConn = db::Connection::openFile(bank.path());
        session.launch.gQuizUserCode = kUser;
        const SystemAccounts accounts{kUser};
        session.launch.gQuizSysConnStr = accounts.connectionString();
        session.msflex.addQuestion(1, 1);
        session.msflex.setText(1, colCorrect, QStringLiteral("1"));
        session.msflex.setText(1, colNoAnswer, QStringLiteral("0"));
        session.QuestionsReached = 1;

        const CapturedStandardError standardError;
        ExamEnd end(session);
        EXPECT_FALSE(end.writeProgress(ExamEnd::Asking::Nobody, nullptr));
        // Kept answers are looked for in the folder that `userKeepFolder` gives for the system
        // database's path.
        const QStringList kept =
            keptanswers::keptFiles(keptfile::userKeepFolder(gStartup.gSysDbPath), kUser, QStringLiteral("EX1"));
        if (userFolderWritable) {
            ASSERT_EQ(kept.size(), 1);
            const keptanswers::Decoded read = keptanswers::readFile(kept[0], kUser, QStringLiteral("EX1"));
            ASSERT_TRUE(read.kept) << read.problem.toStdString();
            EXPECT_EQ(read.kept->answers, (std::vector<KeptAnswer>{{1, true}}));
            // One answer kept in the user's folder: standard error must not call anything lost.
            EXPECT_FALSE(standardError.text().contains(QLatin1String("lost")));
        } else {
            EXPECT_TRUE(kept.isEmpty());
            // Kept nowhere: the single answer is reported on standard error with its count.
            EXPECT_TRUE(standardError.text().contains(QLatin1String("1 answer(s) could not be written nor kept")))
                << standardError.text().toStdString();
        }
    }
    resetStartupState();
}

} // namespace
