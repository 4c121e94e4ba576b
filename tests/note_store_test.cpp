/*
 * Tests saving, editing and reading notes through notestore against a temporary exam database that
 * ExamBankFixture builds, with accounts from SystemAccounts. Each fixture test resets the shared
 * startup state before and after it. storedRows reads the note table straight from the file, so
 * each check sees what a call really wrote and not what it reported. Failures are forced in
 * several ways: FailingWrites on the note table, a file that was never made, another exam's file
 * copied over the bank, and an exclusive lock held by a second connection. The free tests cover
 * the question heading read and the note box's line breaks.
 */
#include "foundation/ConnectionString.h"
#include "foundation/DebugLog.h"
#include "foundation/SharedState.h"
#include "notes/NoteStore.h"
#include "notes/QuestionHeading.h"
#include "platform/db/Connection.h"
#include "tests/support/DebugLogFile.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/SystemAccounts.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A fixed day, so every stored date reads "2024-03-01" whenever the test runs.
const QDate kDay(2024, 3, 1);

class NoteStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // gStartup is shared by all tests; one test sets gDebug, so it is reset on both sides of
        // each test.
        resetStartupState();
        // Starts each test with no debug log, so readDebugLog sees only this test's lines.
        removeDebugLog();
        // Question 1 sits under category 1 and chapter 10, matching the argument order that the
        // heading test's comments use; every note test saves against it.
        bank.category(1).chapter(10, 1).question(1, 1, 1, 10);
    }
    void TearDown() override { resetStartupState(); }

    // "user|question|date|text" per stored row, by key.
    QStringList storedRows()
    {
        QStringList rows;
        // Ordered by note ID, so the list follows the order of the inserts and can be compared
        // whole.
        for (const db::Row& row : bank.conn().query(QStringLiteral(
                 "SELECT Qn_UserCode, Qn_QuestCode, Qn_ExamDate, Qn_noteDesc FROM Qe_UserNotes ORDER BY Qn_NoteID")))
            rows << QStringList{row.text(0), row.text(1), row.text(2), row.text(3)}.join(QLatin1Char('|'));
        return rows;
    }
    // The debug lines without the date each ends with.
    static QStringList logLines()
    {
        QStringList lines;
        for (const QString& line : debugLogLines())
            lines << (line.endsWith(logDate()) ? line.chopped(logDate().size()) : line);
        return lines;
    }
    bool save(int user, int quest, const QString& text)
    {
        // Every save uses kDay and writes its result text into the shared message member, which
        // persists from one call to the next.
        return notestore::SaveNote(bank.connectionString(), accounts.account(user), quest, text, kDay, message);
    }

    TempHome home;
    ExamBankFixture bank;
    // The tests ask it for accounts 2 and 4.
    SystemAccounts accounts{2, 4};
    QString message;
};

TEST_F(NoteStore, EmptyNotesAreRefusedAndWriteNothing)
{
    // An empty string, spaces, mixed whitespace with line breaks, and line breaks alone all count
    // as empty.
    for (const char* text : {"", " ", "   \r\n  \n\t ", "\r\n\r\n"}) {
        // Hex, so the failing case can be read in the trace even when its characters are
        // invisible.
        SCOPED_TRACE(QByteArray(text).toHex().toStdString());
        // Seeding "stale" proves that a refusal writes its own message rather than leaving the old
        // one.
        message = QStringLiteral("stale");
        EXPECT_FALSE(save(2, 1, QString::fromUtf8(text)));
        EXPECT_EQ(message, QStringLiteral("Note should not be empty"));
    }
    EXPECT_TRUE(storedRows().isEmpty());
}

