/*
 * Reads and updates the exam database through one db::Connection: the exam row, categories and
 * chapters with their ticks, questions with their choices and answers, practice pools, progress
 * rows and user copies. Column numbers pass through wholeNumber, which turns null or non-finite
 * values into 0 and clamps to the int range, while question codes pass through drawnQuestionCode,
 * which throws std::range_error naming the file rather than clamp. Statement texts come from
 * separate ...Sql functions. Category pool codes and the question count are kept in
 * known_question_reads under a FileStamp of the file, when keepableStamp gives one, and reused
 * while the stamp matches.
 */
#include "foundation/ExamBank.h"

#include "foundation/FileStamp.h"
#include "foundation/KnownQuestionReads.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

int wholeNumber(const QVariant& value)
{
    if (value.isNull())
        return 0;
    const double d = value.toDouble();
    if (!std::isfinite(d))
        return 0;
    // Clamped while still a double, since converting a double outside the int range to int is
    // undefined behaviour.
    return int(std::clamp(std::nearbyint(d), -2147483648.0, 2147483647.0));
}

ExamBank::ExamBank(db::Connection& exam) : m_conn(exam)
{
}

namespace {

// A question code as every draw reads it: one the program cannot hold as
// stored refuses the draw by name (the compatibility check refuses such a
// file before any draw), never clamped into another question's code.
[[noreturn]] void refuseQuestionCode(const QString& path, const QString& stored)
{
    throw std::range_error(QStringLiteral("The questions of the exam could not be drawn.\r\nThe exam database %1 holds "
                                          "%2 in column Qq_QuestCode of table Qe_QuestionsHead, beyond the numbers the "
                                          "program can use.")
                               .arg(path, stored)
                               .toStdString());
}

// An integer outside int, say 4294967296, is refused with that number in the message; an in-range
// double such as 12.6 falls through to wholeNumber and reads as 13, as do texts and other types.
int drawnQuestionCode(const QVariant& stored, const QString& path)
{
    if (stored.typeId() == QMetaType::LongLong) {
        const qint64 code = stored.toLongLong();
        if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
            refuseQuestionCode(path, QString::number(code));
        return int(code);
    }
    if (stored.typeId() == QMetaType::Double) {
        const double code = stored.toDouble();
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused too.
        if (!(code >= double(std::numeric_limits<int>::min()) && code <= double(std::numeric_limits<int>::max())))
            refuseQuestionCode(path, QString::number(code, 'g', 17));
    }
    return wholeNumber(stored);
}

} // namespace

// ---- statement texts ----

QString ExamBank::categoryRowsSql(bool selectedOnly)
{
    return selectedOnly ? QStringLiteral("SELECT * FROM Qe_Category WHERE Qc_Selected = 1 ORDER BY Qc_catcode")
                        : QStringLiteral("SELECT * FROM Qe_Category ORDER BY Qc_catcode");
}

QString ExamBank::categoryCountSql()
{
    return QStringLiteral("SELECT count(*) FROM Qe_Category");
}

QString ExamBank::categoryPoolSql()
{
    return QStringLiteral("SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode FROM Qe_QuestionsHead "
                          "WHERE Qq_CatCode = ? ORDER BY Qq_QuestCode");
}

QString ExamBank::categoryPoolCodesSql()
{
    // The rowid is read with each code so that poolQuestion can later fetch the same row directly.
    return QStringLiteral("SELECT rowid, Qq_QuestCode FROM Qe_QuestionsHead WHERE Qq_CatCode = ? "
                          "ORDER BY Qq_QuestCode");
}

QString ExamBank::poolQuestionSql()
{
    return QStringLiteral("SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode FROM Qe_QuestionsHead "
                          "WHERE rowid = ?");
}

namespace {

// Whether a question row belongs to the practice pool: directly under a
// ticked category, or in a ticked chapter.
const char* const kInPracticePool =
    "((a.Qq_ChapterCode = 0 AND EXISTS (SELECT 1 FROM Qe_Category b "
    "WHERE b.Qc_catcode = a.Qq_CatCode AND b.Qc_Selected = 1)) "
    "OR (a.Qq_ChapterCode <> 0 AND EXISTS (SELECT 1 FROM Qe_Chapters b "
    "WHERE b.Qc_ChapterCode = a.Qq_ChapterCode AND b.Qc_Selected = 1)))";

} // namespace

