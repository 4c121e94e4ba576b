/*
 * Tests start-up discovery of exam databases. ReadRegCurrentDB scans the immediate sub-folders of
 * the Data folder, tries the first *.qzr file of each in case-insensitive name order, checks it
 * against the reference layout and attaches it into the system database's Bq_Exam. AttachAllDB
 * attaches one given file, and getExamName picks a folder's file. Each test builds exam files with
 * ExamDbFixture in a temporary home, may seed earlier Bq_Exam rows through SystemDatabase, then
 * runs discovery. It compares the attached code|path rows, the single summary message recorded by
 * RecordingUiHooks, the busy-pointer calls and, in some cases, the debug log. The cases cover
 * duplicate and blank-padded codes, exams attached before, files outside Data, locked, damaged,
 * hostile, linked or oversized databases, a bad reference layout and writes that fail half-way.
 */
#include "foundation/DebugLog.h"
#include "foundation/ExamDiscovery.h"
#include "foundation/LoginRules.h"
#include "foundation/ProgramFolder.h"
#include "foundation/SharedState.h"
#include "foundation/SystemDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "tests/support/DebugLogFile.h"
#include "tests/support/ExamDbFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failed expectations.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Shown when discovery finds no usable sub-folder at all, as with no Data folder or one holding
// only a loose file and PAGEFILE.SYS.
const QString kCannotProceed = QStringLiteral("No Exam Data folder. Application cannot proceed!");
// Shown when databases were found but every one was refused; the reasons follow it in the same
// message.
const QString kNoneCompatible = QStringLiteral("No Compatible Exam Data folder. Application cannot proceed!");

// Options for a valid exam database whose exam row carries this code and name; every other option
// keeps the fixture's default.
ExamDbOptions exam(const QString& code, const QString& name = QStringLiteral("Exam"))
{
    ExamDbOptions options;
    options.examCode = code;
    options.examName = name;
    return options;
}

class ExamDiscovery : public ::testing::Test {
protected:
    void SetUp() override { gLogin.gAppName = QStringLiteral("Ziduver Test"); }

    // A path under the temporary home's Data folder.
    QString data(const QString& relative) const { return home.file(QStringLiteral("Data/") + relative); }
    // The "code|path" form in which attachedExams() reports an exam attached from inside Data.
    QString row(const QString& code, const QString& relative) const { return code + QLatin1Char('|') + data(relative); }

    TempHome home;
    RecordingUiHooks ui;
    // The fixture is built on the temporary home, so every file it creates lies inside it.
    ExamDbFixture fixture{home};
};

TEST_F(ExamDiscovery, RebuildsTheAttachedExamsFromTheDataFolder)
{
    fixture.createDataExam(QStringLiteral("Networks"), QStringLiteral("net.qzr"), exam(QStringLiteral("NET1")));
    // The upper-case extension still matches.
    fixture.createDataExam(QStringLiteral("Security"), QStringLiteral("sec.QZR"), exam(QStringLiteral("SEC1")));
    {
        // Rows from an earlier run, attached by the administration window
        // from outside the Data folder, whose files are not there: one stays
        // attached, left out of this session; the other's code is now
        // carried by a file in Data, which takes it.
        SystemDatabase system;
        // An earlier row pointing at a file that does not exist outside Data.
        system.addExam(QStringLiteral("/elsewhere/out.qzr"), QStringLiteral("OUT1"), QStringLiteral("Outside"));
        // An earlier row whose code NET1 is now also carried by net.qzr in Data.
        system.addExam(QStringLiteral("/old/net.qzr"), QStringLiteral("NET1"), QStringLiteral("Old name"));
    }

    // The result reports a rebuilt list even though one earlier file could not be found.
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // NET1 now points into Data, OUT1 keeps its outside path, and SEC1 is new.
    EXPECT_EQ(
        fixture.attachedExams(),
        (QStringList{row("NET1", "Networks/net.qzr"), "OUT1|/elsewhere/out.qzr", row("SEC1", "Security/sec.QZR")}));
    // The description comes from the exam's name, the exam() default "Exam", not from an earlier
    // row.
    auto system = fixture.openSystem();
    EXPECT_EQ(system.scalar(QStringLiteral("SELECT be_desc FROM Bq_Exam WHERE Be_Exam_Code = 'SEC1'")),
              QVariant("Exam"));
    // The only message names the outside file that stays attached, with its reason.
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("Following Exam(s) cannot be used this time and stay "
                                         "attached \r/elsewhere/out.qzr (could not be found)")});
    // Events are processed exactly once during the whole rebuild.
    EXPECT_EQ(ui.processEventsCalls(), 1);
    ASSERT_FALSE(ui.busyCalls().empty());
    // The first busy call turns the pointer on, and by the end it is off again.
    EXPECT_TRUE(ui.busyCalls().front());
    EXPECT_FALSE(ui.busy()) << "the pointer is restored at the end";
    // Every file name met, each followed by a comma: the earlier rows' files come first, then
    // Data's, so net.qzr appears twice.
    EXPECT_EQ(gDiscovery.gAllExamsList, QStringLiteral("out.qzr,net.qzr,net.qzr,sec.QZR,"));
}

// Only the first exam database (name order, *.qzr in any case) of each
// immediate sub-folder is tried; PAGEFILE.SYS, plain files and deeper folders
// are never looked at.
TEST_F(ExamDiscovery, TakesTheFirstDatabaseOfEachSubFolderOnly)
{
    // Two candidates in folder "one": b.qzr is created before A.QZR.
    fixture.createDataExam(QStringLiteral("one"), QStringLiteral("b.qzr"), exam(QStringLiteral("B")));
    fixture.createDataExam(QStringLiteral("one"), QStringLiteral("A.QZR"), exam(QStringLiteral("A")));
    // A non-exam file whose name sorts before both candidates, which must not be taken.
    home.write(QStringLiteral("Data/one/0-notes.txt"), "notes");
    // The folder named pagefile.sys, in lower case, is passed over like PAGEFILE.SYS.
    fixture.createDataExam(QStringLiteral("pagefile.sys"), QStringLiteral("p.qzr"), exam(QStringLiteral("P")));
    // A database two levels down, where discovery does not look.
    fixture.createDataExam(QStringLiteral("two/inner"), QStringLiteral("deep.qzr"), exam(QStringLiteral("DEEP")));
    fixture.createDataExam(QStringLiteral("three"), QStringLiteral("c.qzr"), exam(QStringLiteral("C")));
    // A database lying directly in Data, not in a sub-folder.
    fixture.createExam(QStringLiteral("Data/top.qzr"), exam(QStringLiteral("TOP")));

    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // A.QZR is chosen over b.qzr, and only folders one and three give an exam.
    EXPECT_EQ(fixture.attachedExams(), (QStringList{row("A", "one/A.QZR"), row("C", "three/c.qzr")}));
    // "two" holds no database of its own: it fails like an unreadable one,
    // named by its folder.
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Following Exam(s) will be discarded \rtwo/ (holds no exam database)")});
}

