/*
 * Exercises CompatibleDB, which compares an exam database file against a reference schema before
 * the program uses it. Each case builds exam files with ExamDbFixture inside a TempHome. It then
 * reads the return value, the shared gDiscovery flag and invalid-exams list, the messages captured
 * by RecordingUiHooks and the debug log file. Many cases also compare file bytes or sqlite_master
 * text before and after the check, to show that a refusal or a plain look writes nothing. Because
 * gDiscovery, gStartup.gDebug and the memory of passed files are process-wide, cases reset them
 * before or after they change them.
 */
#include "foundation/DebugLog.h"
#include "foundation/ExamBank.h"
#include "foundation/ExamDiscovery.h"
#include "foundation/ProgramFolder.h"
#include "foundation/ReferenceSchema.h"
#include "foundation/SchemaCheck.h"
#include "foundation/SharedState.h"
#include "platform/db/Connection.h"
#include "tests/support/DebugLogFile.h"
#include "tests/support/ExamDbFixture.h"
#include "tests/support/LoggedExam.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The whole schema of a file, to tell whether a check changed anything.
QString schemaText(const QString& path)
{
    // A fresh connection per call, so each snapshot shows the file as it lies on disk after
    // CompatibleDB returns, not through a connection held across the check.
    auto c = db::Connection::openFile(path);
    // Ordering by name keeps the text independent of creation order, so two snapshots differ only
    // when an object's type, name or CREATE statement changed.
    return c.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")).getString();
}

// Each test gets its own home directory, UI recorder and exam fixture. Members are built in
// declaration order, so home exists before fixture receives it by reference.
class SchemaCheck : public ::testing::Test {
protected:
    // RefusalsAndTheirMessages checks the message title against this name, so it is set before
    // every test.
    void SetUp() override { gLogin.gAppName = QStringLiteral("Ziduver Test"); }
    TempHome home;
    RecordingUiHooks ui;
    // Must stay declared after home, because its initializer reads home.
    ExamDbFixture fixture{home};
};

TEST_F(SchemaCheck, CurrentDatabasePassesWithoutChangeOrMessage)
{
    const QString path = fixture.createExam(QStringLiteral("ok.qzr"));
    const QString before = schemaText(path);
    // Both switches run on the same file. The second run shows that a passing check wrote nothing
    // that changes the outcome of a repeat.
    for (short messageSwitch : {1, 2}) {
        EXPECT_TRUE(CompatibleDB(path, messageSwitch));
    }
    // Taken after both runs, so any upgrade step run on a current file must leave the
    // sqlite_master text identical.
    EXPECT_EQ(schemaText(path), before);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(gDiscovery.gInvalidDbFlag);
    EXPECT_TRUE(readDebugLog().isEmpty()) << "nothing is logged without the debug flag when all goes well";
}

// Refusals: a differing number of columns is always told; a column that is
// missing (same count) only with switch 1. Both set the flag; only the count
// refusal lists the path.
TEST_F(SchemaCheck, RefusalsAndTheirMessages)
{
    // message means exactly one message is expected; listed means the path, followed by a comma,
    // is the whole of gInvalidExamsList.
    struct Case {
        const char* name;
        ExamDbOptions options;
        short messageSwitch;
        bool message;
        bool listed;
    };
    ExamDbOptions extra;
    extra.extraColumns = {QStringLiteral("Qe_Category.Qc_Colour")};
    ExamDbOptions recased;
    recased.renamedColumns = {{QStringLiteral("Qe_Category.Qc_cat_desc"), QStringLiteral("qc_cat_desc")}};
    ExamDbOptions renamed;
    renamed.renamedColumns = {{QStringLiteral("Qe_Category.qc_fill"), QStringLiteral("qc_blank")}};
    ExamDbOptions fewer;
    fewer.droppedColumns = {QStringLiteral("Qe_Category.qc_interact")};
    // Extra and fewer columns change the column count, so they are refused with a message under
    // both switches and listed. Re-cased and renamed columns keep the count, so they get a message
    // only under switch 1 and are never listed. The re-cased case (Qc_cat_desc to qc_cat_desc) is
    // refused, which shows that names are compared with case.
    const Case cases[] = {
        {"extra column, start-up", extra, 2, true, true},
        {"extra column, administration", extra, 1, true, true},
        {"fewer columns, start-up", fewer, 2, true, true},
        {"re-cased column, start-up", recased, 2, false, false},
        {"re-cased column, administration", recased, 1, true, false},
        {"renamed column, start-up", renamed, 2, false, false},
        {"renamed column, administration", renamed, 1, true, false},
    };
    // The flag, list and recorder persist across iterations, so each is reset before the file for
    // the next case is built.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        gDiscovery.gInvalidDbFlag = false;
        gDiscovery.gInvalidExamsList.clear();
        const QString path = fixture.createExam(QStringLiteral("x.qzr"), c.options);

        EXPECT_FALSE(CompatibleDB(path, c.messageSwitch));
        EXPECT_TRUE(gDiscovery.gInvalidDbFlag);
        // With one refusal the list is the path and a trailing comma; a case that is not listed
        // expects it empty.
        EXPECT_EQ(gDiscovery.gInvalidExamsList, c.listed ? path + QLatin1Char(',') : QString());
        if (c.message) {
            ASSERT_EQ(ui.messages().size(), 1u);
            // The column refusals name the table, not the file path.
            EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Non-compatible database. Cannot use: Qe_Category"));
            EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Ziduver Test"));
            EXPECT_EQ(ui.messages()[0].style, 1);
        } else {
            EXPECT_TRUE(ui.messages().empty());
        }
    }
}