namespace {

// The pool's two parts, each driven by the ticked rows so that it reads a
// range of the place index: a ticked category's chapter 0, and the ticked
// chapters.
const char* const kPoolByCategory = "SELECT 1 FROM Qe_Category b CROSS JOIN Qe_QuestionsHead a "
                                    "WHERE b.Qc_Selected = 1 AND a.Qq_ChapterCode = 0 AND a.Qq_CatCode = b.Qc_catcode";
// The chapter part requires a nonzero chapter, so a ticked chapter row with code 0 does not count
// again the questions the category part already counts.
const char* const kPoolByChapter = "SELECT 1 FROM Qe_Chapters b CROSS JOIN Qe_QuestionsHead a "
                                   "WHERE b.Qc_Selected = 1 AND a.Qq_ChapterCode = b.Qc_ChapterCode "
                                   "AND a.Qq_ChapterCode <> 0";

// The count of both parts, each read no further than `limit` rows when given.
QString poolPartsCountSql(const QString& limit)
{
    // The limit text is appended to both parts: with " LIMIT ?" each part stops at that many rows
    // and two values must be bound, one per part.
    return QStringLiteral("SELECT (SELECT count(*) FROM (%1%3)) + (SELECT count(*) FROM (%2%3))")
        .arg(QLatin1String(kPoolByCategory), QLatin1String(kPoolByChapter), limit);
}

} // namespace

QString ExamBank::practicePoolCountSql()
{
    // An empty limit counts both parts in full.
    return poolPartsCountSql({});
}

QString ExamBank::placeQuestionsSql(bool categoryIsNull, bool readOn)
{
    // Bound values go in this order: chapter, category unless NULL, last code when reading on,
    // then limit; a NULL category needs IS NULL because "= ?" never matches NULL in SQL.
    return QStringLiteral("SELECT Qq_QuestCode, Qq_TypeCode, Qq_CatCode FROM Qe_QuestionsHead "
                          "WHERE Qq_ChapterCode = ? AND %1%2 ORDER BY Qq_QuestCode LIMIT ?")
        .arg(categoryIsNull ? QStringLiteral("Qq_CatCode IS NULL") : QStringLiteral("Qq_CatCode = ?"),
             readOn ? QStringLiteral(" AND Qq_QuestCode > ?") : QString());
}

QString ExamBank::currentPassProgressSql()
{
    // Rows with pass = 0 are the ones read as the current pass.
    return QStringLiteral("SELECT QuestionID, Wrong, NoAns, Correct FROM Qe_Progress WHERE userid = ? AND pass = 0");
}

// ---- the exam row ----