TEST_F(ExamDiscovery, GetExamNameMatchesTheExtensionInAnyCase)
{
    home.write(QStringLiteral("f/readme.txt"), "x");
    // A folder with no matching file gives an empty name.
    EXPECT_EQ(getExamName(home.file(QStringLiteral("f"))), QString());
    home.write(QStringLiteral("f/Zeta.Qzr"), "x");
    home.write(QStringLiteral("f/alpha.qzr.bak"), "x");
    QDir().mkpath(home.file(QStringLiteral("f/aaa.qzr"))); // a folder, not a file
    // alpha.qzr.bak does not end in .qzr and aaa.qzr is a folder, so Zeta.Qzr is the only
    // candidate.
    EXPECT_EQ(getExamName(home.file(QStringLiteral("f"))), QStringLiteral("Zeta.Qzr"));
    home.write(QStringLiteral("f/beta.qzr"), "x");
    // beta.qzr now comes first although a plain byte order would put the upper-case Z ahead of b,
    // so the order ignores case.
    EXPECT_EQ(getExamName(home.file(QStringLiteral("f"))), QStringLiteral("beta.qzr"));
    // A folder that does not exist also gives an empty name.
    EXPECT_EQ(getExamName(home.file(QStringLiteral("missing"))), QString());
}

TEST_F(ExamDiscovery, DuplicateCodesKeepTheFirstInNameOrder)
{
    // Folder "b" carries code "ex1" in lower case, with a name padded by blanks.
    fixture.createDataExam(QStringLiteral("b"), QStringLiteral("second.qzr"),
                           exam(QStringLiteral("ex1"), QStringLiteral(" Copy ")));
    // Folder "A" sorts before "b" though created after it.
    fixture.createDataExam(QStringLiteral("A"), QStringLiteral("first.qzr"), exam(QStringLiteral("EX1")));
    fixture.createDataExam(QStringLiteral("c"), QStringLiteral("other.qzr"), exam(QStringLiteral("EX2")));

    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // EX1 from folder A is kept, and second.qzr is refused because "ex1" is the same code in
    // another case.
    EXPECT_EQ(fixture.attachedExams(), (QStringList{row("EX1", "A/first.qzr"), row("EX2", "c/other.qzr")}));
    EXPECT_EQ(ui.messageTexts(),
              QStringList{
                  QStringLiteral("\r\nDuplicate Exam Code found.\rFollowing Exam(s) will be discarded \rsecond.qzr")});
    // The duplicate list records the refused file's code as written in it, with its name trimmed,
    // each followed by a comma.
    EXPECT_EQ(gDiscovery.gDuplicateExamsList, QStringLiteral("ex1:Copy,"));
}

// A code is stored without blanks around it, so a second file whose code
// differs only in blanks is the duplicate it is.
TEST_F(ExamDiscovery, CodesAreStoredTrimmedAndBlanksMakeNoNewCode)
{
    // " EX1 " with blanks on both sides, and "EX1\t" with a trailing tab: both trim to EX1.
    fixture.createDataExam(QStringLiteral("a"), QStringLiteral("a.qzr"), exam(QStringLiteral(" EX1 ")));
    fixture.createDataExam(QStringLiteral("b"), QStringLiteral("b.qzr"), exam(QStringLiteral("EX1\t")));

    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // Stored as EX1, without the blanks.
    EXPECT_EQ(fixture.attachedExams(), QStringList{row("EX1", "a/a.qzr")});
    EXPECT_EQ(
        ui.messageTexts(),
        QStringList{QStringLiteral("\r\nDuplicate Exam Code found.\rFollowing Exam(s) will be discarded \rb.qzr")});
    EXPECT_FALSE(ui.busy());
}

// What was attached before decides: it stays attached wherever its file
// lies, as long as the file is there and passes the check, and keeps its
// code against a newcomer, whatever the folders' name order.
TEST_F(ExamDiscovery, ExamsAttachedBeforeStayAndKeepTheirCodes)
{
    // The exam attached before lies in z-real, which sorts after a-stranger.
    const QString real = fixture.createDataExam(QStringLiteral("z-real"), QStringLiteral("real.qzr"),
                                                exam(QStringLiteral("EX1"), QStringLiteral("Real")));
    // "ex1 " in a folder that sorts first would win by name order alone, but loses to the earlier
    // row.
    fixture.createDataExam(QStringLiteral("a-stranger"), QStringLiteral("stranger.qzr"),
                           exam(QStringLiteral("ex1 "), QStringLiteral("Stranger")));
    const QString outside = fixture.createExam(QStringLiteral("Elsewhere/out.qzr"), exam(QStringLiteral("OUT1")));
    // A file that is no longer a database, attached before.
    home.write(QStringLiteral("Elsewhere/broken.qzr"), "no longer a database");
    // Another program folder (this one was copied from it): its own exams
    // are its own discovery's.
    home.write(QStringLiteral("Other/Ziduver.QZR"), "x");
    const QString others = fixture.createExam(QStringLiteral("Other/Data/x/x.qzr"), exam(QStringLiteral("OTH")));
    {
        SystemDatabase system;
        // Attached before, but its file was never created.
        system.addExam(home.file(QStringLiteral("Elsewhere/gone.qzr")), QStringLiteral("GONE"), QStringLiteral("G"));
        system.addExam(real, QStringLiteral("EX1"), QStringLiteral("Real"));
        system.addExam(outside, QStringLiteral("OUT1"), QStringLiteral("Exam"));
        system.addExam(home.file(QStringLiteral("Elsewhere/broken.qzr")), QStringLiteral("BRK"), QStringLiteral("B"));
        // An exam under another program folder, attached before.
        system.addExam(others, QStringLiteral("OTH"), QStringLiteral("Other's"));
    }

    // One outside Data whose file is away stays attached, left out of the
    // session; a damaged one is discarded.
    const QString gone = home.file(QStringLiteral("Elsewhere/gone.qzr"));
    // A second start checks that the state left by the first gives the same result, except for
    // files already discarded.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ui.clear();
        SessionExams session;
        EXPECT_EQ(ReadRegCurrentDB(session), DiscoveryResult::Rebuilt);
        // OTH is absent and no message names it, while GONE stays attached though its file is
        // missing.
        EXPECT_EQ(fixture.attachedExams(),
                  (QStringList{QStringLiteral("EX1|") + real, QStringLiteral("GONE|") + gone,
                               QStringLiteral("OUT1|") + outside}));
        // Only GONE is left out of this session; the other kept exams are offered.
        EXPECT_EQ(session.leftOutCodes, QStringList{QStringLiteral("GONE")});
        // broken.qzr is reported only on the first start, because its row was dropped then.
        const QString broken = start == 1 ? QStringLiteral("\rFollowing Exam(s) will be discarded \rbroken.qzr (is damaged)")
                                          : QString(); // no longer attached: not tried again
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{QStringLiteral("\r\nDuplicate Exam Code found.\rFollowing Exam(s) will be discarded "
                                             "\rstranger.qzr")
                              + broken
                              + QStringLiteral("\rFollowing Exam(s) cannot be used this time and stay attached \r")
                              + gone + QStringLiteral(" (could not be found)")});
    }
}