TEST_F(NoteStore, SavedNoteIsTheUsersOnTheQuestionDatedTheDayUntrimmed)
{
    // Leading and trailing spaces, both kinds of quote and a bare "\n"; the stored row keeps the
    // spaces and shows the "\n" turned into "\r\n".
    EXPECT_TRUE(save(2, 1, QStringLiteral("  It's \"here\"\nline two  ")));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_TRUE(save(2, 1, QStringLiteral("second")));
    // 40000 is above the largest 16-bit signed value, so the row proves the question code is
    // stored whole.
    EXPECT_TRUE(save(4, 40000, QStringLiteral("another user, a question past 32767")));
    EXPECT_EQ(storedRows(),
              (QStringList{QStringLiteral("2|1|2024-03-01|  It's \"here\"\r\nline two  "),
                           QStringLiteral("2|1|2024-03-01|second"),
                           QStringLiteral("4|40000|2024-03-01|another user, a question past 32767")}));
    // The user's notes on the question are joined in stored order, each followed by "\r\n", a line
    // of twelve dashes and "\r\n".
    EXPECT_EQ(notestore::AnyNotesForThisQuestion(bank.connectionString(), 2, 1),
              QStringLiteral("  It's \"here\"\r\nline two  \r\n------------\r\nsecond\r\n------------\r\n"));
    // Question 40000 holds only user 4's note, so user 2 gets an empty string: the read filters by
    // user.
    EXPECT_EQ(notestore::AnyNotesForThisQuestion(bank.connectionString(), 2, 40000), QString());
}

TEST_F(NoteStore, DatabaseErrorsComeBackAsTheMessage)
{
    {
        // Writes to Qe_UserNotes fail only while refuse is in scope; the block ends before
        // storedRows reads the table.
        FailingWrites refuse(bank.path(), QStringLiteral("Qe_UserNotes"), 0);
        EXPECT_FALSE(save(2, 1, QStringLiteral("refused")));
        EXPECT_TRUE(message.contains(FailingWrites::toldAs(QStringLiteral("Qe_UserNotes")))) << message.toStdString();
        EXPECT_FALSE(message.contains(FailingWrites::message())) << "SQLite's own text is never shown";
    }
    EXPECT_TRUE(storedRows().isEmpty());

    // A connection string for a file that was never created in the temporary home.
    const QString missing = connectionString(QDir(home.path()).filePath(QStringLiteral("gone.qzr")),
                                             QString::fromLatin1(kDatabasePassword));
    EXPECT_FALSE(notestore::SaveNote(missing, accounts.account(2), 1, QStringLiteral("x"), kDay, message));
    EXPECT_FALSE(message.isEmpty());
    // The failed save leaves no file behind at the missing path.
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath(QStringLiteral("gone.qzr")))) << "no database is made";
    // The reads have no handling of their own: the windows catch.
    EXPECT_THROW(notestore::AnyNotesForThisQuestion(missing, 2, 1), db::DbError);
    // getCategory throws the same way as AnyNotesForThisQuestion.
    EXPECT_THROW(notestore::getCategory(missing, 1, true), db::DbError);
}

// A note goes only into the exam it was typed in: a file that holds another
// exam now (another program put it in the exam's place) takes nothing, and
// the failure is the database's, so what was typed is kept.
TEST_F(NoteStore, ANoteGoesOnlyIntoTheExamItWasTypedIn)
{
    // The stored code has a trailing space and capitals, and the first save below gives "lsa101",
    // so the match ignores both.
    bank.conn().exec(QStringLiteral("INSERT INTO Qe_Exam (Qe_ExamCode, Qe_Exam_Desc, Qe_ValidDB) VALUES ('LSA101 ', 'x', 1)"));
    // SaveNote sets failure through the pointer, so the test can tell a database failure from
    // other kinds.
    notestore::SaveFailure failure = notestore::SaveFailure::None;
    const auto saveIn = [&](const char* examCode, const char* text) {
        return notestore::SaveNote(bank.connectionString(), accounts.account(2), 1, QString::fromUtf8(text), kDay,
                                   message, &failure, QString::fromUtf8(examCode));
    };
    EXPECT_TRUE(saveIn("lsa101", "its own exam, as the lists match codes"));
    // "NET202" is not the bank's exam, so the note is refused even though the file and the
    // question are fine.
    EXPECT_FALSE(saveIn("NET202", "typed in another exam"));
    EXPECT_EQ(failure, notestore::SaveFailure::Database);
    EXPECT_EQ(message, QStringLiteral("The note could not be saved.\r\nThe exam database ") + bank.path()
                           + QStringLiteral(" now holds another exam: another program put it in this exam's place "
                                            "while in use.\r\nPut this exam's file back in its place, then try again."));
    // Only the note typed in the matching exam reached the table.
    EXPECT_EQ(storedRows(), QStringList{QStringLiteral("2|1|2024-03-01|its own exam, as the lists match codes")});
}