bool sameExamCode(const QString& a, const QString& b)
{
    // Surrounding spaces and case are ignored: " ab1 " matches "AB1".
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<QString> ExamBank::examCode()
{
    const std::optional<ExamIdentity> row = examIdentity();
    // A missing exam row and a null code column both give no code; any other value is read as text
    // and trimmed.
    if (!row || row->code.isNull())
        return std::nullopt;
    return row->code.toString().trimmed();
}

bool ExamBank::holdsExam(const QString& code)
{
    // With no code stored this compares an empty code, so a blank or all-space code given matches
    // such a file.
    return sameExamCode(examCode().value_or(QString()), code);
}

std::optional<ExamBank::ExamIdentity> ExamBank::examIdentity()
{
    // Only the first exam row by rowid is read.
    const db::ResultSet rows = m_conn.query(
        QStringLiteral("SELECT Qe_ExamCode, Qe_Exam_Desc, Qe_ValidDB FROM Qe_Exam ORDER BY rowid LIMIT 1"));
    if (rows.empty())
        return std::nullopt;
    const db::Row& row = rows.first();
    QVariant description = row.value(1);
    // Only a text description is shortened; other stored types are passed on as read.
    if (description.typeId() == QMetaType::QString) {
        QString text = description.toString();
        if (text.size() > kLongestDescription) {
            int keep = kLongestDescription;
            // One character less when the cut would split a surrogate pair, so the kept text never
            // ends in half a character.
            if (text.at(keep - 1).isHighSurrogate())
                --keep;
            text.truncate(keep);
            description = text;
        }
    }
    return ExamIdentity{row.value(0), description, row.value(2)};
}

std::optional<ExamBank::SimulatedLimits> ExamBank::simulatedLimits()
{
    // Only the first row by rowid is used, though the statement reads all of them.
    const db::ResultSet rows = m_conn.query(QStringLiteral(
        "SELECT Qe_Simulated_Time, Qe_Simulated_PassScore, Qe_Simulated_NoofQuest FROM Qe_Exam ORDER BY rowid"));
    if (rows.empty())
        return std::nullopt;
    const db::Row& row = rows.first();
    // Read as the numbers they are: a limit wider than 32 bits reads as the
    // largest, never as the low bits of itself.
    return SimulatedLimits{wholeNumber(row.value(0)), wholeNumber(row.value(1)), wholeNumber(row.value(2))};
}

// ---- categories and chapters ----

db::ResultSet ExamBank::categoryRows(bool selectedOnly)
{
    return m_conn.query(categoryRowsSql(selectedOnly));
}

int ExamBank::categoryCount()
{
    return m_conn.scalar(categoryCountSql()).toInt();
}

void ExamBank::selectAllCategories()
{
    // Every category row is ticked; OR ABORT makes a constraint failure end the statement without
    // keeping part of it.
    m_conn.exec(QStringLiteral("UPDATE OR ABORT Qe_Category SET Qc_Selected = 1"));
}

void ExamBank::selectAllChapters()
{
    m_conn.exec(QStringLiteral("UPDATE OR ABORT Qe_Chapters SET Qc_Selected = 1"));
}

// ---- questions ----

std::optional<ExamBank::QuestionHead> ExamBank::questionHead(int questCode)
{
    // Every column, so that a layout without the model-answer column reads
    // it as "".
    const db::ResultSet rows
        = m_conn.query(QStringLiteral("SELECT * FROM Qe_QuestionsHead WHERE Qq_QuestCode = ?"), {questCode});
    if (rows.empty())
        return std::nullopt;
    const db::Row& row = rows.first();
    QuestionHead head;
    head.text = row.text(QStringLiteral("Qq_Quest_Desc"));
    head.type = wholeNumber(row.value(QStringLiteral("Qq_TypeCode")));
    head.interactiveCode = wholeNumber(row.value(QStringLiteral("Qq_InteractiveCode")));
    head.isScenario = row.boolean(QStringLiteral("Qq_IsScenario"));
    head.scenarioId = wholeNumber(row.value(QStringLiteral("Qq_ScenarioId")));
    head.difficulty = wholeNumber(row.value(QStringLiteral("Qq_Difficulty")));
    head.explanation = row.text(QStringLiteral("Qq_Explanation"));
    // When the column is absent, modelAnswer keeps the value it was built with.
    if (rows.columnIndex(QStringLiteral("QQ_CorrectAnswer")) >= 0)
        head.modelAnswer = row.text(QStringLiteral("QQ_CorrectAnswer"));
    return head;
}

std::vector<ExamBank::Choice> ExamBank::choices(int questCode)
{
    // Choices with the same sequence number keep the order they were stored in.
    const db::ResultSet rows = m_conn.query(
        QStringLiteral("SELECT Qc_Choice_Seq, Qc_ChoiceDesc, Qc_RightAns FROM Qe_AnswerChoice WHERE Qc_QuestCode = ? "
                       "ORDER BY Qc_Choice_Seq, rowid"),
        {questCode});
    std::vector<Choice> choices;
    for (const db::Row& row : rows)
        choices.push_back({wholeNumber(row.value(0)), row.text(1), rightMark(row.value(2))});
    return choices;
}

std::optional<ExamBank::ChoiceKeyFault> ExamBank::choiceKeyFault()
{
    // First looks for a right-answer mark stored as text or blob, reported with the flag true.
    const db::ResultSet texts = m_conn.query(
        QStringLiteral("SELECT Qc_QuestCode, Qc_Choice_Seq FROM Qe_AnswerChoice "
                       "WHERE typeof(Qc_RightAns) IN ('text', 'blob') ORDER BY Qc_QuestCode, rowid LIMIT 1"));
    if (!texts.empty())
        return ChoiceKeyFault{wholeNumber(texts.first().value(0)), wholeNumber(texts.first().value(1)), true};
    // Then looks for two rows of one question and sequence whose marks disagree: marks 1 and NULL
    // give min 0 and max 1, so that pair is reported with the flag false.
    const db::ResultSet shared = m_conn.query(QStringLiteral(
        "SELECT Qc_QuestCode, Qc_Choice_Seq FROM Qe_AnswerChoice GROUP BY Qc_QuestCode, Qc_Choice_Seq "
        "HAVING min(coalesce(Qc_RightAns, 0) <> 0) <> max(coalesce(Qc_RightAns, 0) <> 0) "
        "ORDER BY Qc_QuestCode, Qc_Choice_Seq LIMIT 1"));
    if (!shared.empty())
        return ChoiceKeyFault{wholeNumber(shared.first().value(0)), wholeNumber(shared.first().value(1)), false};
    return std::nullopt;
}

std::vector<QString> ExamBank::fillAnswers(int questCode)
{
    // Answers come back in stored order, with no deduplication.
    const db::ResultSet rows = m_conn.query(
        QStringLiteral("SELECT Qd_Desc_Answer FROM Qe_AnswerFill_Essay WHERE Qd_QuestCode = ? ORDER BY rowid"),
        {questCode});
    std::vector<QString> answers;
    for (const db::Row& row : rows)
        answers.push_back(row.text(0));
    return answers;
}

std::vector<ExamBank::InteractiveItem> ExamBank::interactiveItems(int questCode)
{
    const db::ResultSet rows
        = m_conn.query(QStringLiteral("SELECT Qi_LeftPane_Item, Qi_LeftPane_Seq, Qi_RightPane_Item, Qi_RootText, "
                                      "Qi_RightPane_Seq FROM Qe_AnswerInteractive "
                                      "WHERE Qi_QuestCode = ? ORDER BY rowid"),
                       {questCode});
    std::vector<InteractiveItem> items;
    for (const db::Row& row : rows)
        items.push_back({row.text(0), wholeNumber(row.value(1)), row.text(2), row.text(3), wholeNumber(row.value(4))});
    return items;
}

std::vector<ExamBank::InteractiveAnswer> ExamBank::interactiveAnswers(int questCode)
{
    const db::ResultSet rows
        = m_conn.query(QStringLiteral("SELECT Qa_LeftText, Qa_LeftPane_Seq, Qa_RightTEXT, Qa_ans_node_Seq "
                                      "FROM Qe_InteractiveRightAnswer WHERE Qa_QuestCode = ? ORDER BY rowid"),
                       {questCode});
    std::vector<InteractiveAnswer> answers;
    for (const db::Row& row : rows)
        answers.push_back({row.text(0), wholeNumber(row.value(1)), row.text(2), wholeNumber(row.value(3))});
    return answers;
}

int ExamBank::pointsOfDifficulty(int difficulty)
{
    const QVariant points = m_conn.scalar(
        QStringLiteral("SELECT qp_pointValue FROM Qe_Points WHERE Qp_pointNumber = ? ORDER BY rowid"), {difficulty});
    // An invalid result, as when no points row exists for the difficulty, gives 0, and a null
    // value also gives 0 through wholeNumber.
    return points.isValid() ? wholeNumber(points) : 0;
}

std::optional<QString> ExamBank::scenarioPath(int scenarioId)
{
    // When several rows share the id, the first stored wins; no row gives no path.
    const db::ResultSet rows = m_conn.query(
        QStringLiteral("SELECT Qs_ScenarioPath FROM Qe_ScenarioContent WHERE Qs_ScenarioId = ? ORDER BY rowid"),
        {scenarioId});
    if (rows.empty())
        return std::nullopt;
    return rows.first().text(0);
}

int ExamBank::chapterQuestionCategory(int questCode)
{
    // A question with a NULL chapter reads as category 0; otherwise its category is returned.
    return m_conn
        .scalar(QStringLiteral("SELECT CASE WHEN Qq_ChapterCode IS NULL THEN 0 ELSE Qq_CatCode END "
                               "FROM Qe_QuestionsHead WHERE Qq_QuestCode = ?"),
                {questCode})
        .toInt();
}

std::vector<ExamBank::PoolQuestion> ExamBank::categoryPool(const QVariant& categoryCode)
{
    const db::ResultSet rows = m_conn.query(categoryPoolSql(), {categoryCode});
    std::vector<PoolQuestion> pool;
    pool.reserve(size_t(rows.recordCount()));
    for (const db::Row& row : rows)
        pool.push_back({drawnQuestionCode(row.value(0), m_conn.path()), wholeNumber(row.value(1)),
                        wholeNumber(row.value(2)), wholeNumber(row.value(3)), row.isNull(3)});
    return pool;
}

ExamBank::PoolCodes ExamBank::categoryPoolCodes(const QVariant& categoryCode)
{
    // The stamp is taken before the read, so codes kept afterwards are tied to the file state seen
    // when the read began.
    const std::optional<FileStamp> before = known_question_reads::keepableStamp(m_conn);
    if (before)
        if (PoolCodes kept = known_question_reads::poolCodes(*before, categoryCode))
            return kept;
    // A null result from keepableStamp means this file's reads are not kept, and the codes are
    // read afresh each time.
    auto codes = std::make_shared<std::vector<PoolCode>>();
    const QString path = m_conn.path();
    m_conn.forEachRow(categoryPoolCodesSql(), {categoryCode}, [&codes, &path](const db::RowReader& row) {
        // Codes stored as integers take the direct path without a QVariant; other storage goes
        // through drawnQuestionCode.
        if (!row.isInteger(1)) {
            codes->push_back({row.integer(0), drawnQuestionCode(row.value(1), path)});
            return;
        }
        const qint64 stored = row.integer(1);
        if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max())
            refuseQuestionCode(path, QString::number(stored));
        codes->push_back({row.integer(0), int(stored)});
    });
    if (before)
        known_question_reads::keepPoolCodes(path, *before, categoryCode, codes);
    return codes;
}