TEST_F(ExamDiscovery, DatabasesPassedOverWithoutCountingAsFailures)
{
    ExamDbOptions noRow;
    // A database with no exam row.
    noRow.withExamRow = false;
    ExamDbOptions notValid = exam(QStringLiteral("NV"));
    // A database whose exam row is marked not valid.
    notValid.validDb = 0;
    fixture.createDataExam(QStringLiteral("a"), QStringLiteral("norow.qzr"), noRow);
    fixture.createDataExam(QStringLiteral("b"), QStringLiteral("notvalid.qzr"), notValid);
    fixture.createDataExam(QStringLiteral("c"), QStringLiteral("good.qzr"), exam(QStringLiteral("GOOD")));

    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    EXPECT_EQ(fixture.attachedExams(), QStringList{row("GOOD", "c/good.qzr")});
    // A single "Error in ExamDB" message of style 1, and neither database is named in a discard
    // message.
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Error in ExamDB")});
    EXPECT_EQ(ui.messages()[0].style, 1);

    // Neither counts as a failure, so a Data folder of only such databases
    // still "succeeds", with nothing attached.
    QDir(data(QStringLiteral("c"))).removeRecursively();
    ui.clear();
    // Still reported as a rebuild, though nothing is attached.
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    EXPECT_TRUE(fixture.attachedExams().isEmpty());
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Error in ExamDB")});
}

TEST_F(ExamDiscovery, NothingToAttach)
{
    // No Data folder at all.
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::NoExamAttached);
    EXPECT_EQ(ui.messageTexts(), QStringList{kCannotProceed});

    // A Data folder with nothing but a plain file and PAGEFILE.SYS.
    ui.clear();
    // A database lying loose in Data and one inside PAGEFILE.SYS count as nothing found.
    fixture.createExam(QStringLiteral("Data/loose.qzr"), exam(QStringLiteral("L")));
    fixture.createDataExam(QStringLiteral("PAGEFILE.SYS"), QStringLiteral("p.qzr"), exam(QStringLiteral("P")));
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::NoExamAttached);
    EXPECT_EQ(ui.messageTexts(), QStringList{kCannotProceed});

    // Every database fails.
    ui.clear();
    ExamDbOptions extra = exam(QStringLiteral("X"));
    // One column more in Qe_Exam than the reference layout has.
    extra.extraColumns = {QStringLiteral("Qe_Exam.Qe_Colour")};
    fixture.createDataExam(QStringLiteral("bad"), QStringLiteral("bad.qzr"), extra);
    // A text file with a .qzr name, which cannot be read as a database.
    home.write(QStringLiteral("Data/text/text.qzr"), "not a database");
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::NoExamAttached);
    // The last message starts with the no-compatible text, then lists the invalid file and the
    // damaged one in separate groups.
    EXPECT_EQ(ui.messageTexts().last(),
              kNoneCompatible
                  + QStringLiteral("\r\nInvalid Exam database found.\rFollowing Exam(s) will be discarded "
                                   "\rbad.qzr (has a table Qe_Exam unlike the program's layout)\r"
                                   "Following Exam(s) will be discarded \rtext.qzr (is damaged)"));
    EXPECT_TRUE(fixture.attachedExams().isEmpty());
    EXPECT_FALSE(ui.busy());
}

// A reference layout that is missing, empty or foreign is what stops every
// exam database: the message and the log name it, not the exams.
TEST_F(ExamDiscovery, ABadReferenceIsNamedAsTheReason)
{
    // An exam with the fixture's default options, which would attach if the reference were sound.
    const QString exam = fixture.createDataExam(QStringLiteral("net"), QStringLiteral("net.qzr"));
    const QString skeleton = fixture.referencePath();
    // Each case names how the reference layout file is spoiled.
    struct Case {
        const char* name;
        void (*spoil)(const QString& path);
    };
    const Case cases[] = {
        {"missing", [](const QString& path) { QFile::remove(path); }},
        {"empty",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         }},
        {"foreign",
         [](const QString& path) {
             QFile::remove(path);
             db::Connection foreign = db::Connection::create(path);
             foreign.execScript(QStringLiteral("CREATE TABLE customers (id INTEGER, name TEXT)"));
         }},
    };
    // Each case spoils the reference, runs discovery, then restores the reference with
    // rebuildReference before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        // The log is removed first, so the log checks see only this case's lines.
        removeDebugLog();
        c.spoil(skeleton);
        EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::NoExamAttached);
        // Exactly one message, which names the reference file.
        ASSERT_EQ(ui.messageTexts().size(), 1);
        const QString message = ui.messageTexts()[0];
        EXPECT_TRUE(message.startsWith(QStringLiteral("The reference layout DataSkeleton.SKL is missing or damaged")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(skeleton)) << message.toStdString();
        // The exam is not named in the message or the log, since the fault is the reference's.
        EXPECT_FALSE(message.contains(QStringLiteral("net.qzr")));
        const QString log = readDebugLog();
        EXPECT_TRUE(log.contains(skeleton)) << log.toStdString();
        EXPECT_FALSE(log.contains(exam)) << log.toStdString();
        fixture.rebuildReference({});
    }
    // With the reference restored, the same exam attaches with no message.
    ui.clear();
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    EXPECT_TRUE(ui.messageTexts().isEmpty());
}

