/*
 * Tests how exam answers that could not be saved are kept in files and written into the exam
 * database at a later login. sample() builds a stamped KeptAnswers; keptanswers::keep writes it
 * into a folder and keptFiles lists a user's files for one exam. readFile and decode read a file
 * back or refuse it with a reason, and replay writes the answers into Qe_Progress, removes the
 * file and reports problems. Each test sets up a temporary folder, accounts and an exam bank
 * first, then keeps files, then replays and checks the rows through progressRows.
 */
#include "exam/KeptAnswers.h"
#include "foundation/SharedState.h"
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

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// kExam holds a slash, a space and a non-ASCII letter, so it cannot stand in a line or file name
// as it is; the earlier-version file below carries it in encoded form.
constexpr int kUser = 7;
const QString kExam = QStringLiteral("EX/1 é");

KeptAnswers sample()
{
    // keptAt is built without a zone, so it is a local time.
    KeptAnswers kept;
    kept.userCode = kUser;
    kept.examCode = kExam;
    kept.keptAt = QDateTime(QDate(2026, 12, 11), QTime(9, 30, 5));
    // stamped gives the heading the id and process that the damage cases below edit. Assigning
    // through a Heading reference replaces only the base part, so the user, exam and time set
    // above must already be in place.
    static_cast<keptfile::Heading&>(kept) = keptfile::stamped(kept);
    // Question 11 is answered right and then wrong. Replay leaves "11:1:0:0", so a question once
    // right stays right.
    kept.answers = {{11, true}, {12, false}, {11, false}};
    return kept;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a removed file compares equal to
    // QByteArray().
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "question:right:wrong:pass" per progress row of the user.
QStringList progressRows(db::Connection& exam)
{
    QStringList rows;
    // Rows are ordered by QuestionID so the tests can compare against fixed lists, whatever order
    // the writes ran in.
    for (const db::Row& row : exam.query(QStringLiteral("SELECT QuestionID, Correct, Wrong, pass FROM Qe_Progress "
                                                        "WHERE userid = ? ORDER BY QuestionID"),
                                         {kUser}))
        rows << QStringList{row.text(0), row.text(1), row.text(2), row.text(3)}.join(QLatin1Char(':'));
    return rows;
}

TEST(KeptAnswers, AKeepFileIsWrittenNamedForTheUserAndExamAndReadsBackAsWritten)
{
    TempHome home;
    QString path;
    // keep returns an empty string on success and hands back the written path through the last
    // argument.
    ASSERT_EQ(keptanswers::keep(home.path(), sample(), &path), QString());
    QString second;
    // Both keeps carry the same user, exam and second, yet each must get a name of its own.
    ASSERT_EQ(keptanswers::keep(home.path(), sample(), &second), QString()) << "a second end keeps beside the first";
    EXPECT_NE(path, second);
    // keptFiles lists the files in the order they were kept.
    EXPECT_EQ(keptanswers::keptFiles(home.path(), kUser, kExam), (QStringList{path, second}));
    EXPECT_TRUE(keptanswers::keptFiles(home.path(), kUser + 1, kExam).isEmpty());
    // "EX" is only the start of kExam; the empty result shows that files are matched on the whole
    // exam code.
    EXPECT_TRUE(keptanswers::keptFiles(home.path(), kUser, QStringLiteral("EX")).isEmpty());

    const keptanswers::Decoded read = keptanswers::readFile(path, kUser, kExam);
    ASSERT_TRUE(read.kept) << read.problem.toStdString();
    EXPECT_EQ(read.kept->userCode, kUser);
    EXPECT_EQ(read.kept->examCode, kExam);
    EXPECT_EQ(read.kept->keptAt, sample().keptAt);
    EXPECT_EQ(read.kept->answers, sample().answers);
    // readFile checks the user inside the file against the one asked for, not only against the
    // file name.
    EXPECT_FALSE(keptanswers::readFile(path, kUser + 1, kExam).kept) << "a file renamed to another user is refused";
}

// Every damaged file is refused whole, by why, never half read.
TEST(KeptAnswers, ADamagedFileIsRefusedWhole)
{
    const KeptAnswers kept = sample();
    const QByteArray good = keptanswers::encode(kept);
    QByteArray longer = good;
    // The "end" line carries the answer count, so a fourth answer before "end 3" is reported as
    // cut short rather than accepted.
    longer.replace("end 3\n", "answer 13 1\nend 3\n");
    QByteArray extra = good + "answer 14 1\n";
    QByteArray outOfRange = good;
    // 2147483648 is one past the largest signed 32-bit value.
    outOfRange.replace("answer 12 0", "answer 2147483648 0");
    QByteArray badVerdict = good;
    badVerdict.replace("answer 12 0", "answer 12 2");
    QByteArray noHeading = good;
    noHeading.replace("user 7\n", "");
    const QByteArray id = "id " + kept.id;
    QByteArray shortId = good;
    // chopped(2) drops the id's last two characters.
    shortId.replace(id, id.chopped(2));
    QByteArray upperId = good;
    // toUpper also raises the "id " key, so the second replace restores the key and only the value
    // stays upper case.
    upperId.replace(id, id.toUpper().replace("ID ", "id "));
    const QByteArray sequence = "sequence " + QByteArray::number(kept.process) + ' ';
    QByteArray noProcess = good;
    noProcess.replace(sequence, "sequence ");
    QByteArray localTime = good;
    // Dropping ".000Z" leaves a time with no zone, which the current heading does not accept.
    localTime.replace(".000Z\n", "\n");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"truncated mid-line", good.left(good.size() - 3), "cut short"},
        {"truncated at a line's end", good.left(good.indexOf("end 3")), "cut short"},
        {"an answer too many", longer, "cut short"},
        {"a line after the end", extra, "damaged"},
        {"wrong version", QByteArray(good).replace("answers 2\n", "answers 3\n"), "another version (3)"},
        {"another file", "hello\n", "not a file of kept answers"},
        {"a question code beyond 32 bits", outOfRange, "line 8"},
        {"a verdict other than 0 or 1", badVerdict, "line 8"},
        {"a missing heading line", noHeading, "heading"},
        {"an id cut short", shortId, "heading"},
        {"an id not in lower case", upperId, "heading"},
        {"a sequence without its process", noProcess, "heading"},
        {"a local time", localTime, "heading"},
        {"oversized", good + QByteArray(keptanswers::kLargestFile, 'x'), "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const keptanswers::Decoded decoded = keptanswers::decode(c.bytes);
        EXPECT_FALSE(decoded.kept);
        // Each case checks only that its "why" appears in the problem text, not the whole message.
        EXPECT_TRUE(decoded.problem.contains(QLatin1String(c.why))) << decoded.problem.toStdString();
    }
    // The unchanged bytes still decode, so each refusal above comes from its one change.
    EXPECT_TRUE(keptanswers::decode(good).kept);
}