void ExamBank::questionsUnchangedAcross(const FileStamp& before, const FileStamp& after)
{
    // Pass-through: lets kept reads from the stamp before carry over to the stamp after, when the
    // caller knows the questions did not change between them.
    known_question_reads::carry(before, after);
}

void ExamBank::keepReadsForLaterSessions()
{
    known_question_reads::storeForLaterSessions();
}

void ExamBank::forgetPoolCodes()
{
    known_question_reads::forget();
}

std::optional<ExamBank::PoolQuestion> ExamBank::poolQuestion(qint64 row)
{
    // Fetches by rowid a row listed by categoryPoolCodes; no row, as when the row is gone, gives
    // nothing.
    const db::ResultSet rows = m_conn.query(poolQuestionSql(), {row});
    if (rows.empty())
        return std::nullopt;
    const db::Row& found = rows.first();
    return PoolQuestion{drawnQuestionCode(found.value(0), m_conn.path()), wholeNumber(found.value(1)),
                        wholeNumber(found.value(2)), wholeNumber(found.value(3)), found.isNull(3)};
}

std::vector<ExamBank::PracticePlace> ExamBank::practicePlaces()
{
    std::vector<PracticePlace> places;
    // A ticked category gives the place (chapter 0, that category).
    for (const db::Row& row : m_conn.query(QStringLiteral(
             "SELECT DISTINCT Qc_catcode FROM Qe_Category WHERE Qc_Selected = 1 AND Qc_catcode IS NOT NULL "
             "ORDER BY Qc_catcode")))
        places.push_back({QVariant(0), row.value(0)});
    // A chapter's questions may carry any category: its stored category
    // values are walked in the index, one seek each.
    const db::ResultSet chapters = m_conn.query(
        QStringLiteral("SELECT DISTINCT Qc_ChapterCode FROM Qe_Chapters WHERE Qc_Selected = 1 AND Qc_ChapterCode <> 0 "
                       "ORDER BY Qc_ChapterCode"));
    for (const db::Row& chapter : chapters) {
        const QVariant code = chapter.value(0);
        // A chapter holding any question with no category gives a place with a null category
        // first.
        if (m_conn
                .scalar(QStringLiteral("SELECT 1 FROM Qe_QuestionsHead WHERE Qq_ChapterCode = ? AND Qq_CatCode IS NULL "
                                       "LIMIT 1"),
                        {code})
                .isValid())
            places.push_back({code, QVariant()});
        // Distinct categories are found by repeated seeks: for chapter 7 with questions in
        // categories 3, 3 and 5, the first seek finds 3, "greater than 3" finds 5, "greater than
        // 5" finds nothing, giving places (7, 3) and (7, 5).
        QVariant category = m_conn.scalar(
            QStringLiteral("SELECT Qq_CatCode FROM Qe_QuestionsHead WHERE Qq_ChapterCode = ? AND Qq_CatCode IS NOT NULL "
                           "ORDER BY Qq_CatCode LIMIT 1"),
            {code});
        // The loop ends when the seek finds no row, because an empty QVariant counts as null.
        while (!category.isNull()) {
            places.push_back({code, category});
            category = m_conn.scalar(
                QStringLiteral("SELECT Qq_CatCode FROM Qe_QuestionsHead WHERE Qq_ChapterCode = ? AND Qq_CatCode > ? "
                               "ORDER BY Qq_CatCode LIMIT 1"),
                {code, category});
        }
    }
    return places;
}