// One summary message names every discarded file with its reason, in
// groups: invalid, duplicate, then the rest.
TEST_F(ExamDiscovery, DiscardMessageNamesEveryFileWithItsReason)
{
    ExamDbOptions extra = exam(QStringLiteral("X1"));
    // An extra column in Qe_Exam makes a database invalid.
    extra.extraColumns = {QStringLiteral("Qe_Exam.Qe_Colour")};
    ExamDbOptions recased = exam(QStringLiteral("X2"));
    // A column name that differs from the layout only in case also makes it invalid.
    recased.renamedColumns = {{QStringLiteral("Qe_Exam.Qe_ProductId"), QStringLiteral("Qe_ProductID")}};

    // Flags choosing which bad databases to add beside the good one, and the one message expected.
    struct Case {
        const char* name;
        bool invalid, recasedInvalid, duplicate, other;
        QStringList messages;
    };
    const Case cases[] = {
        {"invalid, duplicate and other",
         true,
         false,
         true,
         true,
         {QStringLiteral("Invalid Exam database found.\rFollowing Exam(s) will be discarded \rinvalid.qzr (has a "
                         "table Qe_Exam unlike the program's layout)\r\r\nDuplicate Exam Code found.\rFollowing "
                         "Exam(s) will be discarded \rdup.qzr\rFollowing Exam(s) will be discarded \rtext.qzr (is "
                         "damaged)")}},
        {"two invalid",
         true,
         true,
         false,
         false,
         {QStringLiteral("Invalid Exam database found.\rFollowing Exam(s) will be discarded \rinvalid.qzr (has a "
                         "table Qe_Exam unlike the program's layout), recased.qzr (has a table Qe_Exam unlike the "
                         "program's layout)")}},
        {"duplicate and other",
         false,
         false,
         true,
         true,
         {QStringLiteral("\r\nDuplicate Exam Code found.\rFollowing Exam(s) will be discarded \rdup.qzr\r"
                         "Following Exam(s) will be discarded \rtext.qzr (is damaged)")}},
        {"other only",
         false,
         false,
         false,
         true,
         {QStringLiteral("Following Exam(s) will be discarded \rtext.qzr (is damaged)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Data is emptied so each case starts from only the files it adds.
        QDir(data({})).removeRecursively();
        ui.clear();
        fixture.createDataExam(QStringLiteral("a-good"), QStringLiteral("good.qzr"), exam(QStringLiteral("G")));
        if (c.invalid)
            fixture.createDataExam(QStringLiteral("b-invalid"), QStringLiteral("invalid.qzr"), extra);
        if (c.recasedInvalid)
            fixture.createDataExam(QStringLiteral("c-recased"), QStringLiteral("recased.qzr"), recased);
        if (c.duplicate)
            fixture.createDataExam(QStringLiteral("d-dup"), QStringLiteral("dup.qzr"), exam(QStringLiteral("g")));
        if (c.other)
            home.write(QStringLiteral("Data/e-text/text.qzr"), "plain text, not a database");

        EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
        // The message holds the groups present, in the order invalid, duplicate, then the rest.
        EXPECT_EQ(ui.messageTexts(), c.messages);
        // The good exam attaches whatever else fails.
        EXPECT_EQ(fixture.attachedExams(), QStringList{row("G", "a-good/good.qzr")});
    }
}

// Five folders whose layout differs from the reference in the number of a
// table's columns: one message at start-up names all five, each with why.
TEST_F(ExamDiscovery, FiveBadFoldersMakeOneMessage)
{
    fixture.createDataExam(QStringLiteral("good"), QStringLiteral("good.qzr"), exam(QStringLiteral("G")));
    QStringList named;
    for (int i = 1; i <= 5; ++i) {
        ExamDbOptions bad = exam(QStringLiteral("B%1").arg(i));
        // One extra Qe_Exam column makes each of the five folders invalid.
        bad.extraColumns = {QStringLiteral("Qe_Exam.Qe_Extra")};
        fixture.createDataExam(QStringLiteral("bad%1").arg(i), QStringLiteral("bad%1.qzr").arg(i), bad);
        named << QStringLiteral("bad%1.qzr (has a table Qe_Exam unlike the program's layout)").arg(i);
    }
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // All five names are joined by ", " in one group under one heading.
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("Invalid Exam database found.\rFollowing Exam(s) will be discarded \r")
                          + named.join(QStringLiteral(", "))});
    EXPECT_EQ(fixture.attachedExams(), QStringList{row("G", "good/good.qzr")});
}

// Exam databases are strangers' files: one whose exam table is a view over a
// query that never ends, or one holding a trigger, is discarded with its
// reason at once, and the other exams are attached.
TEST_F(ExamDiscovery, ViewsAndTriggersAreRefusedWithinTheBound)
{
    // Each statement may run at most 500 ms, so the view's unending query below is cut off.
    db::setStatementTimeLimit(std::chrono::milliseconds(500));
    fixture.createDataExam(QStringLiteral("a-good"), QStringLiteral("good.qzr"), exam(QStringLiteral("G")));
    const QString evil =
        fixture.createDataExam(QStringLiteral("Evil"), QStringLiteral("evil.qzr"), exam(QStringLiteral("E")));
    // Qe_Exam becomes a view over a copy of its rows, filtered by a recursive query that counts up
    // forever.
    db::Connection::openFile(evil).execScript(
        QStringLiteral("CREATE TABLE Qe_Exam_Rows AS SELECT * FROM Qe_Exam; DROP TABLE Qe_Exam; "
                       "CREATE VIEW Qe_Exam AS SELECT r.* FROM Qe_Exam_Rows r WHERE (WITH RECURSIVE c(x) AS "
                       "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT max(x) FROM c) > 0"));
    const QString trap =
        fixture.createDataExam(QStringLiteral("Trap"), QStringLiteral("trap.qzr"), exam(QStringLiteral("T")));
    // A trigger that would empty Qe_User after any insert into Qe_Progress.
    db::Connection::openFile(trap).execScript(
        QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON Qe_Progress BEGIN DELETE FROM Qe_User; END"));
    // The trap file's bytes before discovery, or empty if it cannot be opened.
    const QByteArray trapBefore = [&] {
        QFile file(trap);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // Discovery must finish within three seconds despite the unending view.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    // Set back to 5000 ms so later tests run with that limit.
    db::setStatementTimeLimit(std::chrono::milliseconds(5000));
    // Only the good exam attaches; both hostile ones are refused.
    EXPECT_EQ(fixture.attachedExams(), QStringList{row("G", "a-good/good.qzr")});
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("Invalid Exam database found.\rFollowing Exam(s) will be "
                                         "discarded \revil.qzr (holds views or triggers), "
                                         "trap.qzr (holds views or triggers)")});
    QFile file(trap);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), trapBefore) << "a refused file is never upgraded";
}

// A locked, unreadable or odd database is discarded, never a crash; a value
// with an apostrophe is stored as it is.
TEST_F(ExamDiscovery, LockedDatabaseAndApostrophes)
{
    // Apostrophes in the folder, file, code and name.
    fixture.createDataExam(QStringLiteral("it's"), QStringLiteral("o'brien.qzr"),
                           exam(QStringLiteral("O'B 1"), QStringLiteral("O'Brien's exam")));
    const QString locked =
        fixture.createDataExam(QStringLiteral("locked"), QStringLiteral("locked.qzr"), exam(QStringLiteral("LOCK")));
    // A second connection holds an exclusive transaction on locked.qzr during discovery.
    auto holder = db::Connection::openFile(locked);
    holder.execScript(QStringLiteral("BEGIN EXCLUSIVE"));

    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // Released only after discovery has run.
    holder.execScript(QStringLiteral("ROLLBACK"));
    // The apostrophe exam attaches with its code as written.
    EXPECT_EQ(fixture.attachedExams(), QStringList{row("O'B 1", "it's/o'brien.qzr")});
    auto system = fixture.openSystem();
    // The name is stored with its apostrophes intact.
    EXPECT_EQ(system.scalar(QStringLiteral("SELECT be_desc FROM Bq_Exam")), QVariant("O'Brien's exam"));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral(
                                       "Following Exam(s) will be discarded \rlocked.qzr (is in use by another program)")});
}