// A file that cannot be read as an exam database, or a reference that cannot
// be read, is refused through the error path: logged always, no flag, no
// message, never a crash.
TEST_F(SchemaCheck, UnreadableDatabasesAndReferenceAreRefusedSilently)
{
    // Five inputs that cannot be checked: an exam lacking the compared Qe_Images table, a text
    // file, an empty file, a path that does not exist, and the home directory itself.
    ExamDbOptions noImages;
    noImages.droppedTables = {QStringLiteral("Qe_Images")};
    const QString missingTable = fixture.createExam(QStringLiteral("noimages.qzr"), noImages);
    home.write(QStringLiteral("text.qzr"), "This is not a database, just a text file with the extension.\n");
    const QString textFile = home.file(QStringLiteral("text.qzr"));
    home.write(QStringLiteral("empty.qzr"), "");
    const QString emptyFile = home.file(QStringLiteral("empty.qzr"));
    const QString missingFile = home.file(QStringLiteral("nothere.qzr"));
    const QString folder = home.path();

    for (const QString& path : {missingTable, textFile, emptyFile, missingFile, folder}) {
        SCOPED_TRACE(path.toStdString());
        // Cleared per path, so the contains checks below see only this path's lines.
        removeDebugLog();
        EXPECT_FALSE(CompatibleDB(path, 1));
        // These are errors, not incompatibilities, so the invalid-database flag stays down and no
        // message is shown.
        EXPECT_FALSE(gDiscovery.gInvalidDbFlag);
        EXPECT_TRUE(ui.messages().empty());
        // Logged without gStartup.gDebug, unlike the trace lines in
        // DebugLinesAreWrittenOnlyWithTheDebugFlag.
        EXPECT_TRUE(readDebugLog().contains(QStringLiteral(": Module Name CompatibleDB: Date/Time: ")));
        // The failing path follows " #" in the error line.
        EXPECT_TRUE(readDebugLog().contains(QStringLiteral(" #") + path));
    }

    // A table that is not compared may be missing.
    ExamDbOptions noProgress;
    noProgress.droppedTables = {QStringLiteral("Qe_Progress")};
    // Qe_Progress is not among the compared tables, so its absence still passes.
    EXPECT_TRUE(CompatibleDB(fixture.createExam(QStringLiteral("noprogress.qzr"), noProgress), 2));

    // Without the reference nothing can pass.
    const QString good = fixture.createExam(QStringLiteral("good.qzr"));
    // Removing the reference sends even a current exam down the error path: it is refused with no
    // flag and no message, but it is logged.
    QFile::remove(fixture.referencePath());
    removeDebugLog();
    EXPECT_FALSE(CompatibleDB(good, 1));
    EXPECT_FALSE(gDiscovery.gInvalidDbFlag);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(readDebugLog().contains(QStringLiteral(": Module Name CompatibleDB: Date/Time: ")));
}

// The check comes before the upgrade: a file it refuses, whether foreign,
// empty or an exam database of another layout, is left byte for byte as it
// was (no learning-objective table, no model-answer column, no 8 KB
// database made of an empty file).
TEST_F(SchemaCheck, RefusedFilesAreLeftByteForByte)
{
    {
        // The block ends the connection's lifetime before any file is read or checked.
        db::Connection foreign = db::Connection::create(home.file(QStringLiteral("foreign.qzr")));
        foreign.execScript(QStringLiteral("CREATE TABLE customers (id INTEGER, name TEXT);"
                                          "INSERT INTO customers VALUES (1, 'Smith')"));
    }
    home.write(QStringLiteral("empty.qzr"), "");
    home.write(QStringLiteral("text.qzr"), "plain text\n");
    ExamDbOptions legacyExtra;
    // A legacy layout would be upgraded by a passing check. Each legacy file here is refused, so
    // it must be left exactly as written.
    legacyExtra.layout = schema::ExamLayout::Legacy;
    legacyExtra.extraColumns = {QStringLiteral("Qe_Category.Qc_Colour")};
    ExamDbOptions legacyRenamed;
    legacyRenamed.layout = schema::ExamLayout::Legacy;
    legacyRenamed.renamedColumns = {{QStringLiteral("Qe_Exam.Qe_ProductId"), QStringLiteral("Qe_ProductID")}};
    ExamDbOptions legacyNoImages;
    legacyNoImages.layout = schema::ExamLayout::Legacy;
    legacyNoImages.droppedTables = {QStringLiteral("Qe_Images")};
    const QString files[] = {
        home.file(QStringLiteral("foreign.qzr")),
        home.file(QStringLiteral("empty.qzr")),
        home.file(QStringLiteral("text.qzr")),
        fixture.createExam(QStringLiteral("extra.qzr"), legacyExtra),
        fixture.createExam(QStringLiteral("renamed.qzr"), legacyRenamed),
        fixture.createExam(QStringLiteral("noimages.qzr"), legacyNoImages),
    };
    // Each file is checked under both switches, and its bytes are compared around every check.
    for (const QString& path : files) {
        for (short messageSwitch : {1, 2}) {
            SCOPED_TRACE(path.toStdString() + " switch " + std::to_string(messageSwitch));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray before = file.readAll();
            file.close();

            EXPECT_FALSE(CompatibleDB(path, messageSwitch));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
            file.close();
            // No rollback journal beside the file shows that no write transaction was begun and
            // left behind.
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
        }
    }
}

