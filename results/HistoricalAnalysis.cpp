/*
 * Turns the exam database's pass totals and per-category answers into the rows, bar lengths, tags
 * and details-box values of the historical analysis window. The read functions fetch the bank
 * size, pass totals and category counts, then hand them to pure compute functions. Those functions
 * clamp every count into its bank or category, so no bar overruns. passDetails rebuilds its
 * numbers from a row's tags, so it depends on computePassSummary having filled them.
 */
#include "results/HistoricalAnalysis.h"

#include "foundation/DebugLog.h"
#include "foundation/ExamBank.h"
#include "foundation/SharedState.h"
#include "platform/db/Connection.h"
#include "results/ExamResult.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace {

void debugLine(const char* text)
{
    // Only debug level 1 writes these trace lines.
    if (gStartup.gDebug == 1)
        WriteLog(QLatin1String(text) + logDate());
}

// A percentage of the bank; an empty bank has none to show.
QString percentOf(int count, int total)
{
    // The count is floored at 0 before scaling, and 100LL keeps the product out of int overflow: 7
    // of 20 gives roundedRatio(700, 20), which is 35%.
    const int percent = total > 0 ? roundedRatio(100LL * std::max(0, count), total) : 0;
    return QString::number(percent) + QLatin1Char('%');
}

void drawPass(PassRow& row, int totalQuestions, const ProgressHistory::PassTotals& pass)
{
    const int total = std::max(0, totalQuestions);
    row.filled = true;
    // Correct is kept within 0..total and wrong within what correct leaves, so unanswered is never
    // negative: total 10, correct 8, wrong 5 gives wrong 2 and unanswered 0.
    row.correct = std::clamp(pass.correct, 0, total);
    row.wrong = std::clamp(pass.wrong, 0, total - row.correct);
    row.unanswered = total - row.correct - row.wrong;
    // Lengths are fractions of kPassBarLength: 3 correct of 12 gives 1750, and an empty bank draws
    // nothing.
    row.correctLength = total > 0 ? double(row.correct) / total * kPassBarLength : 0;
    row.wrongLength = total > 0 ? double(row.wrong) / total * kPassBarLength : 0;
    row.correctTag = QString::number(row.correct);
    row.wrongTag = QString::number(row.wrong);
    row.fullTag = QString::number(row.unanswered);
}

} // namespace

PassSummary computePassSummary(int totalQuestions, const std::vector<ProgressHistory::PassTotals>& passes)
{
    PassSummary summary;
    summary.totalQuestions = std::max(0, totalQuestions);
    // With no passes at all, every row stays unfilled and only the bank size is set.
    if (passes.empty())
        return summary;
    // Completed passes land on their own rows; pass 0 and any number above 3 are skipped here.
    for (const ProgressHistory::PassTotals& pass : passes)
        if (pass.pass >= 1 && pass.pass <= 3)
            drawPass(summary.rows[size_t(pass.pass - 1)], summary.totalQuestions, pass);
    // The pass in progress follows the completed ones: with the highest pass
    // 0 it is "Pass 1", with 1 "Pass 2", with 2 "Pass 3"; after three
    // completed passes it has no row.
    if (passes.front().pass == 0) {
        // With pass 0 as the only entry, back() is that same entry, so highest is 0 and the pass
        // in progress lands on row 1.
        const int highest = passes.back().pass;
        if (highest >= 0 && highest < 3)
            drawPass(summary.rows[size_t(highest)], summary.totalQuestions, passes.front());
    }
    return summary;
}

std::optional<PassDetails> passDetails(const PassSummary& summary, int pass)
{
    if (pass < 1 || pass > 3)
        return std::nullopt;
    const PassRow& row = summary.rows[size_t(pass - 1)];
    const int total = summary.totalQuestions;
    // An unfilled row has empty tags: its counts read 0.
    const int correct = row.correctTag.toInt();
    const int wrong = row.wrongTag.toInt();
    // Recomputed from the tags and the total: for a filled row it equals row.unanswered, and for
    // an unfilled row it is the whole bank.
    const int unanswered = total - wrong - correct;
    PassDetails details;
    details.heading = QStringLiteral(" Pass %1 Summary").arg(pass);
    details.values = {row.correctTag,
                      row.wrongTag,
                      QString::number(unanswered),
                      QString::number(total),
                      percentOf(correct, total),
                      percentOf(wrong, total),
                      percentOf(unanswered, total)};
    return details;
}