// When no exam can be used the program ends, and says why: each refused
// file with its reason, as the discard message gives them.
TEST_F(ExamDiscovery, TheRefusalOfTheOnlyExamSaysWhy)
{
    const QString only =
        fixture.createDataExam(QStringLiteral("big"), QStringLiteral("big.qzr"), exam(QStringLiteral("BIG")));
    // 2147483648 is one more than 2147483647, the largest signed 32-bit value.
    db::Connection::openFile(only).exec(QStringLiteral("INSERT INTO Qe_QuestionsHead (Qq_QuestCode) VALUES (?)"),
                                        {qint64(2147483648LL)});
    // With its only exam refused, discovery attaches nothing.
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::NoExamAttached);
    EXPECT_EQ(ui.messageTexts(),
              QStringList{kNoneCompatible
                          + QStringLiteral("\r\nInvalid Exam database found.\rFollowing Exam(s) will be discarded "
                                           "\rbig.qzr (holds 2147483648 in column Qq_QuestCode of table "
                                           "Qe_QuestionsHead, beyond the numbers the program can use)")});
}

// An exam attached from outside Data whose file another program holds, or
// that is away for now, is no reason to lose it: its row and its rights
// stay, the login does not offer it this session, the message says why,
// and the next start where the file opens attaches it as before. When it
// is the only exam, the program cannot proceed, says why, and keeps it.
TEST_F(ExamDiscovery, AnExamOutsideDataThatCannotBeOpenedStaysAttached)
{
    const QString inData =
        fixture.createDataExam(QStringLiteral("a"), QStringLiteral("a.qzr"), exam(QStringLiteral("A")));
    const QString outside =
        fixture.createExam(QStringLiteral("Share/out.qzr"), exam(QStringLiteral("OUT1"), QStringLiteral("Outside")));
    const QString away = home.file(QStringLiteral("Share/out.qzr.away"));
    {
        SystemDatabase system;
        system.addExam(outside, QStringLiteral("OUT1"), QStringLiteral("Outside"));
        // User 7 has the right to OUT1, which must survive every case.
        system.addRight(7, QStringLiteral("OUT1"), true);
    }
    // Codes of the exams offered at login for this session.
    const auto listed = [](const SessionExams& session) {
        QStringList codes;
        for (const ListedExam& e : listedExams(session))
            codes << e.code;
        return codes;
    };
    // Every row of the user-to-exam rights table in rowid order, one per line, to compare before
    // and after.
    const auto rights = [this] {
        return fixture.openSystem()
            .query(QStringLiteral("SELECT Bue_User, Bue_Exam, Bue_HaveRight FROM Bq_User_vs_Exams ORDER BY rowid"))
            .getString(QStringLiteral("|"), QStringLiteral("\n"));
    };
    const QString rightsBefore = rights();
    // Rows expected when both exams are attached: the Data one and the outside one.
    const QStringList bothAttached{QStringLiteral("A|") + inData, QStringLiteral("OUT1|") + outside};

    struct Case {
        const char* name;
        // True when another program holds the file, false when it is renamed away.
        bool held; // else moved away
        const char* reason;
    };
    for (const Case& c : {Case{"held by another program", true, "is in use by another program"},
                          Case{"moved away", false, "could not be found"}}) {
        // Each cause is run once with a Data exam beside OUT1 and once with OUT1 as the only exam.
        for (const bool onlyExam : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (onlyExam ? ", the only exam" : ""));
            ui.clear();
            // Emptying Data makes OUT1 the only candidate.
            if (onlyExam)
                QDir(data({})).removeRecursively();
            else
                fixture.createDataExam(QStringLiteral("a"), QStringLiteral("a.qzr"), exam(QStringLiteral("A")));
            SessionExams session;
            DiscoveryResult result;
            {
                // The lock, when taken, is released as the block ends, after discovery has run.
                std::optional<OtherProgramLock> lock;
                if (c.held) {
                    lock.emplace(outside);
                } else {
                    // Renamed so the outside file cannot be found during discovery, and renamed
                    // back right after.
                    ASSERT_TRUE(QFile::rename(outside, away));
                }
                result = ReadRegCurrentDB(session);
                if (!c.held) {
                    ASSERT_TRUE(QFile::rename(away, outside));
                }
            }
            // The left-out message names the full outside path and the cause.
            const QString leftOut = QStringLiteral("Following Exam(s) cannot be used this time and stay attached \r")
                + outside + QStringLiteral(" (") + QLatin1String(c.reason) + QLatin1Char(')');
            if (onlyExam) {
                EXPECT_EQ(result, DiscoveryResult::NoExamAttached);
                // The no-compatible text comes first, then the left-out notice.
                EXPECT_EQ(ui.messageTexts(), QStringList{kNoneCompatible + QStringLiteral("\r\n") + leftOut});
                // Only OUT1's row stays; A is not attached because Data is gone.
                EXPECT_EQ(fixture.attachedExams(), QStringList{bothAttached[1]});
            } else {
                EXPECT_EQ(result, DiscoveryResult::Rebuilt);
                EXPECT_EQ(ui.messageTexts(), QStringList{leftOut});
                EXPECT_EQ(fixture.attachedExams(), bothAttached);
                // OUT1 stays attached but is not offered at login this session.
                EXPECT_EQ(listed(session), QStringList{QStringLiteral("A")}) << "not offered this session";
            }
            // OUT1 is left out in both rounds.
            EXPECT_EQ(session.leftOutCodes, QStringList{QStringLiteral("OUT1")});
            // The rights table is unchanged, row for row.
            EXPECT_EQ(rights(), rightsBefore);

            // The next start, with the file free and back.
            ui.clear();
            SessionExams next;
            // With the file free and back, the next start attaches OUT1 again with no message.
            EXPECT_EQ(ReadRegCurrentDB(next), DiscoveryResult::Rebuilt);
            EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join('|').toStdString();
            EXPECT_TRUE(next.leftOutCodes.isEmpty());
            EXPECT_EQ(fixture.attachedExams(), onlyExam ? QStringList{bothAttached[1]} : bothAttached);
            EXPECT_EQ(listed(next),
                      onlyExam ? QStringList{QStringLiteral("OUT1")}
                               : (QStringList{QStringLiteral("A"), QStringLiteral("OUT1")}));
            EXPECT_EQ(rights(), rightsBefore);
        }
    }
}