// A file as the program wrote it before files carried an id still reads,
// and a login writes it once, as it did.
TEST(KeptAnswers, AFileWrittenByAnEarlierVersionStillReadsAndIsWritten)
{
    // Version 1 has no id or sequence lines, and its kept time has no zone.
    const QByteArray earlier("Ziduver kept answers 1\nuser 7\nexam 45582f3120c3a9\nkept 2026-12-11T09:30:05\n"
                             "answer 11 1\nanswer 12 0\nanswer 11 0\nend 3\n");
    const keptanswers::Decoded decoded = keptanswers::decode(earlier);
    ASSERT_TRUE(decoded.kept) << decoded.problem.toStdString();
    EXPECT_EQ(decoded.kept->examCode, kExam);
    EXPECT_EQ(decoded.kept->keptAt, QDateTime(QDate(2026, 12, 11), QTime(9, 30, 5)));
    // A file from the earlier version reads with an empty id.
    EXPECT_TRUE(decoded.kept->id.isEmpty());
    EXPECT_EQ(decoded.kept->answers, sample().answers);

    TempHome home;
    const SystemAccounts accounts{kUser};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 2, 1);
    // The file is named as the earlier program named it, so replay must find it by that name.
    home.write(QStringLiteral("kept-answers-u7-e45582f3120c3a9-20261211093005-001.txt"), earlier);
    const keptanswers::Replay outcome = keptanswers::replay(bank.conn(), home.path(), accounts.account(kUser), kExam);
    EXPECT_EQ(outcome.answersWritten, 3);
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(progressRows(bank.conn()), (QStringList{"11:1:0:0", "12:0:1:0"}));
    // QDir::System also lists entries such as broken links, so nothing named kept-* of any kind is
    // left.
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("kept-*")}, QDir::AllEntries | QDir::System).isEmpty());
}