// An exam database holds tables only: one whose question table is a view
// (which could hold a query that never ends), or that holds a trigger, is
// refused before anything is read from it or written to it, with a message
// only where every refusal is shown.
TEST_F(SchemaCheck, ViewsAndTriggersAreRefusedUnchanged)
{
    // The view case keeps the table's rows under a new name and puts a view of them under the name
    // the program reads.
    const struct {
        const char* name;
        const char* change;
    } cases[] = {
        {"a view for a table", "ALTER TABLE Qe_QuestionsHead RENAME TO Qe_QuestionsHeadRows;"
                               "CREATE VIEW Qe_QuestionsHead AS SELECT * FROM Qe_QuestionsHeadRows"},
        {"a trigger", "CREATE TRIGGER t AFTER DELETE ON Qe_User BEGIN DELETE FROM Qe_Exam; END"},
    };
    for (const auto& c : cases) {
        // The message checks below depend on the switch: only ShowEveryRefusal expects the text.
        for (const short messageSwitch : {short(ShowColumnCountOnly), short(ShowEveryRefusal)}) {
            SCOPED_TRACE(std::string(c.name) + ", switch " + std::to_string(messageSwitch));
            ui.clear();
            gDiscovery.gInvalidDbFlag = false;
            ExamDbOptions legacy;
            legacy.layout = schema::ExamLayout::Legacy;
            // The file name carries the switch so the two iterations do not share a file; each
            // file is removed at the end of its iteration.
            const QString path = fixture.createExam(QStringLiteral("old%1.qzr").arg(messageSwitch), legacy);
            // The change is applied after the fixture builds the legacy exam, through a
            // short-lived connection.
            db::Connection::openFile(path).execScript(QLatin1String(c.change));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray before = file.readAll();
            file.close();

            EXPECT_FALSE(CompatibleDB(path, messageSwitch));
            EXPECT_TRUE(gDiscovery.gInvalidDbFlag);
            // This refusal names the path and gives its reason after a CRLF, unlike the
            // column-count refusal, which names only the table.
            if (messageSwitch == ShowEveryRefusal)
                EXPECT_EQ(ui.messageTexts(),
                          QStringList{QStringLiteral("Non-compatible database. Cannot use: ") + path
                                      + QStringLiteral("\r\nIt holds views or triggers, which an exam database "
                                                       "never holds.")});
            else
                EXPECT_TRUE(ui.messageTexts().isEmpty());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before) << "no upgrade was written";
            file.close();
            QFile::remove(path);
        }
    }
}

// The reference lacks Qe_User. An exam whose Qe_AnswerChoice has an extra column is still refused
// as incompatible. A plain exam then fails through the error path: no flag and no message.
TEST_F(SchemaCheck, ReferenceMissingALaterTableStillRefusesAnEarlierMismatch)
{
    ExamDbOptions referenceWithoutUsers;
    referenceWithoutUsers.droppedTables = {QStringLiteral("Qe_User")};
    // Replaces the reference this fixture serves for the rest of the test.
    fixture.rebuildReference(referenceWithoutUsers);

    ExamDbOptions extra;
    extra.extraColumns = {QStringLiteral("Qe_AnswerChoice.Qc_Weight")};
    EXPECT_FALSE(CompatibleDB(fixture.createExam(QStringLiteral("extra.qzr"), extra), 2));
    EXPECT_TRUE(gDiscovery.gInvalidDbFlag) << "Qe_AnswerChoice is compared before the reference's gap is reached";
    EXPECT_EQ(ui.messages().size(), 1u);

    gDiscovery.gInvalidDbFlag = false;
    ui.clear();
    // Nothing differs before the reference's gap, so this refusal comes from the missing table,
    // not from a mismatch.
    EXPECT_FALSE(CompatibleDB(fixture.createExam(QStringLiteral("plain.qzr")), 2));
    EXPECT_FALSE(gDiscovery.gInvalidDbFlag);
    EXPECT_TRUE(ui.messages().empty());
}

// A legacy exam passes, and on passing gains Qe_LOS with the reference's columns and a
// QQ_CorrectAnswer column. A second check leaves it unchanged.
TEST_F(SchemaCheck, OldDatabaseIsUpgradedOnceAndThenLeftAlone)
{
    ExamDbOptions legacy;
    legacy.layout = schema::ExamLayout::Legacy;
    legacy.questionCount = 3;
    const QString path = fixture.createExam(QStringLiteral("old.qzr"), legacy);

    EXPECT_TRUE(CompatibleDB(path, 2));
    auto exam = db::Connection::openFile(path);
    EXPECT_TRUE(exam.hasTable(QStringLiteral("Qe_LOS")));
    EXPECT_EQ(exam.tableColumns(QStringLiteral("Qe_LOS")),
              db::Connection::openFile(fixture.referencePath()).tableColumns(QStringLiteral("Qe_LOS")));
    EXPECT_TRUE(exam.tableColumns(QStringLiteral("Qe_QuestionsHead")).contains(QStringLiteral("QQ_CorrectAnswer")));
    // The model answer is text: leading zeros survive.
    exam.exec(QStringLiteral("UPDATE Qe_QuestionsHead SET QQ_CorrectAnswer = ? WHERE Qq_QuestCode = 1"),
              {QStringLiteral("0042")});
    EXPECT_EQ(exam.scalar(QStringLiteral("SELECT QQ_CorrectAnswer FROM Qe_QuestionsHead WHERE Qq_QuestCode = 1")),
              QVariant(QStringLiteral("0042")));
    // Closed before the snapshot, so schemaText and the second check see the file without this
    // connection.
    exam.close();

    // The upgraded schema is the baseline. The second check must not add anything again, and must
    // not log it as an error.
    const QString upgraded = schemaText(path);
    EXPECT_TRUE(CompatibleDB(path, 1));
    EXPECT_EQ(schemaText(path), upgraded);
    EXPECT_TRUE(readDebugLog().isEmpty()) << "the upgrade found in place is not an error";
    EXPECT_TRUE(ui.messages().empty());
}