TEST_F(ExamDiscovery, AttachingOneDatabase)
{
    const QString path = fixture.createExam(QStringLiteral("elsewhere/one.qzr"), exam(QStringLiteral("ONE")));
    // The first attach of a new code succeeds.
    EXPECT_TRUE(AttachAllDB(path));
    EXPECT_EQ(fixture.attachedExams(), QStringList{QStringLiteral("ONE|") + path});
    // Attaching the same path again fails and sets the duplicate flag.
    EXPECT_FALSE(AttachAllDB(path));
    EXPECT_TRUE(gDiscovery.gDuplicateExamFlag);
    EXPECT_EQ(fixture.attachedExams().size(), 1);

    // A system database that cannot be read marks the exam database unusable.
    gDiscovery.gDuplicateExamFlag = false;
    // The system database is replaced by text that cannot be read as a database.
    home.write(QStringLiteral("Ziduver.QZR"), "garbage, not a database");
    ui.clear();
    EXPECT_FALSE(AttachAllDB(fixture.createExam(QStringLiteral("elsewhere/two.qzr"), exam(QStringLiteral("TWO")))));
    // The unreadable system database marks the exam as invalid rather than as a duplicate.
    EXPECT_TRUE(gDiscovery.gInvalidDbFlag);
    EXPECT_FALSE(gDiscovery.gDuplicateExamFlag);
    // The busy pointer is off again after the failed attach.
    EXPECT_FALSE(ui.busy());
}

TEST_F(ExamDiscovery, UnreadableSystemDatabaseStopsTheRebuild)
{
    fixture.createDataExam(QStringLiteral("a"), QStringLiteral("a.qzr"), exam(QStringLiteral("A")));
    // Removing the system database file.
    QFile::remove(fixture.systemDbPath());

    // Failed, not NoExamAttached: the rebuild cannot start at all.
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Failed);
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral("The system database ") + fixture.systemDbPath()
                          + QStringLiteral(" could not be found.")});
    // The log line quotes the file and the module name.
    EXPECT_TRUE(readDebugLog().contains(QStringLiteral("Could not find file '") + fixture.systemDbPath()
                                        + QStringLiteral("'.: Module Name ReadReRegCurrentDB: Date/Time: ")));
    EXPECT_FALSE(ui.busy());
}

// A write that fails half-way through the rebuild: Bq_Exam takes two rows,
// then refuses the rest. A refused statement (abort) discards its exam only,
// as a key violation does, and the rebuild goes on; a failure that ends the
// transaction (rollback, as a full disk or an I/O error may) stops the
// rebuild, leaves Bq_Exam exactly as it was and reports the error.
TEST_F(ExamDiscovery, AWriteFailingHalfWayDiscardsItsExamOrLeavesTheListAsItWas)
{
    // Every row with its rowid, in rowid order.
    const auto examTable = [this] {
        return fixture.openSystem()
            .query(QStringLiteral("SELECT rowid, Be_Exam_Code, be_desc, be_path FROM Bq_Exam ORDER BY rowid"))
            .getString(QStringLiteral("|"), QStringLiteral("\n"));
    };
    // Exams A to D in Data folders a to d, in that name order.
    for (const char* code : {"A", "B", "C", "D"})
        fixture.createDataExam(QString::fromLatin1(code).toLower(), QString::fromLatin1(code).toLower() + ".qzr",
                               exam(QString::fromLatin1(code)));

    struct Case {
        const char* name;
        FailingWrites::Raise raise;
    };
    for (const Case& c :
         {Case{"abort", FailingWrites::Raise::Abort}, Case{"rollback", FailingWrites::Raise::Rollback}}) {
        SCOPED_TRACE(c.name);
        ui.clear();
        removeDebugLog();
        {
            // Each round resets Bq_Exam to two earlier rows: OLD1 outside Data, whose file is
            // absent, and B at an old path.
            SystemDatabase system;
            system.removeAllExams();
            system.addExam(QStringLiteral("/old/one.qzr"), QStringLiteral("OLD1"), QStringLiteral("Earlier"));
            system.addExam(QStringLiteral("/old/b.qzr"), QStringLiteral("B"), QStringLiteral("Earlier B"));
        }
        // The table as it was before the failing run.
        const QString before = examTable();
        DiscoveryResult result;
        {
            // Bq_Exam accepts two inserts, then raises the chosen failure on each later insert.
            const FailingWrites seam(fixture.systemDbPath(), QStringLiteral("Bq_Exam"), 2, FailingWrites::Write::Insert,
                                     c.raise);
            result = ReadRegCurrentDB();
        }
        EXPECT_FALSE(ui.busy());
        // Abort: the refused inserts discard C and D, and the rebuild goes on and still succeeds.
        if (c.raise == FailingWrites::Raise::Abort) {
            EXPECT_EQ(result, DiscoveryResult::Rebuilt);
            EXPECT_EQ(fixture.attachedExams(), (QStringList{row("A", "a/a.qzr"), row("B", "b/b.qzr")}));
            ASSERT_EQ(ui.messageTexts().size(), 1);
            EXPECT_TRUE(ui.messageTexts().first().contains(QStringLiteral("discarded \rc.qzr, d.qzr")))
                << ui.messageTexts().first().toStdString();
            continue;
        }
        // Rollback: the rebuild fails and Bq_Exam keeps every row and rowid it had.
        EXPECT_EQ(result, DiscoveryResult::Failed);
        EXPECT_EQ(examTable(), before) << examTable().toStdString();
        // The message names the system database and the failing table as FailingWrites describes
        // it.
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("The system database ") + fixture.systemDbPath()
                                                 + QLatin1Char(' ')
                                                 + FailingWrites::toldAs(QStringLiteral("Bq_Exam")) + QLatin1Char('.')})
            << ui.messageTexts().join('|').toStdString();
        EXPECT_TRUE(readDebugLog().contains(FailingWrites::message()
                                            + QStringLiteral(": Module Name ReadReRegCurrentDB: Date/Time: ")));
    }
    // The seam is gone with its object.
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // All four Data exams are attached, and OLD1 stays while its file is absent.
    EXPECT_EQ(fixture.attachedExams(),
              (QStringList{row("A", "a/a.qzr"), row("B", "b/b.qzr"), row("C", "c/c.qzr"), row("D", "d/d.qzr"),
                           "OLD1|/old/one.qzr"}))
        << "the one attached from outside Data stays while its file is away";
}