// A file is checked for size before it is read, and only a regular file
// is read.
TEST(KeptAnswers, AnOversizedFileOrAFolderIsRefusedBeforeItIsRead)
{
    TempHome home;
    QString path;
    ASSERT_EQ(keptanswers::keep(home.path(), sample(), &path), QString());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // resize grows the file past kLargestFile without writing it, so the refusal has to come
        // from the size check.
        ASSERT_TRUE(file.resize(keptanswers::kLargestFile + 1));
    }
    EXPECT_TRUE(keptanswers::readFile(path, kUser, kExam).problem.contains(QLatin1String("larger than")));
    ASSERT_TRUE(QFile::remove(path));
    // A folder now stands at the very path the file had.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(keptanswers::readFile(path, kUser, kExam).problem.contains(QLatin1String("not a regular file")));
}

// At the login the kept answers are written as End Exam would have written
// them (a question once right stays right), the file goes and one line says
// so; a damaged file is named and left as it was.
TEST(KeptAnswers, ReplayWritesTheKeptAnswersRemovesTheFileAndLeavesADamagedOneInPlace)
{
    TempHome home;
    const SystemAccounts accounts{kUser};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 3, 1);
    // Question 13 already has a wrong answer before the replay.
    bank.progress(kUser, 13, ExamBankFixture::Verdict::Wrong);
    QString path;
    ASSERT_EQ(keptanswers::keep(home.path(), sample(), &path), QString());
    KeptAnswers later = sample();
    later.keptAt = later.keptAt.addSecs(60);
    // The later file holds only a right answer to 13, and it is then damaged.
    later.answers = {{13, true}};
    QString damaged;
    ASSERT_EQ(keptanswers::keep(home.path(), later, &damaged), QString());
    // Only the first 20 bytes are kept, which cuts the file inside its heading.
    const QByteArray cut = readAll(damaged).left(20);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cut);
    }

    const keptanswers::Replay outcome = keptanswers::replay(bank.conn(), home.path(), accounts.account(kUser), kExam);
    EXPECT_EQ(outcome.answersWritten, 3);
    EXPECT_EQ(outcome.filesWritten, QStringList{path});
    // 13 stays "0:1", so nothing from the damaged file was applied.
    EXPECT_EQ(progressRows(bank.conn()), (QStringList{"11:1:0:0", "12:0:1:0", "13:0:1:0"}));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readAll(damaged), cut) << "the damaged file is left as it was";
    ASSERT_EQ(outcome.problems.size(), 1);
    // The problem names the damaged file with native separators, so the user can find it.
    EXPECT_TRUE(outcome.problems[0].contains(QDir::toNativeSeparators(damaged))) << outcome.problems[0].toStdString();
    EXPECT_TRUE(outcome.message().startsWith(
        QLatin1String("3 answer(s) that could not be saved at the end of an earlier exam were written")))
        << outcome.message().toStdString();

    // Nothing kept: nothing to say.
    ASSERT_TRUE(QFile::remove(damaged));
    // With no files left, replay has nothing to report and its message is empty.
    EXPECT_EQ(keptanswers::replay(bank.conn(), home.path(), accounts.account(kUser), kExam).message(), QString());
}