// The note editor's Save changes only the listed note, of its own user and
// question, in its own exam: after another exam's copy was put over the
// file, the copy's notes (another user's among them) are left as they are
// and the failure is the database's, so what was typed is kept; a note
// deleted, or now another user's or on another question, changes nothing
// and is told apart.
TEST_F(NoteStore, TheEditorsSaveChangesOnlyItsOwnNoteInItsOwnExam)
{
    bank.conn().exec(
        QStringLiteral("INSERT INTO Qe_Exam (Qe_ExamCode, Qe_Exam_Desc, Qe_ValidDB) VALUES ('EX1', 'x', 1)"));
    // A second question, so the cases below have another question to point at.
    bank.question(2, 1, 1, 10);
    ASSERT_TRUE(save(2, 1, QStringLiteral("mine")));
    ASSERT_TRUE(save(4, 2, QStringLiteral("another user's")));
    // The note IDs of the two saves are taken to be consecutive: mine is user 2's note on question
    // 1, and others is user 4's note on question 2.
    const qint64 mine = bank.conn().scalar(QStringLiteral("SELECT min(Qn_NoteID) FROM Qe_UserNotes")).toLongLong();
    const qint64 others = mine + 1;
    // Another exam whose first note is another user's under the same code.
    ExamBankFixture other;
    other.category(1).question(1, 1);
    other.conn().exec(
        QStringLiteral("INSERT INTO Qe_Exam (Qe_ExamCode, Qe_Exam_Desc, Qe_ValidDB) VALUES ('EX2', 'y', 1)"));
    // The other exam's note takes mine's ID and belongs to user 4 on question 1, so only the exam
    // tells the two apart.
    other.conn().exec(QStringLiteral("INSERT INTO Qe_UserNotes (Qn_NoteID, Qn_UserCode, Qn_QuestCode, Qn_noteDesc) "
                                     "VALUES (?, 4, 1, 'the other exam''s')"),
                      {mine});
    const QString otherCopy = home.file(QStringLiteral("other.qzr"));
    // The copy is made now and written over the bank later, after the in-exam cases have run.
    ASSERT_TRUE(QFile::copy(other.path(), otherCopy));

    notestore::SaveFailure failure = notestore::SaveFailure::None;
    // Every edit is made as account 2 and sets the text to "edited"; only the ID, question, owner
    // and exam code vary.
    const auto edit = [&](qint64 noteId, int questCode, int owner, const char* examCode) {
        const notestore::NoteEdit note{bank.path(),
                                       QString::fromLatin1(kDatabasePassword),
                                       QString::fromUtf8(examCode),
                                       noteId,
                                       questCode,
                                       owner,
                                       QStringLiteral("edited")};
        return notestore::updateNoteText(note, accounts.account(2), message, &failure);
    };
    const struct {
        const char* name;
        qint64 noteId;
        int questCode;
        int owner;
        notestore::SaveFailure failure;
        const char* says;
    } cases[] = {
        {"another user's note", others, 2, 2, notestore::SaveFailure::NoteNotFound, "no longer holds the note"},
        {"a note on another question", mine, 2, 2, notestore::SaveFailure::NoteNotFound, "no longer holds the note"},
        {"a note deleted", mine + 50, 1, 2, notestore::SaveFailure::NoteNotFound, "no longer holds the note"},
    };
    const QStringList before = storedRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(edit(c.noteId, c.questCode, c.owner, "EX1"));
        EXPECT_EQ(failure, c.failure);
        EXPECT_TRUE(message.contains(QLatin1String(c.says))) << message.toStdString();
        // Each refused edit leaves the whole table unchanged.
        EXPECT_EQ(storedRows(), before);
    }
    // The lowercase code still matches the stored "EX1".
    EXPECT_TRUE(edit(mine, 1, 2, "ex1"));
    EXPECT_EQ(storedRows().first(), QStringLiteral("2|1|2024-03-01|edited"));

    // Another exam's copy put over the file in place.
    {
        // The bank's file is truncated and rewritten at the same path, so any connection to that
        // path now reads the other exam.
        QFile target(bank.path());
        QFile source(otherCopy);
        ASSERT_TRUE(target.open(QIODevice::ReadWrite) && source.open(QIODevice::ReadOnly));
        ASSERT_TRUE(target.resize(0));
        ASSERT_EQ(target.write(source.readAll()), source.size());
    }
    // The ID, question 1 and owner 4 all match the copy's row, so only the exam check can stop the
    // edit.
    EXPECT_FALSE(edit(mine, 1, 4, "EX1"));
    EXPECT_EQ(failure, notestore::SaveFailure::Database);
    EXPECT_TRUE(message.contains(QLatin1String("now holds another exam"))) << message.toStdString();
    // A fresh connection reads the copy's note and finds its text untouched.
    EXPECT_EQ(db::Connection::openFile(bank.path())
                  .scalar(QStringLiteral("SELECT Qn_noteDesc FROM Qe_UserNotes WHERE Qn_NoteID = ?"), {mine}),
              QVariant(QStringLiteral("the other exam's")));
}