// The hourglass nests, so it is on and off once per compatible database;
// with several exams none of it may be left on for the session.
TEST_F(ExamDiscovery, BusyStateIsBalancedPerDatabase)
{
    fixture.createDataExam(QStringLiteral("a"), QStringLiteral("a.qzr"), exam(QStringLiteral("A")));
    fixture.createDataExam(QStringLiteral("b"), QStringLiteral("b.qzr"), exam(QStringLiteral("B")));
    fixture.createDataExam(QStringLiteral("c"), QStringLiteral("c.qzr"), exam(QStringLiteral("C")));

    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    EXPECT_EQ(fixture.attachedExams().size(), 3);
    // Three compatible databases give three on/off pairs, in order.
    EXPECT_EQ(ui.busyCalls(), (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(ui.busyDepth(), 0);
    // The busy pointer was never switched off while it was not on.
    EXPECT_EQ(ui.unbalancedBusyOffs(), 0);

    // Every way an attach ends after the compatibility check: duplicate, key
    // violation, no exam row, not valid, attached; and an incompatible one
    // that never turns it on.
    QDir(data({})).removeRecursively();
    ui.clear();
    ExamDbOptions noRow;
    noRow.withExamRow = false;
    ExamDbOptions notValid = exam(QStringLiteral("NV"));
    notValid.validDb = 0;
    ExamDbOptions incompatible = exam(QStringLiteral("X"));
    incompatible.extraColumns = {QStringLiteral("Qe_Exam.Qe_Colour")};
    // K is attached first.
    fixture.createDataExam(QStringLiteral("1"), QStringLiteral("k.qzr"), exam(QStringLiteral("K")));
    // Code "k" duplicates K.
    fixture.createDataExam(QStringLiteral("2"), QStringLiteral("dup.qzr"), exam(QStringLiteral("k")));
    // "Z " is stored trimmed as Z.
    fixture.createDataExam(QStringLiteral("3"), QStringLiteral("z.qzr"), exam(QStringLiteral("Z ")));
    // A second "Z " file, the case the comment above counts as a key violation.
    fixture.createDataExam(QStringLiteral("4"), QStringLiteral("key.qzr"), exam(QStringLiteral("Z ")));
    fixture.createDataExam(QStringLiteral("5"), QStringLiteral("norow.qzr"), noRow);
    fixture.createDataExam(QStringLiteral("6"), QStringLiteral("notvalid.qzr"), notValid);
    // Incompatible, so it never turns the pointer on.
    fixture.createDataExam(QStringLiteral("7"), QStringLiteral("bad.qzr"), incompatible);

    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // Only K and Z attach.
    EXPECT_EQ(fixture.attachedExams(), (QStringList{row("K", "1/k.qzr"), row("Z", "3/z.qzr")}));
    // Six compatible databases, each with one on and one off.
    EXPECT_EQ(ui.busyCalls().size(), 12u) << "six compatible databases, on and off each";
    EXPECT_EQ(ui.busyDepth(), 0);
    EXPECT_EQ(ui.unbalancedBusyOffs(), 0);
}

TEST_F(ExamDiscovery, AttachingOneDatabaseBalancesTheBusyStateHoweverItEnds)
{
    struct Case {
        const char* name;
        ExamDbOptions options;
        bool systemUnreadable;
        bool attached;
    };
    ExamDbOptions noRow;
    noRow.withExamRow = false;
    ExamDbOptions notValid = exam(QStringLiteral("NV"));
    notValid.validDb = 0;
    // The expected result of AttachAllDB for each case, including true for a file with no exam row
    // or marked not valid.
    const Case cases[] = {
        {"attached", exam(QStringLiteral("ONE")), false, true},
        {"duplicate code", exam(QStringLiteral("one")), false, false},
        {"no exam row", noRow, false, true},
        {"not valid", notValid, false, true},
        {"system database unreadable", exam(QStringLiteral("TWO")), true, false},
    };
    // Numbers each case's file, so every case attaches a distinct path.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        // The unreadable system database is the last case, so it does not spoil the earlier ones.
        if (c.systemUnreadable)
            home.write(QStringLiteral("Ziduver.QZR"), "garbage, not a database");
        const QString path = fixture.createExam(QStringLiteral("elsewhere/%1.qzr").arg(++made), c.options);
        EXPECT_EQ(AttachAllDB(path), c.attached);
        // One on and one off per call, however the attach ends.
        EXPECT_EQ(ui.busyCalls(), (std::vector<bool>{true, false}));
        EXPECT_EQ(ui.busyDepth(), 0);
        EXPECT_EQ(ui.unbalancedBusyOffs(), 0);
    }
}

// The recording screen itself fails a test that leaves the busy state
// unbalanced either way.
TEST(RecordingUiHooksBusy, UnbalancedSequencesFail)
{
    // Two ons and one off: the recorder must report that busy was left on by the time it leaves
    // scope at the block's end.
    EXPECT_NONFATAL_FAILURE(
        {
            RecordingUiHooks ui;
            ui.setBusy(true);
            ui.setBusy(true);
            ui.setBusy(false);
        },
        "the busy state was left on");
    // One extra off: the recorder must report switching off while busy was not on.
    EXPECT_NONFATAL_FAILURE(
        {
            RecordingUiHooks ui;
            ui.setBusy(true);
            ui.setBusy(false);
            ui.setBusy(false);
        },
        "switched off while it was not on");
}

TEST_F(ExamDiscovery, DebugLinesFollowTheRebuild)
{
    fixture.createDataExam(QStringLiteral("a"), QStringLiteral("a.qzr"),
                           exam(QStringLiteral("A"), QStringLiteral(" Alpha ")));
    // A second exam with code A, which produces the duplicate lines.
    fixture.createDataExam(QStringLiteral("b"), QStringLiteral("b.qzr"), exam(QStringLiteral("A")));
    // Debug logging is on only for this run.
    gStartup.gDebug = 1;
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    gStartup.gDebug = 0;

    const QString date = logDate();
    const QString dataFolder = programFile(QStringLiteral("Data"));
    const QString a = dataFolder + QStringLiteral("/a");
    const QString b = dataFolder + QStringLiteral("/b");
    // One line a call: the line breaks within a text are written as escapes.
    const QStringList lines = readDebugLog().split(QStringLiteral("\r\n"));
    // True when any log line contains the text.
    const auto logged = [&](const QString& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); });
    };
    // Fragments expected in the log, each checked for presence on its own line, not for order.
    const QStringList expectedLines{
        "Entering function to read registry: ReadRegCurrentDB: frmDBSel " + date,
        "Gathered Sub Directories of Data folder: ReadRegCurrentDB :QmodPublic: Date/Time :" + date + "  " + dataFolder,
        a + "|a.qzr: ReadRegCurrentDB :QmodPublic: Date/Time :" + date + "  " + dataFolder,
        "Reached AttachAllDB function!: AttachAllDB :QmodPublic: Date/Time :" + date + "  " + a + "/a.qzr",
        "Compatible Exam Engine!: attachAllDB:QmodPublic: Date/Time :" + date + "  " + a + "/a.qzr",
        "DB Opened!: attachAllDB:QmodPublic: Date/Time :" + date + "  " + a + "/a.qzr",
        "Exam added !: attachAllDB:QmodPublic: Date/Time :" + date + "  A:Alpha",
        "Completed!: attachAllDB:QmodPublic: Date/Time :" + date + "  " + a
            + "/a.qzr\\r\\nAll Exams :a.qzr,\\r\\nDuplicate Exams :\\r\\nInvalid Exams : ",
        a + "|a.qzr attached : ReadRegCurrentDB :QmodPublic: Date/Time :" + date,
        "Duplicate Exam Found!: attachAllDB:QmodPublic: Date/Time :" + date + "  A:Exam",
        b + "|b.qzr attach failed duplicate exam : ReadRegCurrentDB :QmodPublic: Date/Time :" + date,
        "Ending readReg Successfully!: ReadRegCurrentDB :QmodPublic: Date/Time :" + date,
    };
    for (const QString& expected : expectedLines) {
        EXPECT_TRUE(logged(expected)) << expected.toStdString();
    }
    // The duplicate summary is logged with its line breaks written as escapes.
    EXPECT_TRUE(logged("\\r\\nDuplicate Exam Code found.\\rFollowing Exam(s) will be discarded \\rb.qzr: "
                       "ReadRegCurrentDB :QmodPublic: Date/Time :"
                       + date));
}

} // namespace