// A file without the question indexes gets them at the check: the random
// draws read a category's codes, and the practice drill counts the ticked
// pool, from the index alone.
TEST_F(SchemaCheck, TheCheckAddsTheQuestionIndexesTheDrawsRead)
{
    // Each index is paired with the query the program runs that should be answered from it alone;
    // the pool query binds category 1.
    const struct {
        const char* index;
        QString sql;
        db::Params params;
    } cases[] = {{"Qe_QuestionsHead_Pool", ExamBank::categoryPoolCodesSql(), {1}},
                 {"Qe_QuestionsHead_Place", ExamBank::practicePoolCountSql(), {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ExamDbOptions legacy;
        legacy.layout = schema::ExamLayout::Legacy;
        legacy.questionCount = 3;
        const QString path = fixture.createExam(QStringLiteral("old-%1.qzr").arg(QLatin1String(c.index)), legacy);
        // Dropping the index first makes the plan before the check show that the index is absent.
        db::Connection::openFile(path).exec(QStringLiteral("DROP INDEX IF EXISTS ") + QLatin1String(c.index));
        // Opens a new connection on every call, so the plan reflects the indexes the check created
        // in between.
        const auto plan = [&] {
            return db::Connection::openFile(path).query(QStringLiteral("EXPLAIN QUERY PLAN ") + c.sql, c.params).getString();
        };
        EXPECT_FALSE(plan().contains(QLatin1String(c.index)));
        ASSERT_TRUE(CompatibleDB(path, ShowNoRefusal));
        // SQLite's query plan says COVERING INDEX when the index alone answers the query, without
        // reading table rows.
        EXPECT_TRUE(plan().contains(QStringLiteral("COVERING INDEX ") + QLatin1String(c.index))) << plan().toStdString();
    }
}

// With gDebug set, the check writes a fixed sequence of trace lines. Each carries the date, and
// most carry " #" and the path.
TEST_F(SchemaCheck, DebugLinesAreWrittenOnlyWithTheDebugFlag)
{
    const QString path = fixture.createExam(QStringLiteral("ok.qzr"));
    // Reset straight after the check, so later tests that expect an empty log are not affected by
    // this global.
    gStartup.gDebug = 1;
    EXPECT_TRUE(CompatibleDB(path, 2));
    gStartup.gDebug = 0;
    // Log lines end in CRLF; empty parts are dropped, so a trailing CRLF adds no line.
    const QStringList lines = readDebugLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QString date = logDate();
    const QString at = QStringLiteral(" #") + path;
    EXPECT_EQ(lines.value(0),
              "Started database compatibility checking function!(1): CompatibleDB :QmodPublic: Date/Time :" + date
                  + at);
    EXPECT_EQ(lines.value(1),
              "Started database compatibility checking function!(0): CompatibleDB :QmodPublic: Date/Time :" + date
                  + at);
    EXPECT_EQ(lines.value(2), "database opened: CompatibleDB :QmodPublic: Date/Time :" + date + at);
    EXPECT_EQ(lines.value(3),
              "databases opened for compatibility checking!: CompatibleDB :QmodPublic: Date/Time :" + date + at);
    // From this line on, the table and field being processed replace the path; Qe_AnswerChoice and
    // Qc_QuestCode are reached first.
    EXPECT_EQ(lines.value(4),
              "Looping Through tables .! Check tables: CompatibleDB :QmodPublic: Date/Time :" + date
                  + " Current Table in process Qe_AnswerChoice");
    EXPECT_EQ(lines.value(5),
              "Looping Through fields.! Check tables: CompatibleDB :QmodPublic: Date/Time :" + date
                  + " Current Table in process Qe_AnswerChoice Field under processing Qc_QuestCode");
    // The upgrade comes once the database has passed.
    EXPECT_EQ(lines.value(lines.size() - 2),
              "database QQ_Correctanswer added: CompatibleDB :QmodPublic: Date/Time :" + date + at);
    // Unlike the other lines, this one has no space after the module name and no " #" before the
    // path.
    EXPECT_EQ(lines.last(), "Compatible Exam Engine!: CompatibleDB:QmodPublic: Date/Time :" + date + path);
}

// On a current exam, adding the objectives table or the model-answer column returns false and logs
// nothing, because the only failure ignored is one about something that exists already.
TEST_F(SchemaCheck, UpgradeStatementsIgnoreOnlyWhatExistsAlready)
{
    auto exam = db::Connection::openFile(fixture.createExam(QStringLiteral("ok.qzr")));
    EXPECT_FALSE(addTable(exam));
    EXPECT_FALSE(addField(exam, QStringLiteral("Qe_QuestionsHead"), QStringLiteral("QQ_CorrectAnswer")));
    EXPECT_TRUE(readDebugLog().isEmpty());

    // A missing table is a different failure, so it is logged with SQLite's error text and the
    // module name.
    EXPECT_FALSE(addField(exam, QStringLiteral("Qe_NoSuchTable"), QStringLiteral("QQ_CorrectAnswer")));
    const QString log = readDebugLog();
    EXPECT_TRUE(log.contains(QStringLiteral("no such table")));
    EXPECT_TRUE(log.contains(QStringLiteral(": Module Name addField: Date/Time: ")));
}

} // namespace

// A stored code, sequence number or pass beyond 32 bits is refused by name
// before anything is written; one at the edge of the range is used as
// stored: the pool holds it and the question is found by it.
TEST_F(SchemaCheck, StoredNumbersBeyondTheRangeAreRefusedByName)
{
    // Holds both edges of the signed 32-bit range, 2147483647 and -2147483648, which must be used,
    // beside values one past each edge and far beyond.
    const qint64 limits[] = {2147483647LL, 2147483648LL, 9007199254740993LL, 4611686018427387904LL,
                             -2147483649LL, -2147483648LL, std::numeric_limits<qint64>::max()};
    // Each insert binds the number into one column the program reads as a code, sequence or pass
    // value.
    const struct {
        const char* table;
        const char* column;
        const char* insert; // binds the number
    } places[] = {
        {"Qe_QuestionsHead", "Qq_QuestCode",
         "INSERT INTO Qe_QuestionsHead (Qq_QuestCode, Qq_CatCode, Qq_ChapterCode, Qq_TypeCode, Qq_Quest_Desc) "
         "VALUES (?, 1, 0, 1, 'edge')"},
        {"Qe_QuestionsHead", "Qq_CatCode", "INSERT INTO Qe_QuestionsHead (Qq_QuestCode, Qq_CatCode) VALUES (9, ?)"},
        {"Qe_Chapters", "Qc_catcode", "INSERT INTO Qe_Chapters (Qc_ChapterCode, Qc_catcode) VALUES (1, ?)"},
        {"Qe_AnswerChoice", "Qc_Choice_Seq", "INSERT INTO Qe_AnswerChoice (Qc_QuestCode, Qc_Choice_Seq) VALUES (1, ?)"},
        {"Qe_Progress", "pass", "INSERT INTO Qe_Progress (userid, QuestionID, Correct, pass) VALUES (1, 1, 1, ?)"},
        {"Qe_Progress", "QuestionID", "INSERT INTO Qe_Progress (userid, QuestionID, pass) VALUES (1, ?, 0)"},
        {"Qe_LOS", "Qq_QuestCode", "INSERT INTO Qe_LOS (Qq_QuestCode, Qq_LOSCat) VALUES (?, 1)"},
    };
    // Gives every check its own file, so a remembered pass of one file cannot answer for another.
    int file = 0;
    for (const auto& place : places) {
        for (const qint64 number : limits) {
            {
                // Bound as a 64-bit integer, so SQLite stores an integer, not text.
                const QVariant stored(number);
                SCOPED_TRACE(std::string(place.table) + "." + place.column + " = "
                             + stored.toString().toStdString());
                ui.clear();
                gDiscovery.gInvalidDbFlag = false;
                gDiscovery.gInvalidExamsList.clear();
                const QString path = fixture.createExam(QStringLiteral("n%1.qzr").arg(++file));
                {
                    auto exam = db::Connection::openFile(path);
                    // Category 1 is marked selected, so categoryPool(1) has a category to draw the
                    // edge question from.
                    exam.exec(QStringLiteral("INSERT INTO Qe_Category (Qc_catcode, Qc_Selected) VALUES (1, 1)"));
                    exam.exec(QString::fromLatin1(place.insert), {stored});
                }
                // For example, 2147483648 is one past the top and is refused; -2147483648 is the
                // bottom and fits.
                const bool fits = number >= -2147483648LL && number <= 2147483647LL;
                const QString before = schemaText(path);
                QString reason;
                // On a pass, receives the check's own connection, which ExamBank then reads
                // through.
                db::Connection opened;
                EXPECT_EQ(CompatibleDB(path, ShowEveryRefusal, ReferenceSchema::load(), &opened, &reason), fits);
                // A stored number is data, not schema, so the schema text must be unchanged
                // whether the file passes or is refused.
                EXPECT_EQ(schemaText(path), before);
                if (fits) {
                    EXPECT_TRUE(ui.messageTexts().isEmpty());
                    // Only the question code is traced through the bank: the pool returns it
                    // unchanged, and the head is found by it.
                    if (QLatin1String(place.column) == QLatin1String("Qq_QuestCode") && QLatin1String(place.table) == QLatin1String("Qe_QuestionsHead")) {
                        ExamBank bank(opened);
                        const auto pool = bank.categoryPool(1);
                        ASSERT_EQ(pool.size(), 1u);
                        EXPECT_EQ(pool.front().code, number);
                        const auto head = bank.questionHead(pool.front().code);
                        ASSERT_TRUE(head);
                        EXPECT_EQ(head->text, QStringLiteral("edge"));
                    }
                    continue;
                }
                // The reason shows the number in plain decimal, e.g. -2147483649.
                const QString shown = QString::number(number);
                const QString words = QStringLiteral("holds %1 in column %2 of table %3, beyond the numbers the "
                                                     "program can use")
                                          .arg(shown, QLatin1String(place.column), QLatin1String(place.table));
                EXPECT_EQ(reason, words);
                // The shown message is the prefix, the path, a CRLF, "It ", the reason and a full
                // stop.
                EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Non-compatible database. Cannot use: ") + path
                                                         + QStringLiteral("\r\nIt ") + words + QLatin1Char('.')});
                EXPECT_TRUE(gDiscovery.gInvalidDbFlag);
                EXPECT_TRUE(gDiscovery.gInvalidExamsList.contains(path));
            }
        }
    }
}