TEST_F(NoteStore, DebugLinesOnlyWithTheDebugFlag)
{
    EXPECT_TRUE(save(2, 1, QStringLiteral("quiet")));
    notestore::AnyNotesForThisQuestion(bank.connectionString(), 2, 1);
    EXPECT_TRUE(readDebugLog().isEmpty());

    // Debug logging is on from here; none of the calls above may have logged.
    gStartup.gDebug = 1;
    EXPECT_TRUE(save(2, 1, QStringLiteral("logged")));
    // The blank save logs only its "Save note" line, the fifth expected line, before it is
    // refused.
    EXPECT_FALSE(save(2, 1, QStringLiteral(" ")));
    notestore::AnyNotesForThisQuestion(bank.connectionString(), 2, 1);
    // Question 99 has no note, which gives the "No data" line.
    notestore::AnyNotesForThisQuestion(bank.connectionString(), 2, 99);
    // Category 99 does not exist, which gives the "No Data found" line.
    notestore::getCategory(bank.connectionString(), 99, true);
    notestore::getCategory(bank.connectionString(), 1, false); // the earlier-notes window logs nothing
    EXPECT_EQ(logLines(),
              (QStringList{
                  "Save note:SaveNote:frmAddNote",
                  "Opening table:SaveNote:frmAddNote",
                  "Updated info:SaveNote:frmAddNote",
                  "Closing :SaveNote:frmAddNote",
                  "Save note:SaveNote:frmAddNote",
                  "Entering Function :AnyNotesForThisQuestion:frmAddNote",
                  "Opening DB:AnyNotesForThisQuestion:frmAddNote",
                  "Gathered information:AnyNotesForThisQuestion:frmAddNote",
                  "End of Function :AnyNotesForThisQuestion:frmAddNote",
                  "Entering Function :AnyNotesForThisQuestion:frmAddNote",
                  "Opening DB:AnyNotesForThisQuestion:frmAddNote",
                  "No data:AnyNotesForThisQuestion:frmAddNote",
                  "End of Function :AnyNotesForThisQuestion:frmAddNote",
                  "Started getting Catagories....:getCategory:frmAddNote",
                  "Opening DB Catagories....:getCategory:frmAddNote",
                  "No Data found....:getCategory:frmAddNote",
                  "Catagory Completed....:getCategory:frmAddNote",
              }));
}