std::vector<ExamBank::PlaceQuestion> ExamBank::placeQuestions(const PracticePlace& place, const QVariant& after,
                                                              int limit)
{
    // Bound in the order placeQuestionsSql expects.
    db::Params params{place.chapter};
    if (!place.category.isNull())
        params.push_back(place.category);
    // after is the stored code of the last question of the previous page, so each call reads the
    // next limit questions by code.
    if (!after.isNull())
        params.push_back(after);
    params.push_back(limit);
    const db::ResultSet rows = m_conn.query(placeQuestionsSql(place.category.isNull(), !after.isNull()), params);
    std::vector<PlaceQuestion> questions;
    questions.reserve(size_t(rows.recordCount()));
    const QString path = m_conn.path();
    for (const db::Row& row : rows)
        questions.push_back({{drawnQuestionCode(row.value(0), path), wholeNumber(row.value(1)), 0,
                              wholeNumber(row.value(2)), row.isNull(2)},
                             row.value(0)});
    return questions;
}

namespace {

std::vector<ExamBank::PoolQuestion> poolRows(const db::ResultSet& rows, const QString& path)
{
    std::vector<ExamBank::PoolQuestion> pool;
    pool.reserve(size_t(rows.recordCount()));
    for (const db::Row& row : rows)
        pool.push_back({drawnQuestionCode(row.value(0), path), wholeNumber(row.value(1)), 0, wholeNumber(row.value(2)),
                        row.isNull(2)});
    return pool;
}

} // namespace