namespace {

// Every table the program reads or writes holds plain stored values: a
// generated column (the exam description made 200 MB long on every read, a
// stored one that adds 50 MB to the file per answer), an index on an
// expression or a WHERE clause, a virtual table, and any difference from the
// reference in the written tables are refused before anything is written,
// told as a differing table is.
TEST_F(SchemaCheck, ComputedValuesAndWrittenTablesAreRefusedUnchanged)
{
    // rules stays null where only the start of the reason is checked. Where rules is set, the
    // reason must also end with those rules in parentheses.
    const struct {
        const char* name;
        const char* table;
        const char* change;
        const char* rules = nullptr; // the rules beyond the program's layout, as named
    } cases[] = {
        {"a generated description", "Qe_Exam",
         "DROP TABLE Qe_Exam; CREATE TABLE Qe_Exam (Qe_ExamCode TEXT, Qe_Exam_Desc TEXT AS "
         "('Linux ' || printf('%.*c', 200000000, 'x')), Qe_ValidDB INTEGER, Qe_Simulated_Time INTEGER, "
         "Qe_Simulated_PassScore INTEGER, Qe_Simulated_NoofQuest INTEGER, Qe_Adaptive_Time INTEGER, "
         "Qe_Adaptive_PassScore INTEGER, Qe_Adaptive_NoofQuest INTEGER, Qe_ProductId TEXT, Qe_Version_No TEXT, "
         "Qe_ExamComment TEXT); INSERT INTO Qe_Exam (Qe_ExamCode, Qe_ValidDB) VALUES ('EX1', 1)"},
        {"a stored generated column in a written column", "Qe_Progress",
         "DROP TABLE Qe_Progress; CREATE TABLE Qe_Progress (userid INTEGER, QuestionID INTEGER, Correct INTEGER, "
         "Wrong INTEGER, NoAns INTEGER, pass INTEGER AS (length(printf('%.*c', 50000000, 'x')) * 0) STORED)"},
        {"a stored generated column added", "Qe_Progress",
         "DROP TABLE Qe_Progress; CREATE TABLE Qe_Progress (userid INTEGER, QuestionID INTEGER, Correct INTEGER, "
         "Wrong INTEGER, NoAns INTEGER, pass INTEGER, pad TEXT AS (printf('%.*c', 50000000, 'x')) STORED)"},
        {"an extra progress column", "Qe_Progress", "ALTER TABLE Qe_Progress ADD Qp_Note TEXT"},
        {"an objective column renamed", "Qe_LOS", "ALTER TABLE Qe_LOS RENAME Qq_Status TO Qq_State"},
        {"an index on an expression", "Qe_Progress",
         "CREATE INDEX pad ON Qe_Progress (printf('%.*c', 10000000, 'x'))"},
        {"a partial index", "Qe_UserNotes",
         "CREATE INDEX busy ON Qe_UserNotes (Qn_UserCode) WHERE length(printf('%.*c', 10000000, 'x')) > 0"},
        {"a virtual table", "Qe_Images", "DROP TABLE Qe_Images; CREATE VIRTUAL TABLE Qe_Images USING fts5(Qm_Reserved)"},
        {"a key that drops answers", "Qe_Progress",
         "DROP TABLE Qe_Progress; CREATE TABLE Qe_Progress (userid INTEGER, QuestionID INTEGER, Correct INTEGER, "
         "Wrong INTEGER, NoAns INTEGER, pass INTEGER, UNIQUE (userid) ON CONFLICT IGNORE)",
         "rules of its own: conflict handling IGNORE, unique key (userid)"},
        {"the kept files' own key replacing", "Qe_KeptApplied",
         "DROP TABLE Qe_KeptApplied; CREATE TABLE Qe_KeptApplied (Qk_KeptId TEXT COLLATE NOCASE PRIMARY KEY ON "
         "CONFLICT REPLACE, Qk_UserCode INTEGER, Qk_AppliedAt TEXT)",
         "rules of its own: conflict handling REPLACE"},
        {"one note per question", "Qe_UserNotes", "CREATE UNIQUE INDEX one ON Qe_UserNotes (Qn_QuestCode, Qn_UserCode)",
         "rules of its own: unique key (qn_questcode, qn_usercode)"},
        {"objectives that refuse an empty or other status", "Qe_LOS",
         "DROP TABLE Qe_LOS; CREATE TABLE Qe_LOS (Qq_QuestCode INTEGER NOT NULL, Qq_LOSCat INTEGER, Qq_LOSSubCat "
         "INTEGER, Qq_LOSSubSubCat TEXT, Qq_LOSSubSubSubCat TEXT, Qq_Status INTEGER CHECK (Qq_Status IN (0, 1)))",
         "rules of its own: check, not null column qq_questcode"},
    };
    for (const auto& c : cases) {
        for (const short messageSwitch : {short(ShowColumnCountOnly), short(ShowEveryRefusal)}) {
            SCOPED_TRACE(std::string(c.name) + ", switch " + std::to_string(messageSwitch));
            ui.clear();
            gDiscovery.gInvalidDbFlag = false;
            // The same file name is reused in every iteration; the file is removed at the end of
            // each one.
            const QString path = fixture.createExam(QStringLiteral("computed.qzr"));
            db::Connection::openFile(path).execScript(QLatin1String(c.change));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray before = file.readAll();
            file.close();

            QString reason;
            // The reason must start by naming the changed table, whatever the kind of change.
            EXPECT_FALSE(CompatibleDB(path, messageSwitch, ReferenceSchema::load(), nullptr, &reason));
            EXPECT_TRUE(gDiscovery.gInvalidDbFlag);
            EXPECT_TRUE(reason.startsWith(QStringLiteral("has a table %1 unlike the program's layout")
                                              .arg(QLatin1String(c.table))))
                << reason.toStdString();
            if (c.rules) {
                EXPECT_TRUE(reason.endsWith(QStringLiteral("(%1)").arg(QLatin1String(c.rules))))
                    << reason.toStdString();
            }
            // Under ShowEveryRefusal the message names only the table. Under ShowColumnCountOnly
            // the test leaves the messages unchecked.
            if (messageSwitch == ShowEveryRefusal) {
                EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Non-compatible database. Cannot use: ")
                                                         + QLatin1String(c.table)});
            }
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Some changes would make every read or write costly. Equal bytes show the file was
            // neither written nor had those values computed into it.
            EXPECT_EQ(file.readAll(), before) << "nothing was written";
            file.close();
            QFile::remove(path);
        }
    }
}

