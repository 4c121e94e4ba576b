/*
 * Reads and writes a user's exam history on the caller's exam connection, without opening or
 * ending a transaction of its own. Each insert goes through execChanging, whose first argument is
 * the number of rows the statement must change. The reads combine: appearances lists numbered
 * exams, groups splits one into category and chapter pairs, and rightAnswers and taken give each
 * pair's figures. Optional detail fields are bound through orNull, and every other value is bound
 * directly.
 */
#include "foundation/HistoryStore.h"

#include "foundation/ExamBank.h"
#include "platform/db/Connection.h"

namespace {

// An empty optional becomes a null QVariant, so the column is stored as SQL NULL; a present value
// is wrapped as it is, so optional<bool>(true) binds as a bool.
template <typename T> QVariant orNull(const std::optional<T>& value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

HistoryStore::HistoryStore(db::Connection& exam) : m_exam(exam)
{
}

void HistoryStore::addDetail(const DetailRow& row)
{
    // OR ABORT in the statement overrides any conflict clause declared on the table, so a table
    // rule cannot quietly replace the row or skip it.
    m_exam.execChanging(1,
                        QStringLiteral("INSERT OR ABORT INTO Qe_UserHistoryDetail (Qh_UserCode, Qh_QuestCode, "
                                       "Qh_Appearance, Qh_CatCode, Qh_ChapterCode, Qh_RightAnswered, Qh_ExamDate, "
                                       "Qh_ExamMode, Qh_ExamCode, Qh_ExamTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {row.userCode, orNull(row.questCode), orNull(row.appearance), orNull(row.catCode),
                         orNull(row.chapterCode), orNull(row.rightAnswered), orNull(row.examDate),
                         orNull(row.examMode), orNull(row.examCode), orNull(row.examTime)});
}

std::vector<HistoryStore::Appearance> HistoryStore::appearances(int userCode, std::optional<int> after)
{
    // There are two statements rather than one optional filter; with after = 3, only appearances
    // 4, 5 and later come back. count(Qh_QuestCode) skips rows whose question code is NULL.
    const db::ResultSet rows = after
        ? m_exam.query(QStringLiteral("SELECT count(Qh_QuestCode), Qh_Appearance FROM Qe_UserHistoryDetail "
                                      "WHERE Qh_UserCode = ? AND Qh_Appearance > ? "
                                      "GROUP BY Qh_Appearance ORDER BY Qh_Appearance"),
                       {userCode, *after})
        : m_exam.query(QStringLiteral("SELECT count(Qh_QuestCode), Qh_Appearance FROM Qe_UserHistoryDetail "
                                      "WHERE Qh_UserCode = ? GROUP BY Qh_Appearance ORDER BY Qh_Appearance"),
                       {userCode});
    std::vector<Appearance> result;
    for (const db::Row& row : rows)
        result.push_back({row.value(1), int(row.integer(0))});
    return result;
}

std::vector<HistoryStore::Group> HistoryStore::groups(int userCode, const QVariant& appearance)
{
    const db::ResultSet rows =
        m_exam.query(QStringLiteral("SELECT count(Qh_QuestCode), Qh_CatCode, Qh_ChapterCode FROM Qe_UserHistoryDetail "
                                    "WHERE Qh_UserCode = ? AND Qh_Appearance = ? "
                                    "GROUP BY Qh_CatCode, Qh_ChapterCode ORDER BY Qh_CatCode, Qh_ChapterCode"),
                     {userCode, appearance});
    std::vector<Group> result;
    for (const db::Row& row : rows)
        result.push_back({int(row.integer(0)), row.value(1), row.value(2)});
    return result;
}

int HistoryStore::rightAnswers(int userCode, const QVariant& appearance, const QVariant& catCode,
                               const QVariant& chapterCode)
{
    // A NULL group key bound to "= ?" never matches, so a group whose category or chapter is NULL
    // counts 0. Qh_RightAnswered <> 0 leaves out both 0 and NULL.
    return m_exam
        .scalar(QStringLiteral("SELECT count(Qh_QuestCode) FROM Qe_UserHistoryDetail WHERE Qh_UserCode = ? "
                               "AND Qh_Appearance = ? AND Qh_CatCode = ? AND Qh_ChapterCode = ? "
                               "AND Qh_RightAnswered <> 0"),
                {userCode, appearance, catCode, chapterCode})
        .toInt();
}

std::optional<HistoryStore::Taken> HistoryStore::taken(int userCode, const QVariant& appearance,
                                                       const QVariant& catCode, const QVariant& chapterCode)
{
    // Ordering by rowid with LIMIT 1 picks the earliest inserted row of the group. The same
    // NULL-key rule as rightAnswers applies, so such a group gives nullopt.
    const db::ResultSet rows = m_exam.query(
        QStringLiteral("SELECT Qh_ExamDate, Qh_ExamMode, Qh_ExamCode, Qh_ExamTime FROM Qe_UserHistoryDetail "
                       "WHERE Qh_UserCode = ? AND Qh_Appearance = ? AND Qh_CatCode = ? AND Qh_ChapterCode = ? "
                       "ORDER BY rowid LIMIT 1"),
        {userCode, appearance, catCode, chapterCode});
    if (rows.empty())
        return std::nullopt;
    const db::Row& row = rows.first();
    return Taken{row.value(0), row.value(1), row.value(2), row.value(3)};
}

QVariant HistoryStore::lastSummarisedAppearance(int userCode)
{
    // max over no matching rows yields NULL, so a user without a summary row gets a null QVariant.
    return m_exam.scalar(QStringLiteral("SELECT max(Quh_Appearance) FROM Qe_UserHistorySummary WHERE Quh_UserCode = ?"),
                         {userCode});
}

void HistoryStore::addSummary(const SummaryRow& row)
{
    // The bind order follows the column list rather than the field order of SummaryRow: the counts
    // questions and right go into Quh_Prec_Of_Question and Quh_Perc_Of_Right.
    m_exam.execChanging(1,
                        QStringLiteral("INSERT OR ABORT INTO Qe_UserHistorySummary (Quh_CatCode, Quh_ExamDate, "
                                       "Quh_ExamTime, Quh_Prec_Of_Question, Quh_Perc_Of_Right, Quh_ExamMode, "
                                       "Quh_Appearance, Quh_UserCode, Quh_ExamCode, Quh_ChapCode) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {row.catCode, row.examDate, row.examTime, row.questions, row.right, row.examMode,
                         row.appearance, row.userCode, row.examCode, row.chapterCode});
}

std::vector<HistoryStore::SummaryRow> HistoryStore::summaryRows(int userCode)
{
    const db::ResultSet rows = m_exam.query(
        QStringLiteral("SELECT Quh_CatCode, Quh_ExamDate, Quh_ExamTime, Quh_Prec_Of_Question, Quh_Perc_Of_Right, "
                       "Quh_ExamMode, Quh_Appearance, Quh_UserCode, Quh_ExamCode, Quh_ChapCode "
                       "FROM Qe_UserHistorySummary WHERE Quh_UserCode = ? ORDER BY rowid"),
        {userCode});
    std::vector<SummaryRow> result;
    for (const db::Row& row : rows)
        result.push_back({row.value(0), row.value(1), row.value(2), wholeNumber(row.value(3)),
                          wholeNumber(row.value(4)), row.value(5), row.value(6), int(row.integer(7)), row.value(8),
                          row.value(9)});
    return result;
}