namespace {

// The file's bytes, or empty if it cannot be opened, so a missing file compares as empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// An exam file or a Data folder that is a link would have the program write
// a file elsewhere: both are refused with why, and their targets are left
// exactly as they were.
TEST_F(ExamDiscovery, LinkedExamsAreRefusedAndTheirTargetsLeftAlone)
{
    fixture.createDataExam(QStringLiteral("Good"), QStringLiteral("good.qzr"), exam(QStringLiteral("G")));
    const QString outsideFile = fixture.createExam(QStringLiteral("outside/real.qzr"), exam(QStringLiteral("R")));
    const QString outsideFolderExam =
        fixture.createExam(QStringLiteral("outside-folder/inner.qzr"), exam(QStringLiteral("F")));
    ASSERT_TRUE(QDir().mkpath(data(QStringLiteral("Sym"))));
    // A symbolic link inside Data pointing at an exam file outside it.
    ASSERT_TRUE(QFile::link(outsideFile, data(QStringLiteral("Sym/sym.qzr"))));
    // Data/Linked is a symbolic link to a folder outside Data that holds an exam.
    ASSERT_TRUE(QFile::link(QFileInfo(outsideFolderExam).path(), data(QStringLiteral("Linked"))));
    // Bytes of both targets before discovery, to show they are never written.
    const QByteArray fileBefore = fileBytes(outsideFile);
    const QByteArray folderExamBefore = fileBytes(outsideFolderExam);

    for (int start = 0; start < 2; ++start) { // and again with the rows of the first start
        SCOPED_TRACE(start);
        ui.clear();
        EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
        EXPECT_EQ(fixture.attachedExams(), QStringList{row("G", "Good/good.qzr")});
        // The linked folder and the linked file are each named with the link's reason in one
        // group.
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{QStringLiteral("Following Exam(s) will be discarded \r"
                                             "Linked/ (is a symbolic link to a folder elsewhere), "
                                             "sym.qzr (cannot be opened: it is a symbolic link, not a regular file)")});
        EXPECT_EQ(fileBytes(outsideFile), fileBefore);
        EXPECT_EQ(fileBytes(outsideFolderExam), folderExamBefore);
    }
    // A row attached before through the linked folder is refused the same way.
    {
        SystemDatabase system;
        // An earlier row whose path runs through the linked folder.
        system.addExam(data(QStringLiteral("Linked/inner.qzr")), QStringLiteral("F"), QStringLiteral("Exam"));
    }
    ui.clear();
    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // That row is refused too, and the target file is unchanged.
    EXPECT_EQ(fixture.attachedExams(), QStringList{row("G", "Good/good.qzr")});
    EXPECT_EQ(fileBytes(outsideFolderExam), folderExamBefore);
}

// The files a stranger ships beside an exam: a journal naming a file outside
// removes nothing (the exam attaches), and a journal that is a named pipe or
// a folder refuses its exam by name instead of holding the start for ever.
TEST_F(ExamDiscovery, AStrangersJournalTouchesNothingAndHoldsNothingUp)
{
    // The default action of the alarm signal ends the process, so a hang makes the run fail
    // instead of stalling.
    alarm(60); // a hang is a failure, not a stalled suite
    const QString evil = fixture.createDataExam(QStringLiteral("Evil"), QStringLiteral("evil.qzr"), exam(QStringLiteral("E")));
    const QString pipe = fixture.createDataExam(QStringLiteral("Pipe"), QStringLiteral("pipe.qzr"), exam(QStringLiteral("P")));
    const QString folder = fixture.createDataExam(QStringLiteral("Folder"), QStringLiteral("folder.qzr"), exam(QStringLiteral("F")));
    // A file outside Data that must survive discovery.
    home.write(QStringLiteral("victim.txt"), "keep me");
    const QString victim = home.file(QStringLiteral("victim.txt"));
    int pages = 0, pageSize = 0;
    {
        // The exam's page count and page size, written into the journal header below.
        db::Connection db = db::Connection::openFile(evil);
        pages = db.scalar(QStringLiteral("PRAGMA page_count")).toInt();
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }
    // A journal of no pages whose end names the victim as its super-journal.
    auto be32 = [](QByteArray& bytes, quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((value >> shift) & 0xff));
    };
    // Eight fixed bytes, written at the start and again at the end of the journal.
    const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    QByteArray journal = magic;
    // Five header values, two of them the exam's page count and page size.
    for (const quint32 value : {0u, 7u, quint32(pages), 512u, quint32(pageSize)})
        be32(journal, value);
    // Zero padding to 512 bytes.
    journal.append(512 - journal.size(), '\0');
    be32(journal, quint32(0x40000000 / pageSize + 1));
    // The victim's path, followed by its length and a sum of its bytes, each taken as a signed
    // char.
    const QByteArray name = victim.toUtf8();
    journal.append(name);
    be32(journal, quint32(name.size()));
    quint32 sum = 0;
    for (const char c : name)
        sum += quint32(qint32(c));
    be32(journal, sum);
    journal.append(magic);
    // Written beside evil.qzr with a -journal suffix.
    home.write(QStringLiteral("Data/Evil/evil.qzr-journal"), journal);
    // A named pipe in place of pipe.qzr's journal; opening it to read would block with no writer.
    ASSERT_EQ(mkfifo((pipe + QStringLiteral("-journal")).toUtf8().constData(), 0600), 0);
    // A folder in place of folder.qzr's journal.
    ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("-journal")));

    EXPECT_EQ(ReadRegCurrentDB(), DiscoveryResult::Rebuilt);
    // Discovery returned, so the alarm is cancelled.
    alarm(0);
    // The victim is unchanged and evil.qzr attaches.
    EXPECT_EQ(fileBytes(victim), QByteArray("keep me"));
    EXPECT_EQ(fixture.attachedExams(), QStringList{row("E", "Evil/evil.qzr")});
    ASSERT_EQ(ui.messageTexts().size(), 1);
    const QString message = ui.messageTexts().front();
    // Both refused exams are named with the canonical path of the journal beside them and what it
    // is.
    EXPECT_TRUE(message.contains(QStringLiteral("folder.qzr (cannot be opened: ")
                                 + QFileInfo(folder).canonicalFilePath()
                                 + QStringLiteral("-journal beside it is a folder, not a regular file)")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("pipe.qzr (cannot be opened: ") + QFileInfo(pipe).canonicalFilePath()
                                 + QStringLiteral("-journal beside it is a named pipe, not a regular file)")))
        << message.toStdString();
}