QPoint passDetailsPosition(int pass, PassSegment segment, const PassBarPlace& place)
{
    // Example: with frameLeft 200 and clickedLeft 1750, a click on a row-2 bar gives x = 2050.
    const double x =
        pass == 1 && segment == PassSegment::Full ? place.frameLeft + 5000 : place.clickedLeft + place.frameLeft + 100;
    const double y = place.frameTop + place.barTop + place.barHeight + 50;
    // std::nearbyint rounds in the current rounding mode, which by default takes halves to even:
    // 2.5 becomes 2.
    return QPoint(int(std::nearbyint(x)), int(std::nearbyint(y)));
}

CategoryProgress computeCategoryProgress(int code, const QString& name, int questions, int correct, int wrong)
{
    CategoryProgress row;
    row.code = code;
    row.name = name;
    row.questions = std::max(0, questions);
    row.correct = std::clamp(correct, 0, row.questions);
    // Wrong is kept within what correct leaves, so the two bars together never pass the full
    // length.
    row.wrong = std::clamp(wrong, 0, row.questions - row.correct);
    if (row.questions > 0) {
        // Example: 3 correct of 8 questions gives roundedRatio(18000, 8), which is 2250.
        row.correctLength = roundedRatio(1LL * row.correct * kCategoryBarLength, row.questions);
        row.wrongLength = roundedRatio(1LL * row.wrong * kCategoryBarLength, row.questions);
    }
    row.tag = QStringLiteral(" %1, %2").arg(row.correct).arg(row.wrong);
    return row;
}

int categoryDetailsTop(int barTop, int barHeight, int boxHeight, int areaHeight)
{
    // Example: bar top 1000, bar height 300 and box 800 give 750. The clamp keeps the box's bottom
    // within areaHeight, and gives 0 when the box is taller than the area.
    const int centred = barTop + barHeight / 2 - boxHeight / 2;
    return std::clamp(centred, 0, std::max(0, areaHeight - boxHeight));
}

PassSummary readPassSummary(db::Connection& exam, int userCode)
{
    const int totalQuestions = ExamBank(exam).questionCount();
    return computePassSummary(totalQuestions, ProgressHistory(exam).passTotals(userCode));
}

std::vector<CategoryProgress> readCategoryProgress(db::Connection& exam, int userCode, int pass)
{
    // Counts and answers both follow the category's code, never its place in
    // a list: a code the table holds twice, or a row without one, shifts no
    // other category's figures.
    const std::vector<ExamBank::CategoryQuestions> categories = ExamBank(exam).categoriesWithQuestionCounts();
    std::vector<CategoryProgress> rows;
    if (categories.empty())
        return rows;
    // Answers are keyed by category code; when the query returns one code twice, the later entry
    // replaces the earlier.
    std::unordered_map<int, ProgressHistory::CategoryAnswers> answers;
    for (const ProgressHistory::CategoryAnswers& a : ProgressHistory(exam).categoryAnswers(userCode, pass))
        answers[a.category] = a;
    rows.reserve(categories.size());
    for (const ExamBank::CategoryQuestions& category : categories) {
        debugLine("Function to get the Bar width:getBarWidth:frmHistoricalAnalysis");
        debugLine("Begining of Function to get category:getCategory:frmHistoricalAnalysis");
        debugLine("End of Function to get category:getCategory:frmHistoricalAnalysis");
        // A row without a code has no questions and no answers.
        const auto met = category.code ? answers.find(*category.code) : answers.end();
        const int correct = met == answers.end() ? 0 : met->second.correct;
        const int wrong = met == answers.end() ? 0 : met->second.wrong;
        // A row without a code is shown with code 0.
        rows.push_back(computeCategoryProgress(category.code.value_or(0), category.description, category.questions,
                                               correct, wrong));
        debugLine("End of Function to get the Bar width:getBarWidth:frmHistoricalAnalysis");
    }
    return rows;
}

int loggedInUserCode()
{
    bool numeric = false;
    // Surrounding blanks are trimmed before the number is read, so " 12 " counts as 12.
    const int userCode = gLogin.gUserCode.trimmed().toInt(&numeric);
    if (!numeric)
        throw std::runtime_error("The user code \"" + gLogin.gUserCode.toStdString() + "\" is not a number.");
    return userCode;
}