// Rules of its own on a table the program only reads keep no answer from
// its file: such a file is used as it is.
TEST_F(SchemaCheck, RulesOnATableOnlyReadAreLeftAlone)
{
    // A unique index on Qe_AnswerChoice, a table that only holds questions, still passes with no
    // message.
    const QString path = fixture.createExam(QStringLiteral("keyed.qzr"));
    db::Connection::openFile(path).execScript(
        QStringLiteral("CREATE UNIQUE INDEX one_choice ON Qe_AnswerChoice (Qc_QuestCode, Qc_Choice_Seq)"));
    QString reason;
    // The reason is printed only if the check fails.
    EXPECT_TRUE(CompatibleDB(path, ShowEveryRefusal, ReferenceSchema::load(), nullptr, &reason))
        << reason.toStdString();
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

// A reference from before the written tables were compared still serves: the
// program's own layout of them stands in, and a missing written table is
// still no reason to refuse.
TEST_F(SchemaCheck, AReferenceWithoutTheWrittenTablesUsesTheProgramsLayout)
{
    // The reference lacks both written tables. A plain exam and one without Qe_Progress still
    // pass, but an extra Qe_Progress column is still refused.
    ExamDbOptions oldReference;
    oldReference.droppedTables = {QStringLiteral("Qe_Progress"), QStringLiteral("Qe_LOS")};
    fixture.rebuildReference(oldReference);
    EXPECT_TRUE(CompatibleDB(fixture.createExam(QStringLiteral("plain.qzr")), ShowEveryRefusal));
    ExamDbOptions noProgress;
    noProgress.droppedTables = {QStringLiteral("Qe_Progress")};
    EXPECT_TRUE(CompatibleDB(fixture.createExam(QStringLiteral("noprogress.qzr"), noProgress), ShowEveryRefusal));
    ExamDbOptions extra;
    extra.extraColumns = {QStringLiteral("Qe_Progress.Qp_Pad")};
    EXPECT_FALSE(CompatibleDB(fixture.createExam(QStringLiteral("extra.qzr"), extra), ShowEveryRefusal));
    EXPECT_TRUE(gDiscovery.gInvalidDbFlag);
}

} // namespace