QString ExamBank::practicePoolSeenBySql()
{
    // Lists the questions the user has progress rows for in the current pass and that are still in
    // the practice pool.
    return QStringLiteral("SELECT a.Qq_QuestCode, a.Qq_TypeCode, a.Qq_CatCode FROM Qe_QuestionsHead a "
                          "WHERE a.Qq_QuestCode IN (SELECT QuestionID FROM Qe_Progress WHERE userid = ? AND pass = 0) "
                          "AND ")
        + QLatin1String(kInPracticePool);
}

std::vector<ExamBank::PoolQuestion> ExamBank::practicePoolSeenBy(int userCode)
{
    return poolRows(m_conn.query(practicePoolSeenBySql(), {userCode}), m_conn.path());
}

bool ExamBank::questionCodesCanRepeat()
{
    // The sole primary key declared INTEGER is the row's key itself.
    return m_conn
               .scalar(QStringLiteral("SELECT count(*) = 1 AND sum(name = 'Qq_QuestCode' COLLATE NOCASE "
                                      "AND upper(type) = 'INTEGER') = 1 "
                                      "FROM pragma_table_info('Qe_QuestionsHead') WHERE pk > 0"))
               .toLongLong()
        == 0;
}

std::vector<ExamBank::PoolQuestion> ExamBank::practicePoolRepeatedCodes()
{
    // Lists every pool question whose code occurs in more than one row of the table.
    return poolRows(
        m_conn.query(QStringLiteral("SELECT a.Qq_QuestCode, a.Qq_TypeCode, a.Qq_CatCode FROM Qe_QuestionsHead a "
                                    "WHERE a.Qq_QuestCode IN (SELECT Qq_QuestCode FROM Qe_QuestionsHead "
                                    "GROUP BY Qq_QuestCode HAVING count(*) > 1) AND ")
                     + QLatin1String(kInPracticePool)),
        m_conn.path());
}

int ExamBank::practicePoolCount()
{
    return wholeNumber(m_conn.scalar(practicePoolCountSql()));
}

bool ExamBank::practicePoolHolds(int count)
{
    // A count of 0 or less is held by any pool, even an empty one.
    if (count <= 0)
        return true;
    // Each part counted up to `count`: their sum reaches it exactly when the
    // whole pool does.
    const QVariant held = m_conn.scalar(poolPartsCountSql(QStringLiteral(" LIMIT ?")), {count, count});
    return held.toLongLong() >= count;
}

// ---- progress ----