// A login stopped anywhere in its replay (a crash, a power cut), here a
// real process killed between taking the file and writing it, or between
// writing it and removing the file: the next login writes each answer
// exactly once, and answers that closed a pass are not written again into
// the next pass.
TEST(KeptAnswers, ALoginKilledInItsReplayLeavesEachAnswerWrittenOnce)
{
    const struct {
        const char* name;
        bool written;
    } cases[] = {{"killed after taking the file", false}, {"killed after writing it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const SystemAccounts accounts{kUser};
        ExamBankFixture bank;
        bank.writer().addExam({kExam, QStringLiteral("Kept")});
        bank.questions(11, 2, 1);
        KeptAnswers kept = sample();
        // Both answers are right, and the expected pass column of 1 shows they were written into
        // the pass they closed.
        kept.answers = {{11, true}, {12, true}};
        ASSERT_EQ(keptanswers::keep(home.path(), kept), QString());
        const QString path = bank.path();
        // No connection of this process crosses the fork.
        bank.conn().close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            db::Connection exam = db::Connection::openFile(path);
            const std::vector<keptfile::Claim> claims =
                keptfile::claimFiles(home.path(), {QByteArrayLiteral("answers")}, kUser, kExam);
            if (claims.size() != 1)
                _exit(1);
            if (c.written) {
                // The ReplayFile is built here step by step, with its bytes and heading filled in
                // below, so the child can stop after writing without removing the file.
                keptfile::ReplayFile file{claims[0].path, claims[0].keptPath, {}, {}};
                QString problem;
                file.bytes = keptfile::readFile(file.path, problem);
                const keptanswers::Decoded decoded = keptanswers::decode(file.bytes);
                if (!decoded.kept)
                    _exit(1);
                file.heading = *decoded.kept;
                if (keptanswers::writeFile(exam, file, accounts.account(kUser)).applied != keptfile::Applied::Written)
                    _exit(1);
            }
            ::kill(::getpid(), SIGKILL);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WIFSIGNALED tells the kill apart from an early _exit(1) on a failed step.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped early";

        db::Connection exam = db::Connection::openFile(path);
        EXPECT_TRUE(keptanswers::keptFiles(home.path(), kUser, kExam).isEmpty()) << "the stopped login holds it";
        const keptanswers::Replay outcome = keptanswers::replay(exam, home.path(), accounts.account(kUser), kExam);
        EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(QLatin1Char('\n')).toStdString();
        // When the child had already written, replay writes nothing and the rows still show each
        // answer once.
        EXPECT_EQ(outcome.answersWritten, c.written ? 0 : 2);
        EXPECT_EQ(progressRows(exam), (QStringList{"11:1:0:1", "12:1:0:1"})) << "once, in the pass they closed";
        // pendingFiles is empty, so no claimed file is left behind for a third login.
        EXPECT_TRUE(keptfile::pendingFiles({home.path()}, {QByteArrayLiteral("answers")}, kUser, kExam).isEmpty());
        EXPECT_EQ(keptanswers::replay(exam, home.path(), accounts.account(kUser), kExam).message(), QString());
    }
}

// A write that fails at the login leaves the file for the next one, and
// says so in the program's words.
TEST(KeptAnswers, AReplayThatCannotWriteKeepsTheFileForTheNextLogin)
{
    TempHome home;
    const SystemAccounts accounts{kUser};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 2, 1);
    QString path;
    ASSERT_EQ(keptanswers::keep(home.path(), sample(), &path), QString());
    const QByteArray before = readAll(path);
    keptanswers::Replay outcome;
    {
        // The refusal lasts until the end of this block, so the second replay below runs without
        // it.
        FailingWrites refuse(bank.path(), QStringLiteral("Qe_Progress"), 1);
        refuse.reach(bank.conn());
        outcome = keptanswers::replay(bank.conn(), home.path(), accounts.account(kUser), kExam);
    }
    EXPECT_EQ(outcome.answersWritten, 0);
    // A file whose write fails leaves no rows, not part of its answers.
    EXPECT_TRUE(progressRows(bank.conn()).isEmpty()) << "nothing is half written";
    // The file is left byte for byte as it was.
    EXPECT_EQ(readAll(path), before);
    ASSERT_EQ(outcome.problems.size(), 1);
    EXPECT_TRUE(outcome.problems[0].contains(QLatin1String("next login"))) << outcome.problems[0].toStdString();

    // With writes allowed again, the same file is written whole and then removed.
    outcome = keptanswers::replay(bank.conn(), home.path(), accounts.account(kUser), kExam);
    EXPECT_EQ(outcome.answersWritten, 3);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Answers go only into the exam they were given in: a database that now
// holds another exam takes none, and the files wait for their own exam.
TEST(KeptAnswers, ADatabaseThatHoldsAnotherExamTakesNoKeptAnswers)
{
    TempHome home;
    const SystemAccounts accounts{kUser};
    ExamBankFixture bank;
    // The database holds only OTHER, and the refusal names that exam.
    bank.writer().addExam({QStringLiteral("OTHER"), QStringLiteral("Another exam")});
    bank.questions(11, 2, 1);
    QString path;
    ASSERT_EQ(keptanswers::keep(home.path(), sample(), &path), QString());
    const QByteArray before = readAll(path);

    const keptanswers::Replay outcome = keptanswers::replay(bank.conn(), home.path(), accounts.account(kUser), kExam);
    EXPECT_EQ(outcome.answersWritten, 0);
    EXPECT_TRUE(progressRows(bank.conn()).isEmpty());
    EXPECT_EQ(readAll(path), before);
    ASSERT_EQ(outcome.problems.size(), 1);
    EXPECT_TRUE(outcome.problems[0].contains(QLatin1String("another exam (OTHER)")))
        << outcome.problems[0].toStdString();
}

// The login's part: the logged-in user's file for the logged-in exam, one
// message over the main window.
TEST(KeptAnswers, ALoginWritesTheUsersKeptAnswersOfThatExamAndSaysSo)
{
    TempHome home;
    const UserDataFolder data;
    const SystemAccounts accounts{kUser};
    ExamBankFixture bank;
    bank.writer().addExam({kExam, QStringLiteral("Kept")});
    bank.questions(11, 2, 1);
    // These globals stand in for a real login: the system database path, the exam connection and
    // the exam code.
    gStartup.gSysDbPath = home.file(QStringLiteral("Ziduver.QZR"));
    gLogin.gAppName = QStringLiteral("Ziduver Test");
    gLogin.gExamConnStr = bank.connectionString();
    gLogin.gExamCode = kExam;
    gStartup.gSysConnStr = accounts.connectionString();
    ASSERT_EQ(keptanswers::keep(home.path(), sample()), QString());
    // Kept where the program folder could not take it: the login looks there
    // too.
    const QString userFolder = keptfile::userKeepFolder(gStartup.gSysDbPath);
    KeptAnswers inUserFolder = sample();
    inUserFolder.answers = {{12, false}};
    ASSERT_EQ(keptanswers::keep(QStringList{userFolder}, inUserFolder), QString());
    ASSERT_EQ(keptanswers::keptFiles(userFolder, kUser, kExam).size(), 1);
    KeptAnswers other = sample();
    other.userCode = kUser + 1;
    ASSERT_EQ(keptanswers::keep(home.path(), other), QString());

    // A user with no kept files: the login writes nothing and says nothing.
    gLogin.gUserCode = QString::number(kUser + 2);
    EXPECT_EQ(keptanswers::writeKeptAtLogin(), QString()) << "another user's login writes nothing";

    gLogin.gUserCode = QString::number(kUser);
    const QString told = keptanswers::writeKeptAtLogin();
    // Four answers: three from the file beside the system database and one from the user's folder.
    EXPECT_TRUE(told.startsWith(QLatin1String("4 answer(s)"))) << told.toStdString();
    EXPECT_EQ(progressRows(bank.conn()), (QStringList{"11:1:0:0", "12:0:1:0"}));
    EXPECT_TRUE(keptanswers::keptFiles(home.path(), kUser, kExam).isEmpty());
    EXPECT_TRUE(keptanswers::keptFiles(userFolder, kUser, kExam).isEmpty());
    // The other user's file is not touched by this login.
    EXPECT_EQ(keptanswers::keptFiles(home.path(), kUser + 1, kExam).size(), 1);
    // The global login state is reset so later tests do not inherit it.
    resetStartupState();
}

} // namespace