namespace {

// Clears the log, turns on tracing for one check, and turns it off again. The "Looping Through
// tables" line shows whether the file's tables were actually read or a remembered pass was used.
bool logsTableLoop(const QString& path, const ReferenceSchema& reference)
{
    QFile::remove(debugLogPath());
    gStartup.gDebug = 1;
    const bool passed = CompatibleDB(path, ShowColumnCountOnly, reference);
    gStartup.gDebug = 0;
    EXPECT_TRUE(passed);
    return readDebugLog().contains(QStringLiteral("Looping Through tables"));
}

void waitPastTheClockTick()
{
    // Puts 40 ms between a file's last write and the next step, so the write and the pass fall in
    // different ticks of the file clock.
    QThread::msleep(40);
}

// A file that passed is not read again while it and the reference stay as
// they were; any change to either checks it whole again, and a change made
// in the same tick of the file clock as the pass is never missed.
TEST_F(SchemaCheck, APassHoldsOnlyForTheUnchangedFileAndReference)
{
    // Clears remembered passes, so the first check must read the tables.
    forgetPassedExamFiles();
    const ReferenceSchema reference = ReferenceSchema::load();
    const QString path = fixture.createExam(QStringLiteral("ok.qzr"));
    waitPastTheClockTick();
    EXPECT_TRUE(logsTableLoop(path, reference)) << "the first check reads the tables";
    EXPECT_FALSE(logsTableLoop(path, reference)) << "an unchanged file is not read again";

    db::Connection opened;
    QString reason = QStringLiteral("stale");
    // Even a remembered pass hands over a live connection and clears the reason, which is preset
    // to "stale" to show it is overwritten.
    EXPECT_TRUE(CompatibleDB(path, ShowNoRefusal, reference, &opened, &reason));
    EXPECT_TRUE(opened.hasTable(QStringLiteral("Qe_QuestionsHead"))) << "the connection is handed over";
    EXPECT_TRUE(reason.isEmpty());
    opened.close();

    // Another reference: the same file is checked against it.
    const QString otherReference = QDir(home.path()).filePath(QStringLiteral("other.SKL"));
    // The copy of the reference gains a column in Qe_Exam, so the same unchanged file must fail
    // against it: a pass is tied to the reference it was made under.
    ASSERT_TRUE(QFile::copy(fixture.referencePath(), otherReference));
    db::Connection::openFile(otherReference)
        .exec(QStringLiteral("ALTER TABLE Qe_Exam ADD Qe_Extra INTEGER"));
    EXPECT_FALSE(CompatibleDB(path, ShowNoRefusal, ReferenceSchema::loadFrom(otherReference)));

    // The file changed in place, at once and after a pause: refused by name.
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "after a pause" : "at once");
        const QString changed = fixture.createExam(QStringLiteral("changed%1.qzr").arg(pause));
        {
            auto exam = db::Connection::openFile(changed);
            exam.exec(QStringLiteral("INSERT INTO Qe_Category (Qc_catcode, Qc_Selected) VALUES (5, 1)"));
        }
        if (pause)
            waitPastTheClockTick();
        // Two checks in a row, so the second can rest on the pass remembered by the first.
        EXPECT_TRUE(CompatibleDB(changed, ShowNoRefusal, reference));
        EXPECT_TRUE(CompatibleDB(changed, ShowNoRefusal, reference));
        // Stores a code one past the 32-bit top. With no pause, the change falls in the same tick
        // as the pass and must still be seen.
        db::Connection::openFile(changed).exec(
            QStringLiteral("UPDATE Qe_Category SET Qc_catcode = 2147483648 WHERE Qc_catcode = 5"));
        QString why;
        EXPECT_FALSE(CompatibleDB(changed, ShowNoRefusal, reference, nullptr, &why));
        EXPECT_TRUE(why.contains(QStringLiteral("2147483648"))) << why.toStdString();
    }
    // The refusals above set the flag and the list, so both are reset for later tests.
    gDiscovery.gInvalidDbFlag = false;
    gDiscovery.gInvalidExamsList.clear();
}

