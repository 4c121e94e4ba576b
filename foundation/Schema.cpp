/*
 * Builds the table layouts as DDL text from string constants and runs them as one script inside a
 * transaction. The same texts give the table-name lists, found by matching "CREATE TABLE" in them.
 * The exam text has a %1 placeholder. The Current layout fills it with the model-answer column and
 * appends the objective and kept-file tables and their indexes; the Legacy layout leaves it empty.
 * layoutRules builds a Current exam database in memory once and reads the rules of the row-written
 * tables from it. The create...Sql functions return single statements that upgrade older files.
 */
#include "foundation/Schema.h"

#include "platform/db/Connection.h"
#include "platform/db/TableRules.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QRegularExpression>

namespace schema {

// The upgrade that adds the model-answer column to older files uses these same three constants, so
// that column matches the one the Current DDL creates.
const char* const kModelAnswerTable = "Qe_QuestionsHead";
const char* const kModelAnswerColumn = "QQ_CorrectAnswer";
const char* const kModelAnswerType = "TEXT";

namespace {

// Text compares without regard to case, as the program relies on for logins,
// passwords and exam codes. Booleans are 0/1 integers.
#define T " TEXT COLLATE NOCASE"
#define I " INTEGER"

// The statements are separated by ';' and run as one script, and their order is the order
// systemTables reports.
const char* const kSystemDdl =
    "CREATE TABLE SysInfo (LastUser" T ");"
    "CREATE TABLE Bq_Exam (Be_Exam_Code" T " PRIMARY KEY, be_desc" T ", be_path" T ");"
    "CREATE TABLE Bq_User (Qu_UserCode INTEGER PRIMARY KEY AUTOINCREMENT, Qu_LoginId" T ", Qu_Password" T
    ", qu_first_name" T ", qu_middle_name" T ", qu_last_name" T ", qu_email" T ", qu_add1" T ", qu_add2" T
    ", qu_state" T ", qu_zip" T ", qu_phone" T ");"
    "CREATE TABLE Bq_User_vs_Exams (Bue_User" I ", Bue_Exam" T ", Bue_HaveRight" I ");"
    "CREATE TABLE Bq_DefaultUser (loginid" T ", Password" T ");"
    "CREATE TABLE Bq_Ziduver_Reg_Det (BQ_Multiuser" I ");"
    "CREATE TABLE Bq_Exam_Print (Bp_Reserved" T ");"
    "CREATE TABLE Bq_BasicTemplates (Bb_Reserved" T ");"
    "CREATE TABLE Bq_Temp_Result (Bt_Reserved" T ");"
    "CREATE INDEX Bq_User_Login ON Bq_User (Qu_LoginId);"
    "CREATE INDEX Bq_User_vs_Exams_Key ON Bq_User_vs_Exams (Bue_User, Bue_Exam);";

// %1 is the model-answer column of the question table (empty in the legacy
// layout).
const char* const kExamDdl =
    "CREATE TABLE Qe_AnswerChoice (Qc_QuestCode" I ", Qc_Choice_Seq" I ", Qc_ChoiceDesc" T ", Qc_RightAns" I ");"
    "CREATE TABLE Qe_AnswerFill_Essay (Qd_QuestCode" I ", Qd_Desc_Answer" T ");"
    "CREATE TABLE Qe_AnswerInteractive (Qi_QuestCode" I ", Qi_LeftPane_Item" T ", Qi_LeftPane_Seq" I
    ", Qi_RightPane_Item" T ", Qi_RightPane_Seq" I ", Qi_RootText" T ");"
    "CREATE TABLE Qe_Category (Qc_catcode INTEGER PRIMARY KEY, Qc_cat_desc" T ", Qc_Selected" I
    ", Qc_Perc_Of_Questions" I ", Qc_mChoice" I ", qc_essay" I ", qc_fill" I ", qc_interact" I ");"
    "CREATE TABLE Qe_Categ_Type (Qt_Reserved" T ");"
    "CREATE TABLE Qe_Chapters (Qc_ChapterCode INTEGER PRIMARY KEY, Qc_catcode" I ", Qc_Chapter_Desc" T ", Qc_Selected" I
    ");"
    "CREATE TABLE Qe_Exam (Qe_ExamCode" T ", Qe_Exam_Desc" T ", Qe_ValidDB" I ", Qe_Simulated_Time" I
    ", Qe_Simulated_PassScore" I ", Qe_Simulated_NoofQuest" I ", Qe_Adaptive_Time" I ", Qe_Adaptive_PassScore" I
    ", Qe_Adaptive_NoofQuest" I ", Qe_ProductId" T ", Qe_Version_No" T ", Qe_ExamComment" T ");"
    "CREATE TABLE Qe_ExamExpLinks (Qx_Reserved" T ");"
    "CREATE TABLE Qe_ExamPlugs (Qg_Reserved" T ");"
    "CREATE TABLE Qe_Images (Qm_Reserved" T ");"
    "CREATE TABLE Qe_InteractiveRightAnswer (Qa_QuestCode" I ", Qa_LeftText" T ", Qa_LeftPane_Seq" I ", Qa_RightTEXT" T
    ", Qa_ans_node_Seq" I ");"
    "CREATE TABLE Qe_Points (Qp_pointNumber" I ", qp_pointValue REAL);"
    "CREATE TABLE Qe_QuestionsHead (Qq_QuestCode INTEGER PRIMARY KEY, Qq_CatCode" I ", Qq_ChapterCode" I
    ", Qq_TypeCode" I ", Qq_InteractiveCode" I ", Qq_Quest_Desc" T ", Qq_Explanation" T ", Qq_Difficulty" I
    ", Qq_IsScenario" I ", Qq_ScenarioId" I "%1);"
    "CREATE TABLE Qe_ScenarioContent (Qs_ScenarioId" I ", Qs_ScenarioPath" T ");"
    "CREATE TABLE Qe_User (Qu_UserCode" I ", Qu_LoginId" T ", Qu_Password" T ", qu_first_name" T ", qu_middle_name" T
    ", qu_last_name" T ", qu_email" T ", Qu_HaveRight" I ");"
    "CREATE TABLE Qe_UserHistoryDetail (Qh_UserCode" I ", Qh_QuestCode" I ", Qh_Appearance" I ", Qh_CatCode" I
    ", Qh_ChapterCode" I ", Qh_RightAnswered" I ", Qh_ExamDate" T ", Qh_ExamMode" T ", Qh_ExamCode" T ", Qh_ExamTime" T
    ");"
    "CREATE TABLE Qe_UserHistorySummary (Quh_CatCode" I ", Quh_ExamDate" T ", Quh_ExamTime" T
    ", Quh_Prec_Of_Question REAL, Quh_Perc_Of_Right REAL, Quh_ExamMode" T ", Quh_Appearance" I ", Quh_UserCode" I
    ", Quh_ExamCode" T ", Quh_ChapCode" I ");"
    "CREATE TABLE Qe_UserLinks (Ql_SerNo INTEGER PRIMARY KEY, Ql_UserCode" I ", Ql_linkCaption" T ", Ql_LinkPath" T ");"
    "CREATE TABLE Qe_UserNotes (Qn_NoteID INTEGER PRIMARY KEY AUTOINCREMENT, Qn_UserCode" I ", Qn_QuestCode" I
    ", Qn_ExamDate" T ", Qn_noteDesc" T ");"
    "CREATE TABLE Qe_Progress (userid" I ", QuestionID" I ", Correct" I ", Wrong" I ", NoAns" I ", pass" I ");"
    "CREATE INDEX Qe_Progress_UserPass ON Qe_Progress (userid, pass, QuestionID);"
    "CREATE INDEX Qe_Progress_Question ON Qe_Progress (QuestionID);"
    "CREATE INDEX Qe_Progress_Right ON Qe_Progress (userid, pass, Correct);"
    "CREATE INDEX Qe_QuestionsHead_Cat ON Qe_QuestionsHead (Qq_CatCode, Qq_ChapterCode);"
    "CREATE INDEX Qe_QuestionsHead_Pool ON Qe_QuestionsHead (Qq_CatCode, Qq_QuestCode);"
    "CREATE INDEX Qe_QuestionsHead_Place ON Qe_QuestionsHead (Qq_ChapterCode, Qq_CatCode, Qq_QuestCode, Qq_TypeCode);"
    "CREATE INDEX Qe_AnswerChoice_Quest ON Qe_AnswerChoice (Qc_QuestCode, Qc_Choice_Seq);"
    "CREATE INDEX Qe_AnswerFill_Essay_Quest ON Qe_AnswerFill_Essay (Qd_QuestCode);"
    "CREATE INDEX Qe_AnswerInteractive_Quest ON Qe_AnswerInteractive (Qi_QuestCode);"
    "CREATE INDEX Qe_InteractiveRightAnswer_Quest ON Qe_InteractiveRightAnswer (Qa_QuestCode);"
    "CREATE INDEX Qe_UserNotes_Quest ON Qe_UserNotes (Qn_QuestCode, Qn_UserCode);";

// It has no trailing ';' because createLearningObjectiveTableSql returns it as a single statement;
// examDdl adds the separator when it joins it to the index text.
const char* const kLosDdl = "CREATE TABLE Qe_LOS (Qq_QuestCode" I ", Qq_LOSCat" I ", Qq_LOSSubCat" I
                            ", Qq_LOSSubSubCat" T ", Qq_LOSSubSubSubCat" T ", Qq_Status" I ")";
// The end of an exam looks objective rows up by question and by objective;
// the status stays out of the keys, since closing a pass rewrites it.
// The kept files (answers, notes) whose data a login wrote into the exam, by
// the id each file carries: a file found again is only removed, never
// written twice.
const char* const kKeptAppliedDdl =
    "CREATE TABLE Qe_KeptApplied (Qk_KeptId" T " PRIMARY KEY, Qk_UserCode" I ", Qk_AppliedAt" T ")";
// This text ends in ';', so the kept-file table can follow it directly. That table's own ';' is
// added by examDdl.
const char* const kLosIndexDdl =
    "CREATE INDEX Qe_LOS_Quest ON Qe_LOS (Qq_QuestCode);"
    "CREATE INDEX Qe_LOS_Objective ON Qe_LOS (Qq_LOSCat, Qq_LOSSubCat, Qq_LOSSubSubCat, Qq_LOSSubSubSubCat);";

#undef T
#undef I

// The pattern needs each table name to follow "CREATE TABLE" directly, as every text here has it.
// Index statements never match, and the names come out in the order they appear. The expression is
// static, so it is compiled only once.
QStringList tablesOf(const QString& ddl)
{
    static const QRegularExpression createTable(QStringLiteral("CREATE TABLE (\\w+)"));
    QStringList names;
    for (auto it = createTable.globalMatch(ddl); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

QString examDdl(ExamLayout layout)
{
    // For Current this yields ", QQ_CorrectAnswer TEXT", which lands just before the closing ");"
    // of Qe_QuestionsHead. For Legacy it yields an empty string, so that statement ends
    // "...Qq_ScenarioId INTEGER);".
    const QString modelAnswer = layout == ExamLayout::Current
        ? QStringLiteral(", %1 %2").arg(QLatin1String(kModelAnswerColumn), QLatin1String(kModelAnswerType))
        : QString();
    // kExamDdl holds only the %1 marker, so arg fills that one place.
    QString ddl = QString::fromLatin1(kExamDdl).arg(modelAnswer);
    // Only the Current layout gets Qe_LOS, its two indexes and Qe_KeptApplied, so
    // examTables(Current) ends with these two tables after Qe_Progress.
    if (layout == ExamLayout::Current)
        ddl += QLatin1String(kLosDdl) + QLatin1Char(';') + QLatin1String(kLosIndexDdl) + QLatin1String(kKeptAppliedDdl)
            + QLatin1Char(';');
    return ddl;
}

void runInTransaction(db::Connection& connection, const QString& ddl)
{
    // commit is reached only when execScript returns. A statement that throws leaves before the
    // commit, with the transaction uncommitted.
    db::Transaction transaction(connection);
    connection.execScript(ddl);
    transaction.commit();
}

} // namespace

void createSystemDatabase(db::Connection& connection)
{
    runInTransaction(connection, QString::fromLatin1(kSystemDdl));
}

void createExamDatabase(db::Connection& connection, ExamLayout layout)
{
    runInTransaction(connection, examDdl(layout));
}

QStringList systemTables()
{
    return tablesOf(QString::fromLatin1(kSystemDdl));
}

QStringList examTables(ExamLayout layout)
{
    return tablesOf(examDdl(layout));
}

QStringList comparedTables()
{
    // These are the exam tables in creation order, without the three that writtenTables lists.
    return {QStringLiteral("Qe_AnswerChoice"),
            QStringLiteral("Qe_AnswerFill_Essay"),
            QStringLiteral("Qe_AnswerInteractive"),
            QStringLiteral("Qe_Category"),
            QStringLiteral("Qe_Categ_Type"),
            QStringLiteral("Qe_Chapters"),
            QStringLiteral("Qe_Exam"),
            QStringLiteral("Qe_ExamExpLinks"),
            QStringLiteral("Qe_ExamPlugs"),
            QStringLiteral("Qe_Images"),
            QStringLiteral("Qe_InteractiveRightAnswer"),
            QStringLiteral("Qe_Points"),
            QStringLiteral("Qe_QuestionsHead"),
            QStringLiteral("Qe_ScenarioContent"),
            QStringLiteral("Qe_User"),
            QStringLiteral("Qe_UserHistoryDetail"),
            QStringLiteral("Qe_UserHistorySummary"),
            QStringLiteral("Qe_UserLinks"),
            QStringLiteral("Qe_UserNotes")};
}

QStringList writtenTables()
{
    // The Current layout creates each of these tables, but older files may lack Qe_LOS and
    // Qe_KeptApplied until they are upgraded.
    return {QStringLiteral("Qe_Progress"), QStringLiteral("Qe_LOS"), QStringLiteral("Qe_KeptApplied")};
}

QStringList rowWrittenTables()
{
    // Six compared tables join the written ones here, because the program writes rows into them
    // even though a file must already hold them.
    return writtenTables()
        + QStringList{QStringLiteral("Qe_UserHistoryDetail"), QStringLiteral("Qe_UserHistorySummary"),
                      QStringLiteral("Qe_UserNotes"),         QStringLiteral("Qe_User"),
                      QStringLiteral("Qe_Category"),          QStringLiteral("Qe_Chapters")};
}

QStringList layoutRules(const QString& table)
{
    // Read once from the layout itself, made in memory.
    static const QHash<QString, QStringList> rules = [] {
        // The in-memory database exists only inside this lambda. createExamDatabase is called
        // without a layout, so it builds the Current layout.
        db::Connection layout = db::Connection::create(QStringLiteral(":memory:"));
        createExamDatabase(layout);
        QHash<QString, QStringList> read;
        for (const QString& name : rowWrittenTables())
            read.insert(name.toLower(), db::tableRules(layout, name));
        return read;
    }();
    return rules.value(table.toLower());
}

QString createLearningObjectiveTableSql()
{
    // There is no IF NOT EXISTS, so on a file that already has the table this fails as already
    // existing, and the upgrade code treats that as the normal case.
    return QString::fromLatin1(kLosDdl);
}

QString createKeptAppliedTableSql()
{
    // Like the learning-objective table, this fails as already existing once the table is there.
    return QString::fromLatin1(kKeptAppliedDdl);
}

QString createCategoryPoolIndexSql()
{
    // The random draws read a category's codes in code order from the index
    // alone, and fetch only the drawn rows.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS Qe_QuestionsHead_Pool ON Qe_QuestionsHead (Qq_CatCode, "
                          "Qq_QuestCode)");
}

QString createPracticePlaceIndexSql()
{
    // The practice set reads each ticked chapter's questions per category in
    // code order with their types, and counts the ticked pool, from the index
    // alone.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS Qe_QuestionsHead_Place ON Qe_QuestionsHead (Qq_ChapterCode, "
                          "Qq_CatCode, Qq_QuestCode, Qq_TypeCode)");
}

QString createProgressRightIndexSql()
{
    // End Exam counts the user's right rows of the pass in progress from the
    // index alone.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS Qe_Progress_Right ON Qe_Progress (userid, pass, Correct)");
}

} // namespace schema