// The heading gives category and chapter names and whether the chapter frame shows: in the cases
// below it shows for a heading that is not found, and for a found one whose chapter name is not
// blank.
TEST(QuestionHeadingRead, NamesOfCategoryAndChapterAndWhenTheFrameShows)
{
    ExamBankFixture bank;
    ExamBankWriter& w = bank.writer();
    // Accents, an ampersand and an apostrophe, to show that names come back exactly as stored.
    w.addCategory({1, QStringLiteral("Réseaux & Sécurité's"), false});
    w.addChapter({10, 1, QStringLiteral("Chapitre « un »"), false});
    w.addChapter({11, 1, QStringLiteral("   "), false});
    bank.conn().exec(QStringLiteral("INSERT INTO Qe_Chapters (Qc_ChapterCode, Qc_catcode, Qc_Chapter_Desc) "
                                    "VALUES (12, 1, NULL)"));
    bank.question(1, 1, 1, 10) // category and chapter
        .question(2, 1, 1, 0)  // directly under its category: no chapter row 0
        .question(3, 1, 1, 11) // a blank chapter name
        .question(4, 1, 1, 12) // a NULL chapter name
        .question(5, 9, 1, 10) // its category row is missing
        .question(70000, 1, 1, 10)
        .question(70000 - 65536, 2, 1, 0); // equal to 70000 in its low 16 bits
    // Category 2 is added after its question, so the order of inserts does not matter to the read.
    w.addCategory({2, QStringLiteral("Other"), false});

    struct Case {
        int quest;
        bool found;
        const char* category;
        const char* chapter;
        bool frame;
    };
    // Question 5's category 9 has no row, so it counts as not found, with empty names, like the
    // missing question 6.
    const Case cases[] = {
        {1, true, "Réseaux & Sécurité's", "Chapitre « un »", true},
        {2, true, "Réseaux & Sécurité's", "", false},
        {3, true, "Réseaux & Sécurité's", "   ", false},
        {4, true, "Réseaux & Sécurité's", "", false},
        {5, false, "", "", true},
        {6, false, "", "", true}, // no such question
        {70000, true, "Réseaux & Sécurité's", "Chapitre « un »", true},
        {70000 - 65536, true, "Other", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        const QuestionHeading heading = readQuestionHeading(bank.conn(), c.quest);
        EXPECT_EQ(heading.found, c.found);
        EXPECT_EQ(heading.category, QString::fromUtf8(c.category));
        EXPECT_EQ(heading.chapter, QString::fromUtf8(c.chapter));
        EXPECT_EQ(heading.chapterFrameShown(), c.frame);
    }
}

TEST(NoteBoxText, EachStoredLineBreakIsOneLine)
{
    // "\r\n", a lone "\n" and a lone "\r" each become one "\n"; "\r\n\r\n" becomes two.
    EXPECT_EQ(notestore::noteBoxText(QStringLiteral("a\r\nb\nc\rd\r\n\r\ne")), QStringLiteral("a\nb\nc\nd\n\ne"));
    EXPECT_EQ(notestore::noteBoxText(QStringLiteral("plain")), QStringLiteral("plain"));
}

// A note that cannot be stored because another program holds the exam: the
// add and the editor's save both name the file, why and what to do, never
// SQLite's text, and nothing is stored.
TEST_F(NoteStore, AFailedSaveSaysWhyInTheProgramsWords)
{
    ASSERT_TRUE(save(2, 1, QStringLiteral("first")));
    // The only stored note, whose ID the editor's save below targets.
    const qint64 noteId = bank.conn().scalar(QStringLiteral("SELECT Qn_NoteID FROM Qe_UserNotes")).toLongLong();
    const QStringList before = storedRows();
    db::Connection other = db::Connection::openFile(bank.path());
    // An exclusive transaction on a second connection holds the file, so both writes below fail.
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    QString editMessage;
    EXPECT_FALSE(save(2, 1, QStringLiteral("added")));
    const notestore::NoteEdit edit{
        bank.path(), QString::fromLatin1(kDatabasePassword), {}, noteId, 1, 2, QStringLiteral("edited")};
    EXPECT_FALSE(notestore::updateNoteText(edit, accounts.account(2), editMessage));
    // The rollback releases the file so storedRows can read it.
    other.exec(QStringLiteral("ROLLBACK"));
    // The add and the editor's save give the same words, naming the bank's path.
    for (const QString& text : {message, editMessage}) {
        EXPECT_EQ(text, QStringLiteral("The note could not be saved.\r\nThe exam database ") + bank.path()
                            + QStringLiteral(" is in use by another program.\r\n"
                                             "Close the other program that uses it, then try again."));
    }
    EXPECT_EQ(storedRows(), before);
}

} // namespace