// Looking at an exam never changes it: an exam in write-ahead-log mode that
// the check refuses, or that passes with nothing to add (and is then
// attached), is left byte for byte with what lies beside it, and nothing is
// made beside it. Its log is read all the same: the change that decides
// lies in the log alone.
TEST_F(SchemaCheck, LookingAtAnExamInWriteAheadLogModeLeavesItByteForByte)
{
    // Passing cases add this column and then drop it; refused cases add it only in the last
    // change. Since the deciding change sits in the log, a check that skipped the log would reach
    // the opposite verdict.
    const QString extraColumn = QStringLiteral("ALTER TABLE Qe_Category ADD Qc_Colour TEXT");
    const QString noExtraColumn = QStringLiteral("ALTER TABLE Qe_Category DROP COLUMN Qc_Colour");
    const struct {
        const char* name;
        LogShape shape;
        bool passes;
    } cases[] = {
        {"refused, nothing beside it", LogShape::None, false},
        {"refused, its log and shared memory beside it", LogShape::LogAndSharedMemory, false},
        {"refused, its log alone beside it", LogShape::LogOnly, false},
        {"passes, nothing beside it", LogShape::None, true},
        {"passes, its log and shared memory beside it", LogShape::LogAndSharedMemory, true},
        {"passes, its log alone beside it", LogShape::LogOnly, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExamDbOptions options;
        // Distinct exam codes let the three passing exams attach as three separate entries.
        options.examCode = QStringLiteral("W%1").arg(++n);
        const QString path = createExamInLogMode(fixture, QStringLiteral("w%1.qzr").arg(n), options,
                                                 c.passes ? extraColumn : QString(),
                                                 c.passes ? noExtraColumn : extraColumn, c.shape);
        // Snapshot of the exam file and whatever lies beside it, compared after the check and any
        // attach.
        const std::map<QString, QByteArray> before = databaseFiles(path);
        // Cleared per case, so every check reads the file instead of reusing a pass.
        forgetPassedExamFiles();
        gDiscovery.gInvalidDbFlag = false;
        QString reason;
        EXPECT_EQ(CompatibleDB(path, ShowNoRefusal, ReferenceSchema::load(), nullptr, &reason), c.passes)
            << reason.toStdString();
        if (c.passes) {
            EXPECT_TRUE(AttachAllDB(path)) << "attached, its code read through the check's connection";
        } else {
            EXPECT_EQ(reason, QStringLiteral("has a table Qe_Category unlike the program's layout"));
        }
        EXPECT_EQ(databaseFiles(path), before);
    }
    // Exactly the three passing cases were attached.
    EXPECT_EQ(fixture.attachedExams().size(), 3);
}

// A file beside an exam that SQLite must not touch refuses the exam before
// SQLite is asked: nothing is made beside it (a shared memory that is a
// link once left an empty log behind), and the file it leads to is left
// alone.
TEST_F(SchemaCheck, AFileBesideAnExamThatMustNotBeTouchedRefusesItAndNothingIsMade)
{
    // The file the links point at; its content must survive every case.
    home.write(QStringLiteral("victim.txt"), "keep me");
    const QString victim = home.file(QStringLiteral("victim.txt"));
    const struct {
        const char* name;
        const char* suffix;
        const char* kind;
        const char* why;
    } cases[] = {
        {"shared memory a symbolic link", "-shm", "symlink", "is a symbolic link, not a regular file"},
        {"shared memory a hard link", "-shm", "hardlink",
         "has another name elsewhere (a hard link), and writing it would change that file too"},
        {"shared memory a named pipe", "-shm", "fifo", "is a named pipe, not a regular file"},
        {"log a symbolic link", "-wal", "symlink", "is a symbolic link, not a regular file"},
        {"log a hard link", "-wal", "hardlink",
         "has another name elsewhere (a hard link), and writing it would change that file too"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path
            = createExamInLogMode(fixture, QStringLiteral("l%1.qzr").arg(++n), {}, QString(), QString(), LogShape::None);
        const QByteArray companion = QFile::encodeName(path + QLatin1String(c.suffix));
        const QByteArray target = QFile::encodeName(victim);
        // Creates the companion as a symbolic link or a hard link to the victim, or as a named
        // pipe.
        if (c.kind == std::string("symlink"))
            ASSERT_EQ(::symlink(target.constData(), companion.constData()), 0);
        else if (c.kind == std::string("hardlink"))
            ASSERT_EQ(::link(target.constData(), companion.constData()), 0);
        else
            ASSERT_EQ(::mkfifo(companion.constData(), 0600), 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        QString reason;
        EXPECT_FALSE(CompatibleDB(path, ShowNoRefusal, ReferenceSchema::load(), nullptr, &reason));
        // The reason names the companion path and says why it cannot be used.
        EXPECT_EQ(reason, QStringLiteral("cannot be opened: ") + path + QLatin1String(c.suffix)
                              + QStringLiteral(" beside it ") + QLatin1String(c.why));
        // Every companion suffix other than the one made by this case must still be absent after
        // the refusal.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            if (qstrcmp(suffix, c.suffix) != 0) {
                EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(suffix))) << suffix << " was made";
            }
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        // The victim's own content is unchanged, so nothing was written through the link.
        EXPECT_EQ(databaseFiles(victim).at(QString()), QByteArray("keep me"));
        ::unlink(companion.constData());
    }
}

// An exam a program was stopped in the middle of writing (its journal left
// beside it) cannot be read as it lies: the check puts the unfinished write
// right, as any opening of it does, and then checks it.
TEST_F(SchemaCheck, AnExamLeftHalfWrittenIsPutRightThenChecked)
{
    const QString path = fixture.createExam(QStringLiteral("half.qzr"));
    EXPECT_TRUE(CompatibleDB(path, ShowNoRefusal));
    // 2000 rows give the update below enough pages to spill beyond a tiny cache.
    db::Connection::openFile(path).exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                       "INSERT INTO Qe_Progress (userid, QuestionID, pass) SELECT 1, i, 0 FROM n"));
    // The child writes and dies; the parent only waits, then inspects what was left on disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        db::Connection exam = db::Connection::openFile(path);
        // With a two-page cache, SQLite writes changed pages into the file during the transaction
        // and keeps the originals in the rollback journal. Killing the process leaves that journal
        // hot.
        exam.execScript(QStringLiteral("PRAGMA cache_size=2; BEGIN IMMEDIATE; UPDATE Qe_Progress SET pass = 7"));
        // SIGKILL ends the child before any rollback or cleanup can run.
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A journal over 512 bytes is required, so the check below really faces an unfinished write.
    ASSERT_TRUE(QFileInfo(path + QStringLiteral("-journal")).size() > 512) << "the write left its journal";

    // The file passed before the crash, so the remembered pass is cleared to force a full read.
    forgetPassedExamFiles();
    QString reason;
    EXPECT_TRUE(CompatibleDB(path, ShowNoRefusal, ReferenceSchema::load(), nullptr, &reason)) << reason.toStdString();
    // The journal is gone, so the unfinished write was rolled back when the check opened the file.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    // No row holds 7, showing the update was undone rather than kept in part; count(*) comes back
    // as a 64-bit integer.
    EXPECT_EQ(db::Connection::openFile(path).scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress WHERE pass = 7")),
              QVariant(qint64(0)));
}

} // namespace