std::vector<ExamBank::ProgressMarks> ExamBank::currentPassProgress(int userCode)
{
    // Only a mark equal to 1 counts: null, 0 or 2 read as not set.
    const auto isOne = [](const QVariant& v) { return !v.isNull() && v.toDouble() == 1.0; };
    const db::ResultSet rows = m_conn.query(currentPassProgressSql(), {userCode});
    std::vector<ProgressMarks> marks;
    marks.reserve(size_t(rows.recordCount()));
    for (const db::Row& row : rows) {
        // Rows with no question id are left out.
        if (row.isNull(0))
            continue;
        marks.push_back({wholeNumber(row.value(0)), isOne(row.value(1)), isOne(row.value(2)), isOne(row.value(3))});
    }
    return marks;
}

// ---- user copies ----

bool ExamBank::hasUserCopy(int userCode)
{
    // A found row gives 1, which is valid; no row gives an invalid value.
    return m_conn.scalar(QStringLiteral("SELECT 1 FROM Qe_User WHERE Qu_UserCode = ?"), {userCode}).isValid();
}

void ExamBank::updateUserCopy(int userCode, const UserCopyChange& change)
{
    // Column names are fixed texts; only the values are bound.
    const std::pair<const char*, const std::optional<QString>*> fields[] = {
        {"qu_first_name", &change.firstName},   {"Qu_LoginId", &change.login},
        {"qu_middle_name", &change.middleName}, {"qu_last_name", &change.lastName}, {"qu_email", &change.email}};
    // The right flag is set and the password cleared on every update; each name or email field is
    // added only when the change holds it.
    QString sql = QStringLiteral("UPDATE OR ABORT Qe_User SET Qu_HaveRight = ?, Qu_Password = ''");
    db::Params params{change.haveRight};
    for (const auto& [column, value] : fields) {
        if (!*value)
            continue;
        sql += QStringLiteral(", ") + QLatin1String(column) + QStringLiteral(" = ?");
        // Values are bound in the order their columns are added: with only the email given, the
        // statement is "... Qu_Password = '', qu_email = ? WHERE Qu_UserCode = ?".
        params.push_back(**value);
    }
    sql += QStringLiteral(" WHERE Qu_UserCode = ?");
    params.push_back(userCode);
    m_conn.exec(sql, params);
}

// ---- the main window ----

QString ExamBank::questionCountSql()
{
    // Rows with a null code are not counted.
    return QStringLiteral("SELECT count(Qq_QuestCode) FROM Qe_QuestionsHead");
}

QString ExamBank::questionCountsByPlaceSql()
{
    // Grouped in the order of the (category, chapter) index: one pass, no sort.
    return QStringLiteral("SELECT Qq_CatCode, Qq_ChapterCode, count(Qq_QuestCode) FROM Qe_QuestionsHead "
                          "GROUP BY Qq_CatCode, Qq_ChapterCode");
}

int ExamBank::questionCount()
{
    // Kept with the pool codes: the whole index is read once per change of
    // the file, not at every exam's Start.
    const std::optional<FileStamp> before = known_question_reads::keepableStamp(m_conn);
    if (before)
        if (const std::optional<int> kept = known_question_reads::questionCount(*before))
            return *kept;
    // Read at most once per stamp while reads can be kept; without a stamp it is counted each
    // time.
    const int count = wholeNumber(m_conn.scalar(questionCountSql()));
    if (before)
        known_question_reads::keepQuestionCount(m_conn.path(), *before, count);
    return count;
}

std::optional<ExamBank::SimulatedLimits> ExamBank::adaptiveLimits()
{
    // Read into the same structure as the simulated limits, from the first exam row.
    const db::ResultSet rows = m_conn.query(QStringLiteral(
        "SELECT Qe_Adaptive_Time, Qe_Adaptive_PassScore, Qe_Adaptive_NoofQuest FROM Qe_Exam ORDER BY rowid LIMIT 1"));
    if (rows.empty())
        return std::nullopt;
    const db::Row& row = rows.first();
    return SimulatedLimits{wholeNumber(row.value(0)), wholeNumber(row.value(1)), wholeNumber(row.value(2))};
}

std::optional<ExamBank::ProductInfo> ExamBank::productInfo()
{
    const db::ResultSet rows
        = m_conn.query(QStringLiteral("SELECT Qe_ProductId, Qe_Version_No FROM Qe_Exam ORDER BY rowid LIMIT 1"));
    if (rows.empty())
        return std::nullopt;
    // Read from the first exam row; no row gives nothing.
    return ProductInfo{rows.first().text(0), rows.first().text(1)};
}

int ExamBank::learningObjectiveCount()
{
    // A file without this table reads as having none.
    if (!m_conn.hasTable(QStringLiteral("Qe_LOS")))
        return 0;
    return wholeNumber(m_conn.scalar(QStringLiteral("SELECT count(*) FROM Qe_LOS")));
}

std::vector<ExamBank::TreeCategory> ExamBank::categoryTree()
{
    std::vector<TreeCategory> categories;
    for (const db::Row& row :
         m_conn.query(QStringLiteral("SELECT Qc_catcode, Qc_cat_desc FROM Qe_Category ORDER BY rowid")))
        categories.push_back({wholeNumber(row.value(0)), row.text(1), {}});
    const db::ResultSet chapters = m_conn.query(
        QStringLiteral("SELECT Qc_ChapterCode, Qc_catcode, Qc_Chapter_Desc FROM Qe_Chapters ORDER BY rowid"));
    for (const db::Row& row : chapters) {
        // A chapter with no category, or whose category is not in the list, is left out of the
        // tree.
        if (row.isNull(1))
            continue;
        const int owner = wholeNumber(row.value(1));
        // A chapter goes under the first category listed with its code, even when that code is
        // listed twice.
        const auto category = std::find_if(categories.begin(), categories.end(),
                                           [owner](const TreeCategory& c) { return c.code == owner; });
        if (category != categories.end())
            category->chapters.push_back({wholeNumber(row.value(0)), row.text(2)});
    }
    return categories;
}

std::vector<ExamBank::PlaceCount> ExamBank::questionCountsByPlace()
{
    std::vector<PlaceCount> counts;
    for (const db::Row& row : m_conn.query(questionCountsByPlaceSql())) {
        // Rows without a chapter are left out, and so are questions with neither category nor
        // chapter; a null category in a nonzero chapter reads as category 0.
        if (row.isNull(1))
            continue;
        const int chapter = wholeNumber(row.value(1));
        if (row.isNull(0) && chapter == 0)
            continue;
        counts.push_back({wholeNumber(row.value(0)), chapter, wholeNumber(row.value(2))});
    }
    return counts;
}

std::vector<ExamBank::CategoryQuestions> ExamBank::categoriesWithQuestionCounts()
{
    // Counted per category row, through the category index: a count never
    // lands on a row of another code, whatever the table holds twice.
    std::vector<CategoryQuestions> categories;
    for (const db::Row& row : m_conn.query(
             QStringLiteral("SELECT c.Qc_catcode, c.Qc_cat_desc, (SELECT count(q.Qq_QuestCode) FROM Qe_QuestionsHead q "
                            "WHERE q.Qq_CatCode = c.Qc_catcode) FROM Qe_Category c ORDER BY c.Qc_catcode, c.rowid")))
        categories.push_back({row.isNull(0) ? std::nullopt : std::optional<int>(wholeNumber(row.value(0))), row.text(1),
                              wholeNumber(row.value(2))});
    return categories;
}

int ExamBank::categoriesHoldingFewer(int questions)
{
    // Any category holds at least zero questions, so none is counted.
    if (questions < 1)
        return 0;
    // A category holds enough when its question at that place exists.
    return wholeNumber(m_conn.scalar(
        QStringLiteral("SELECT count(*) FROM Qe_Category c WHERE (SELECT 1 FROM Qe_QuestionsHead q "
                       "WHERE q.Qq_CatCode = c.Qc_catcode AND q.Qq_QuestCode IS NOT NULL LIMIT 1 OFFSET ?) IS NULL"),
        {questions - 1}));
}

void ExamBank::setCategorySelected(int code, bool selected)
{
    // Every row of that code is updated, and only that code's rows.
    m_conn.exec(QStringLiteral("UPDATE OR ABORT Qe_Category SET Qc_Selected = ? WHERE Qc_catcode = ?"),
                {selected ? 1 : 0, code});
}

void ExamBank::setChapterSelected(int code, bool selected)
{
    m_conn.exec(QStringLiteral("UPDATE OR ABORT Qe_Chapters SET Qc_Selected = ? WHERE Qc_ChapterCode = ?"),
                {selected ? 1 : 0, code});
}

bool rightMark(const QVariant& value)
{
    return !value.isNull() && value.toDouble() != 0;
}
