/*
 * Tests how exam question sets are drawn: simulated exams under per-category directives, pretests
 * that take an equal share from every category, and practice sets ordered by the user's progress,
 * plus the session that wraps a build. Each test fills an ExamBankFixture database, runs
 * QuestionSetBuilder through buildFor with a scripted, seeded or clock random source, and checks
 * the QuestionList and CategoryMap it fills. Reference versions (referenceDraw,
 * kReferencePracticeSql, wholePoolSet) redo each draw over whole pools, and randomized banks must
 * match them seed for seed. Other tests watch SQLite statement traces to see which reads are kept
 * between builds, and the session tests check start values, abort flags and the messages of failed
 * builds.
 */
#include "exam/CategoryMap.h"
#include "exam/ClockRandomSource.h"
#include "exam/ExamSaveCheck.h"
#include "exam/ExamSession.h"
#include "exam/QuestionList.h"
#include "exam/QuestionSetBuilder.h"
#include "foundation/ExamBank.h"
#include "foundation/ExamParameters.h"
#include "foundation/Schema.h"
#include "platform/db/Connection.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/ScriptedRandomSource.h"
#include "tests/support/SeededRandomSource.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {

using Directives = ExamBankFixture::Directives;
using Verdict = ExamBankFixture::Verdict;
using Codes = std::vector<int>;

// User whose progress rows steer practice sets; kUser + 1 stands for another user whose rows must
// be ignored.
constexpr int kUser = 7;

// An empty list still has one row (see expectEmpty), so row 0 holds no question and codes are read
// from row 1 on, in list order.
Codes codesOf(const QuestionList& list)
{
    Codes codes;
    for (int row = 1; row < list.rows(); ++row)
        codes.push_back(list.questionCode(row));
    return codes;
}

// Every built list: a variant column last, each variant 0 to 3, no code twice.
void expectWellFormed(const QuestionList& list)
{
    // A build adds the variant column, so a built list has 8 columns where an empty one has 7.
    ASSERT_EQ(list.cols(), 8);
    std::set<int> seen;
    for (int row = 1; row < list.rows(); ++row) {
        EXPECT_TRUE(seen.insert(list.questionCode(row)).second) << "twice: " << list.questionCode(row);
        // The variant is checked as text, the way the list stores it.
        const QString variant = list.text(row, colChoiceOrder);
        EXPECT_TRUE(variant == "0" || variant == "1" || variant == "2" || variant == "3") << variant.toStdString();
    }
}

void expectEmpty(const QuestionList& list)
{
    // An empty list is the bare starting list: one row and no variant column, which is what every
    // failed build must leave behind.
    EXPECT_EQ(list.rows(), 1);
    EXPECT_EQ(list.cols(), 7);
}

// The result plus the two outputs the builder fills, so a test can check all three together.
struct Built {
    QuestionSetResult result;
    QuestionList msflex;
    CategoryMap cboCategory;
};

// Category rows are read per mode with categoryRows before build is called. The tests pass a
// wanted count only for practice; the other modes get 0.
Built buildFor(ExamMode mode, ExamBankFixture& bank, RandomSource& random, int wanted = 0)
{
    Built built;
    QuestionSetBuilder builder(bank.conn(), random);
    const db::ResultSet categories = QuestionSetBuilder::categoryRows(bank.conn(), mode);
    built.result = builder.build(mode, categories, kUser, wanted, built.msflex, built.cboCategory);
    return built;
}

// ---- simulated exam ----

struct DirectiveCase {
    // Shown by SCOPED_TRACE so a failing case names itself.
    const char* name;
    // Directives are {count, type 1 limit, type 2 limit, type 3 limit, type 4 limit}, the order
    // referenceDraw reads them in.
    Directives directives;
    std::vector<std::pair<std::optional<int>, int>> pool; // {type, how many}
    // Whether every random source must end in success.
    bool ok;
    // Compared whole, so a type taken but not listed here fails the case too.
    std::map<int, int> perType; // questions taken per type when ok
};

// Worked cases: count 5 with only two type 1 questions allowed takes two, runs out of rows with
// three still owed, and fails; count 4 against limits summing to 3 fails the same way; with a Null
// type 1 limit only type 2 rows are taken.
TEST(SimulatedExam, DirectivesLimitTheCountAndEachTypeWhateverTheDraws)
{
    const std::optional<int> null;
    const DirectiveCase cases[] = {
        {"count 5, limits 2/0/0/0, ten of type 1: runs out", {5, 2, 0, 0, 0}, {{1, 10}}, false, {}},
        {"count 3, limits 5 each: the count stops it", {3, 5, 5, 5, 5}, {{1, 10}}, true, {{1, 3}}},
        {"count 4, one of each type",
         {4, 1, 1, 1, 1},
         {{1, 3}, {2, 3}, {3, 3}, {4, 3}},
         true,
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"count above the sum of the limits", {4, 1, 1, 1, 0}, {{1, 3}, {2, 3}, {3, 3}, {4, 3}}, false, {}},
        {"a Null limit is 0", {2, null, 2, null, null}, {{1, 5}, {2, 5}}, true, {{2, 2}}},
        {"types outside 1 to 4 are never taken", {2, 9, 9, 9, 9}, {{5, 3}, {null, 2}, {1, 2}}, true, {{1, 2}}},
        {"only the usable rows count", {3, 9, 9, 9, 9}, {{5, 3}, {null, 2}, {1, 2}}, false, {}},
        {"count equal to the whole pool",
         {6, 2, 2, 2, 0},
         {{1, 2}, {2, 2}, {3, 2}, {4, 2}},
         true,
         {{1, 2}, {2, 2}, {3, 2}}},
    };
    // Each case gets a fresh bank so no rows leak between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExamBankFixture bank;
        bank.category(1, c.directives);
        // Each pool entry becomes a run of consecutive codes from 100 up, all in category 1, with
        // the entry's type (Null where the type is empty).
        int code = 100;
        for (const auto& [type, count] : c.pool) {
            bank.questions(code, count, 1, type);
            code += count;
        }
        // Constant draws (the lowest, the highest and an out-of-range one) and
        // many runs of real ones must all end, with the same verdict.
        std::vector<std::unique_ptr<RandomSource>> sources;
        // An empty script with a constant makes every draw return that constant, including 1.0,
        // which lies outside the usual draw range.
        for (double constant : {0.0, 0.999999, 1.0})
            sources.push_back(std::make_unique<ScriptedRandomSource>(std::initializer_list<double>{}, constant));
        // Clock-seeded sources give different draw orders, so the verdict must not depend on which
        // rows happen to be drawn.
        for (int i = 0; i < 25; ++i)
            sources.push_back(std::make_unique<ClockRandomSource>());
        for (auto& source : sources) {
            const Built built = buildFor(ExamMode::Simulated, bank, *source);
            // ASSERT stops this case at the first source that disagrees, rather than piling up
            // messages.
            ASSERT_EQ(built.result.ok, c.ok);
            if (!c.ok) {
                // Any failure must clear both outputs, not just set ok to false.
                EXPECT_EQ(built.result.message, "Invalid exam directives. Cannot Proceed");
                expectEmpty(built.msflex);
                EXPECT_EQ(built.cboCategory.size(), 0);
                continue;
            }
            expectWellFormed(built.msflex);
            std::map<int, int> perType;
            for (int row = 1; row < built.msflex.rows(); ++row) {
                // Counts the questions taken of each type, read back from the list's type column.
                ++perType[built.msflex.number(row, colTypeCode)];
                EXPECT_EQ(built.cboCategory.categoryOf(built.msflex.questionCode(row)), 1);
            }
            EXPECT_EQ(perType, c.perType);
            // drawn must agree with what the list actually holds.
            EXPECT_EQ(built.result.drawn, built.msflex.questionCount());
        }
    }
}

TEST(SimulatedExam, EachDrawPicksAmongTheRowsNotYetVisitedInCodeOrder)
{
    ExamBankFixture bank;
    // Category 1 asks for three questions and allows three of type 1; the ten questions 101 to 110
    // are all taken, so each draw takes the row it lands on.
    bank.category(1, {3, 3, 0, 0, 0}).questions(101, 10, 1);
    // 0.0 of ten rows: 101; 0.95 of the nine left: the last, 110; 0.5 of the
    // eight left (102..109): the fifth, 106. Then the three variants.
    ScriptedRandomSource random({0.0, 0.95, 0.5, 0.5, 0.0, 0.99});
    const Built built = buildFor(ExamMode::Simulated, bank, random);
    ASSERT_TRUE(built.result.ok) << built.result.message.toStdString();
    EXPECT_EQ(codesOf(built.msflex), (Codes{101, 110, 106}));
    // Variants are the whole part of four times each draw: 0.5 × 4 = 2, 0.0 × 4 = 0, 0.99 × 4 =
    // 3.96, which gives 3.
    EXPECT_EQ(built.msflex.text(1, colChoiceOrder), "2");
    EXPECT_EQ(built.msflex.text(2, colChoiceOrder), "0");
    EXPECT_EQ(built.msflex.text(3, colChoiceOrder), "3");
    EXPECT_EQ(random.randomizeCalls(), 2); // before the category's draws and before the variants
    // Three draws pick questions and three pick variants, six in all.
    EXPECT_EQ(random.draws(), 6);
}

TEST(SimulatedExam, CategoriesInCodeOrderWithNullZeroAndEmptyOnesAddingNothing)
{
    ExamBankFixture bank;
    bank.category(30, {1, 1, 0, 0, 0})
        .category(10, {2, 2, 0, 0, 0})
        .category(20, {5, 5, 5, 5, 5}) // no questions: skipped without a failure
        .category(40, {})              // Null count
        .category(50, {0, 5, 5, 5, 5})
        .category(60, {-2, 5, 5, 5, 5})
        .questions(101, 5, 10)
        .questions(301, 5, 30)
        .questions(401, 5, 40)
        .questions(501, 5, 50)
        .questions(601, 5, 60);
    // With every draw 0.0 each category takes its lowest codes. Category 10 comes first by code
    // and gives 101 and 102; category 20 has no questions; category 30 gives 301; categories 40,
    // 50 and 60 ask for a Null, zero or negative count and add nothing.
    ScriptedRandomSource random({}, 0.0);
    const Built built = buildFor(ExamMode::Simulated, bank, random);
    ASSERT_TRUE(built.result.ok) << built.result.message.toStdString();
    EXPECT_EQ(codesOf(built.msflex), (Codes{101, 102, 301}));
    // Only three of the 25 questions are drawn, and no category fails.
    EXPECT_EQ(built.result.drawn, 3);
    EXPECT_EQ(built.cboCategory.categoryOf(102), 10);
    EXPECT_EQ(built.cboCategory.categoryOf(301), 30);
    expectWellFormed(built.msflex);
}

// No single category fails here, yet a build that draws nothing at all is refused.
TEST(SimulatedExam, DirectivesThatDrawNothingAtAllDoNotStartAnExam)
{
    ExamBankFixture bank;
    // Category 1 asks for zero questions and category 2 has Null directives, so neither draws any.
    bank.category(1, {0, 5, 5, 5, 5}).category(2, {}).questions(1, 5, 1).questions(11, 5, 2);
    ScriptedRandomSource random;
    const Built built = buildFor(ExamMode::Simulated, bank, random);
    EXPECT_FALSE(built.result.ok);
    EXPECT_EQ(built.result.message, "Invalid exam directives. Cannot Proceed");
    expectEmpty(built.msflex);
}

// Category 1 draws its two questions first; category 2 then asks for three with only one type 1
// allowed and fails, and the two already drawn must not stay in the list or the map.
TEST(SimulatedExam, AFailureInALaterCategoryLeavesNoPartialList)
{
    ExamBankFixture bank;
    bank.category(1, {2, 2, 0, 0, 0}).category(2, {3, 1, 0, 0, 0}).questions(1, 5, 1).questions(11, 5, 2);
    ScriptedRandomSource random;
    const Built built = buildFor(ExamMode::Simulated, bank, random);
    EXPECT_FALSE(built.result.ok);
    expectEmpty(built.msflex);
    EXPECT_EQ(built.cboCategory.size(), 0);
}

// Codes and a category above 65535, and a code close to the top of a 32-bit int, must come back
// with their own category rather than a cut-down one.
TEST(SimulatedExam, LargeCodesKeepTheirCategory)
{
    ExamBankFixture bank;
    bank.category(70000, {2, 2, 0, 0, 0}).question(40000, 70000).question(2000000000, 70000);
    ScriptedRandomSource random;
    const Built built = buildFor(ExamMode::Simulated, bank, random);
    ASSERT_TRUE(built.result.ok);
    EXPECT_EQ(codesOf(built.msflex), (Codes{40000, 2000000000}));
    EXPECT_EQ(built.cboCategory.categoryOf(40000), 70000);
    EXPECT_EQ(built.cboCategory.categoryOf(2000000000), 70000);
}

// ---- pretest ----

TEST(Pretest, ShareIsThirtyOverTheCategoriesPlusOneRoundedHalfToEven)
{
    // The builder is created before any category exists, so GetCategoryCount must reflect the
    // table as it is when called: 0 for none.
    ExamBankFixture bank;
    ScriptedRandomSource random;
    QuestionSetBuilder builder(bank.conn(), random);
    EXPECT_EQ(builder.GetCategoryCount(), 0);
    // Worked shares: 4 categories give 30 / 4 + 1 = 8.5, which rounds to the even 8; 12 give 3.5,
    // rounding to 4; 20 give 2.5, rounding to 2; 60 give 1.5, rounding to 2; 61 give about 1.49,
    // rounding to 1.
    const std::map<int, int> expected = {{1, 31}, {2, 16}, {3, 11}, {4, 8},  {5, 7},  {6, 6},  {7, 5},  {8, 5},
                                         {9, 4},  {12, 4}, {13, 3}, {19, 3}, {20, 2}, {60, 2}, {61, 1}, {100, 1}};
    for (int n = 1; n <= 100; ++n) {
        bank.category(n);
        if (expected.count(n)) {
            EXPECT_EQ(builder.GetCategoryCount(), expected.at(n)) << n << " categories";
        }
    }
}

// Every directive is 0, yet each category still gives its share, because a pretest does not read
// directives. Types cycle through 1 to 4 by category, so every type is taken.
TEST(Pretest, DrawsTheShareFromEveryCategoryIgnoringDirectives)
{
    struct Case {
        int categories;
        int perCategory;
        int share;
    } cases[] = {{4, 10, 8}, {12, 5, 4}, {1, 31, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.categories);
        ExamBankFixture bank;
        for (int cat = 1; cat <= c.categories; ++cat)
            bank.category(cat, {0, 0, 0, 0, 0}).questions(cat * 100, c.perCategory, cat, cat % 4 + 1);
        for (int run = 0; run < 10; ++run) {
            ClockRandomSource random;
            const Built built = buildFor(ExamMode::Test, bank, random);
            ASSERT_TRUE(built.result.ok) << built.result.message.toStdString();
            expectWellFormed(built.msflex);
            std::map<int, int> perCategory;
            for (int row = 1; row < built.msflex.rows(); ++row) {
                const int code = built.msflex.questionCode(row);
                // Codes run from category × 100 up, and a category holds at most 31 of them, so
                // code / 100 gives back the category.
                EXPECT_EQ(built.cboCategory.categoryOf(code), code / 100);
                ++perCategory[code / 100];
            }
            EXPECT_EQ(int(perCategory.size()), c.categories);
            for (const auto& [cat, n] : perCategory)
                EXPECT_EQ(n, c.share) << "category " << cat;
        }
    }
}

// The random draws as they were made from each category's whole pool read
// in code order: the reference the draws from the codes must match.
const char* const kReferenceCategoryPoolSql =
    "SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode FROM Qe_QuestionsHead "
    "WHERE Qq_CatCode = ? ORDER BY Qq_QuestCode";

// Draw order as codes; categoryOf records every row visited, including rows skipped for their
// type, so the builder's map is checked for those too.
struct ReferenceDraw {
    bool ok = false;
    Codes codes;
    std::map<int, int> categoryOf;
};

// Takes categories in the order categoryRows gives. In each one it repeatedly draws one of the
// rows not yet visited, takes the row if its type is allowed, and stops when the count is met; if
// the rows run out first, the whole draw fails.
ReferenceDraw referenceDraw(ExamMode mode, ExamBankFixture& bank, RandomSource& random)
{
    ReferenceDraw draw;
    // Only the simulated exam reads directives. A pretest takes the share from each category, and
    // its limits of 1 are never lowered, so they only mark types 1 to 4 as usable.
    const bool directives = mode == ExamMode::Simulated;
    // The share is based on every row of Qe_Category, including categories without questions, as
    // Pretest.ACategoryWithoutQuestionsCountsForTheShareButAddsNothing expects.
    const int share = QuestionSetBuilder::pretestShare(
        int(bank.conn().scalar(QStringLiteral("SELECT count(*) FROM Qe_Category")).toInt()));
    // A code already taken under an earlier category is left out of later pools, so a code in two
    // categories is drawn at most once.
    std::set<int> taken;
    for (const db::Row& category : QuestionSetBuilder::categoryRows(bank.conn(), mode)) {
        struct Row {
            int code, type, category;
        };
        std::vector<Row> pool;
        for (const db::Row& row :
             bank.conn().query(QString::fromLatin1(kReferenceCategoryPoolSql), {category.value(QStringLiteral("Qc_catcode"))}))
            if (!taken.count(wholeNumber(row.value(0))))
                pool.push_back({wholeNumber(row.value(0)), wholeNumber(row.value(1)), wholeNumber(row.value(3))});
        // A category with nothing left to draw is skipped, not failed.
        if (pool.empty())
            continue;
        int count = share;
        int limit[5] = {0, 1, 1, 1, 1};
        if (directives) {
            count = wholeNumber(category.value(QStringLiteral("Qc_Perc_Of_Questions")));
            limit[1] = wholeNumber(category.value(QStringLiteral("Qc_mChoice")));
            limit[2] = wholeNumber(category.value(QStringLiteral("qc_essay")));
            limit[3] = wholeNumber(category.value(QStringLiteral("qc_fill")));
            limit[4] = wholeNumber(category.value(QStringLiteral("qc_interact")));
        }
        // randomize is called once per category before its draws, matching the builder's calls as
        // counted in SimulatedExam.EachDrawPicksAmongTheRowsNotYetVisitedInCodeOrder.
        random.randomize();
        std::vector<Row> unvisited = pool;
        // A zero, negative or Null count (read through wholeNumber) skips the loop, so the
        // category adds nothing.
        while (count >= 1) {
            // The draw becomes an index among the rows left; in the scripted test 0.95 of nine
            // rows gives the last and 0.5 of eight gives the fifth.
            const int k = QuestionSetBuilder::drawIndex(random.rnd(), int(unvisited.size()));
            const Row q = unvisited[size_t(k)];
            // Removing the visited row means each row is visited at most once, so the loop ends
            // within the pool's size even if the draws are constant.
            unvisited.erase(unvisited.begin() + k);
            draw.categoryOf[q.code] = q.category;
            // A row of type outside 1 to 4, or whose limit is used up, is visited and skipped
            // without lowering the count.
            if (q.type >= 1 && q.type <= 4 && limit[q.type] > 0) {
                if (directives)
                    --limit[q.type];
                taken.insert(q.code);
                draw.codes.push_back(q.code);
                --count;
            }
            // Running out of rows with questions still owed fails the whole draw: the empty
            // ReferenceDraw has ok false and no codes, even if earlier categories drew some.
            if (unvisited.empty() && count > 0)
                return {};
        }
    }
    // As in SimulatedExam.DirectivesThatDrawNothingAtAllDoNotStartAnExam, drawing nothing counts
    // as a failure.
    draw.ok = !draw.codes.empty();
    return draw;
}

// Over random banks and fixed seeds, the simulated exam and the pretest draw
// exactly the questions, in the order, that drawing from the whole pools
// drew, and fail exactly where it failed.
TEST(RandomDraws, PickWhatTheWholePoolDrawPickedForTheSameSeed)
{
    // Both counters are checked at the end so that the random banks really cover successful builds
    // and refusals alike.
    int built = 0, failed = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        ExamBankFixture bank;
        // One to five categories, each with a count of 0 to 7 and type limits of 0 to 3.
        const int categories = int(rng() % 5) + 1;
        for (int cat = 1; cat <= categories; ++cat) {
            const auto small = [&] { return std::optional<int>(int(rng() % 4)); };
            bank.category(cat, {int(rng() % 8), small(), small(), small(), small()}, true);
        }
        for (int code = 1; code <= 120; ++code) {
            const int type = int(rng() % 6); // 0 and 5 are never drawn
            // code × 7 % 241 gives 120 distinct codes stored out of code order, since 7 and 241
            // share no factor and every code is below 241. Category 0 has no category row, so
            // questions placed there never enter a pool; some type 0 rows store Null instead.
            bank.question(code * 7 % 241, int(rng() % (categories + 1)),
                          type == 0 && rng() % 2 ? std::nullopt : std::optional<int>(type));
        }
        for (const ExamMode mode : {ExamMode::Simulated, ExamMode::Test}) {
            SCOPED_TRACE(mode == ExamMode::Simulated ? "simulated" : "pretest");
            // Two sources with the same seed hand the reference and the builder the same draw
            // sequence.
            SeededRandomSource referenceRandom(seed);
            const ReferenceDraw expected = referenceDraw(mode, bank, referenceRandom);
            SeededRandomSource random(seed);
            const Built actual = buildFor(mode, bank, random);
            ASSERT_EQ(actual.result.ok, expected.ok) << actual.result.message.toStdString();
            if (!expected.ok) {
                ++failed;
                continue;
            }
            ++built;
            EXPECT_EQ(codesOf(actual.msflex), expected.codes);
            // This also checks codes the reference visited but skipped for their type.
            for (const auto& [code, category] : expected.categoryOf)
                EXPECT_EQ(actual.cboCategory.categoryOf(code), category) << code;
        }
    }
    EXPECT_GT(built, 20) << "the banks build most exams";
    EXPECT_GT(failed, 0) << "and refuse some";
}

// A code standing in two categories or twice in one, and codes stored as
// a fraction or as text (text sorts after every number), are left out and
// drawn as drawing from the whole pools did them; so is a second exam on the
// same unchanged bank, whose codes come from memory, and one after another
// program added questions to it.
TEST(RandomDraws, RepeatedOddAndKeptCodesDrawAsTheWholePoolDrew)
{
    int built = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        ExamBankFixture bank;
        // A stranger's layout: the code is no key, so it can repeat.
        bank.conn().execScript(
            QStringLiteral("ALTER TABLE Qe_QuestionsHead RENAME TO Keyed; "
                           "CREATE TABLE Qe_QuestionsHead AS SELECT * FROM Keyed WHERE 0; DROP TABLE Keyed; "
                           "CREATE INDEX Qe_QuestionsHead_Pool ON Qe_QuestionsHead (Qq_CatCode, Qq_QuestCode)"));
        // Counts of 1 to 6 and limits of 1 to 4, so most categories can be satisfied.
        for (int cat = 1; cat <= 3; ++cat) {
            const auto small = [&] { return std::optional<int>(int(rng() % 4) + 1); };
            bank.category(cat, {int(rng() % 6) + 1, small(), small(), small(), small()}, true);
        }
        const auto addQuestions = [&](int count) {
            for (int i = 0; i < count; ++i) {
                const int cat = int(rng() % 3) + 1;
                const int type = int(rng() % 4) + 1;
                // Seventy rows over codes 1 to 40 force repeated codes, both within a category and
                // across categories.
                const int code = int(rng() % 40) + 1;
                // About one row in nine stores code + 0.5, and about one in nine of the rest
                // stores the text Q followed by the code; the remaining rows store the whole
                // number.
                const QVariant stored = rng() % 9 == 0 ? QVariant(code + 0.5)
                    : rng() % 9 == 0                   ? QVariant(QStringLiteral("Q%1").arg(code))
                                                       : QVariant(code);
                bank.conn().exec(QStringLiteral("INSERT INTO Qe_QuestionsHead (Qq_QuestCode, Qq_CatCode, Qq_TypeCode, "
                                                "Qq_ChapterCode) VALUES (?, ?, ?, 0)"),
                                 {stored, cat, type});
            }
        };
        addQuestions(70);
        // Every fourth seed runs three rounds on one bank: the first build fills the kept codes,
        // the second reuses them, and the third follows newly added questions.
        const bool kept = seed % 4 == 0;
        // Codes are kept only from a file older than the file system's clock step.
        if (kept)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        // A new seed per round means each round draws differently while the reference still gets
        // the same sequence.
        for (int round = 0; round < (kept ? 3 : 1); ++round) {
            SCOPED_TRACE(round);
            if (round == 2) {
                // Added after the kept codes exist, so the builder must notice the change rather
                // than reuse them.
                addQuestions(15);
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
            for (const ExamMode mode : {ExamMode::Simulated, ExamMode::Test}) {
                SCOPED_TRACE(mode == ExamMode::Simulated ? "simulated" : "pretest");
                SeededRandomSource referenceRandom(seed + unsigned(round));
                const ReferenceDraw expected = referenceDraw(mode, bank, referenceRandom);
                SeededRandomSource random(seed + unsigned(round));
                const Built actual = buildFor(mode, bank, random);
                ASSERT_EQ(actual.result.ok, expected.ok) << actual.result.message.toStdString();
                built += expected.ok ? 1 : 0;
                // A refused draw must leave the list empty.
                EXPECT_EQ(codesOf(actual.msflex), expected.ok ? expected.codes : Codes{});
            }
        }
    }
    EXPECT_GT(built, 20);
}

// The codes and the bank's count kept for the draws stay good across the
// program's own write to the file, which never changes a question, and are
// read again after any other change.
TEST(RandomDraws, KeptCodesOutliveTheProgramsOwnWriteButNoOtherChange)
{
    // Both forget calls run first so the first build below finds nothing kept and has to read
    // everything.
    forgetSoundExamFiles();
    ExamBank::forgetPoolCodes();
    ExamBankFixture bank;
    bank.category(1).category(2).questions(1, 40, 1).questions(41, 40, 2);
    struct Reads {
        int codes = 0;
        int count = 0;
        bool operator==(const Reads&) const = default;
    } reads;
    // For SQLITE_TRACE_STMT the last argument is the statement's SQL text. Only the builder's
    // exact pool-code and count statements are tallied, and the callback must return 0.
    const auto countReads = [](unsigned, void* context, void*, void* sql) {
        const QString text = QString::fromUtf8(static_cast<const char*>(sql));
        auto* seen = static_cast<Reads*>(context);
        seen->codes += text == ExamBank::categoryPoolCodesSql() ? 1 : 0;
        seen->count += text == ExamBank::questionCountSql() ? 1 : 0;
        return 0;
    };
    // The trace counts statements run on the fixture's own connection handle, where buildFor runs
    // its queries.
    sqlite3_trace_v2(bank.conn().handle(), SQLITE_TRACE_STMT, countReads, &reads);
    const auto drawReads = [&] {
        // Past the file system's clock step: codes are kept only from a file
        // older than that.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        // Reset after the sleep so only the build's reads are counted.
        reads = {};
        SeededRandomSource random(3);
        const QuestionSetResult result = buildFor(ExamMode::Test, bank, random).result;
        EXPECT_TRUE(result.ok);
        const Reads taken = reads;
        // Whether the count was read or kept, bankQuestions must match a live count of the table.
        EXPECT_EQ(result.bankQuestions,
                  bank.conn().scalar(QStringLiteral("SELECT count(*) FROM Qe_QuestionsHead")).toInt());
        return taken;
    };
    const auto report = [](const Reads& r) {
        return testing::Message() << r.codes << " code reads, " << r.count << " counts";
    };
    const Reads everything{2, 1}; // one read per category, one count
    const Reads nothing{0, 0};
    // First build: nothing is kept yet, so both reads happen.
    Reads seen = drawReads();
    EXPECT_EQ(seen, everything) << report(seen);
    // Same bank, no writes in between: the kept codes and count must be used without reading
    // again.
    seen = drawReads();
    EXPECT_EQ(seen, nothing) << "unchanged: " << report(seen);

    // The own-write path below is only taken when examSaveRefusal has no objection.
    ASSERT_EQ(examSaveRefusal(bank.conn()), QString());
    {
        // Progress written inside an OwnExamWrite that is marked done must not make the kept codes
        // stale.
        OwnExamWrite write(bank.conn());
        bank.progress(kUser, 1, Verdict::Right);
        write.done();
    }
    seen = drawReads();
    EXPECT_EQ(seen, nothing) << "after the program's own write: " << report(seen);

    // The same kind of progress row written outside OwnExamWrite counts as any other change and
    // forces a fresh read, even though no question changed.
    bank.progress(kUser, 2, Verdict::Wrong);
    seen = drawReads();
    EXPECT_EQ(seen, everything) << "after any other write: " << report(seen);

    // New questions change both the pools and the count, so both are read again.
    bank.questions(81, 5, 2);
    seen = drawReads();
    EXPECT_EQ(seen, everything) << "after questions were added: " << report(seen);
}

// A stored code the program cannot hold is refused by name, never clamped
// into another question's code.
TEST(RandomDraws, ACodeBeyondTheProgramsNumbersIsRefusedByName)
{
    // One value just above and one just below the 32-bit int range.
    for (const qint64 stored : {2147483653LL, -2147483653LL}) {
        SCOPED_TRACE(stored);
        // Forgotten per value so that kept codes from the last bank cannot hide the stored value.
        ExamBank::forgetPoolCodes();
        ExamBankFixture bank;
        bank.category(1).questions(1, 12, 1);
        // Code 5 is the row changed, so it falls in the middle of the category's pool.
        bank.conn().exec(QStringLiteral("UPDATE Qe_QuestionsHead SET Qq_QuestCode = ? WHERE Qq_QuestCode = 5"),
                         {stored});
        for (const ExamMode mode : {ExamMode::Test, ExamMode::Simulated}) {
            ScriptedRandomSource random({}, 0.5);
            // A constant 0.5 draw, so both modes reach the bad row rather than stopping before it.
            const Built built = buildFor(mode, bank, random);
            EXPECT_FALSE(built.result.ok);
            // The message names the database path, the stored value, the column and the table.
            EXPECT_EQ(built.result.message,
                      QStringLiteral("The questions of the exam could not be drawn.\r\nThe exam database ") + bank.path()
                          + QStringLiteral(" holds %1 in column Qq_QuestCode of table Qe_QuestionsHead, beyond the "
                                           "numbers the program can use.")
                                .arg(stored));
            expectEmpty(built.msflex);
        }
    }
}

// Four categories give a share of 30 / 4 + 1 = 8.5, rounded to 8. Retyping codes 300 to 302 to
// type 5 leaves category 3 with seven usable questions, one short, and a shortage in one category
// fails the whole pretest.
TEST(Pretest, ACategoryShortOfUsableQuestionsFails)
{
    ExamBankFixture bank;
    for (int cat = 1; cat <= 4; ++cat)
        bank.category(cat).questions(cat * 100, 10, cat);
    bank.conn().exec(
        QStringLiteral("UPDATE Qe_QuestionsHead SET Qq_TypeCode = 5 WHERE Qq_QuestCode IN (300, 301, 302)"));
    ScriptedRandomSource random({}, 0.5);
    const Built built = buildFor(ExamMode::Test, bank, random);
    EXPECT_FALSE(built.result.ok);
    // A pretest shortage has its own wording, unlike the simulated exam's "Invalid exam
    // directives".
    EXPECT_EQ(built.result.message, "Invalid directives. Cannot proceed");
    expectEmpty(built.msflex);
    EXPECT_EQ(built.cboCategory.size(), 0);
}

TEST(Pretest, ACategoryWithoutQuestionsCountsForTheShareButAddsNothing)
{
    ExamBankFixture bank;
    // Three categories give 30 / 3 + 1 = 11. Category 2 has no questions, yet it still counts
    // toward the share.
    bank.category(1).category(2).category(3).questions(100, 12, 1).questions(300, 12, 3);
    ScriptedRandomSource random({}, 0.3);
    const Built built = buildFor(ExamMode::Test, bank, random);
    ASSERT_TRUE(built.result.ok);
    EXPECT_EQ(built.result.drawn, 22); // 11 from each of the two
    expectWellFormed(built.msflex);
}

// ---- practice ----

struct PracticeBank {
    // Three ticked categories with Null directives and no questions; each test adds its own
    // questions and progress.
    PracticeBank() { bank.category(1, {}, true).category(2, {}, true).category(3, {}, true); }
    Built build(int wanted, RandomSource& random) { return buildFor(ExamMode::Practice, bank, random, wanted); }
    // Uses a ScriptedRandomSource with an empty script; only the variants use draws here, since
    // the practice order comes from progress.
    Built build(int wanted)
    {
        ScriptedRandomSource random;
        return build(wanted, random);
    }
    ExamBankFixture bank;
};

// Priority 1 (wrong) rotates 101 from category 1, then 201 from category 2, then wraps to 102.
// Priority 2 (unseen) then rotates 103, 202, 104, 203, 105, 204, 106 and stops at ten; 113 was
// answered right and would only come at priority 3.
TEST(Practice, WrongFirstThenUnseenRotatingOverTheCategoriesInCodeOrder)
{
    PracticeBank p;
    p.bank.questions(101, 13, 1).questions(201, 11, 2);
    p.bank.progress(kUser, 101, Verdict::Wrong)
        .progress(kUser, 102, Verdict::Wrong)
        .progress(kUser, 201, Verdict::Wrong);
    p.bank.progress(kUser, 113, Verdict::Right);
    const Built built = p.build(10);
    ASSERT_TRUE(built.result.ok) << built.result.message.toStdString();
    // 113 was answered right, so it comes after every unseen question and is not reached within
    // ten.
    EXPECT_EQ(codesOf(built.msflex), (Codes{101, 201, 102, 103, 202, 104, 203, 105, 204, 106}));
    EXPECT_EQ(built.result.drawn, 10);
    expectWellFormed(built.msflex);
}

TEST(Practice, RotationTakesTheFirstOfEachCategoryAndWrapsToTheFirstLeft)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> questions; // {code, category}
        int wanted;
        Codes expected;
    } cases[] = {
        {"A1 A2 B1", {{101, 1}, {102, 1}, {201, 2}}, 3, {101, 201, 102}},
        {"three categories",
         {{101, 1}, {102, 1}, {103, 1}, {201, 2}, {301, 3}, {302, 3}},
         6,
         {101, 201, 301, 102, 302, 103}},
        {"stops at the count", {{101, 1}, {102, 1}, {201, 2}, {301, 3}}, 2, {101, 201}},
        {"one category", {{101, 1}, {102, 1}, {103, 1}}, 5, {101, 102, 103}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PracticeBank p;
        for (const auto& [code, cat] : c.questions)
            p.bank.question(code, cat);
        const Built built = p.build(c.wanted);
        ASSERT_TRUE(built.result.ok);
        EXPECT_EQ(codesOf(built.msflex), c.expected);
    }
}

TEST(Practice, RightAnswersComeOnlyAfterUnansweredAndUnseen)
{
    PracticeBank p;
    // question(201, 2) puts a single question in category 2.
    p.bank.questions(101, 4, 1).question(201, 2);
    p.bank.progress(kUser, 101, Verdict::Right)
        .progress(kUser, 102, Verdict::NoAnswer)
        .progress(kUser, 104, Verdict::Wrong)
        .progress(kUser, 201, Verdict::Right);
    // 104 (wrong) is priority 1; 102 (no answer) and 103 (unseen) share priority 2 and go in code
    // order; 101 and 201 (right) are priority 3 and rotate across their categories.
    EXPECT_EQ(codesOf(p.build(10).msflex), (Codes{104, 102, 103, 101, 201}));
    EXPECT_EQ(codesOf(p.build(3).msflex), (Codes{104, 102, 103}));
}

TEST(Practice, OtherUsersAndOtherPassesDoNotCount)
{
    PracticeBank p;
    p.bank.questions(101, 4, 1);
    // Only kUser's rows with pass 0 count. 102 and 101 are on passes 1 and 2, and 103 has another
    // user's row, so all three are unseen, at priority 2 in code order after the wrong 104.
    p.bank.progress(kUser, 104, Verdict::Wrong)
        .progress(kUser + 1, 103, Verdict::Wrong)
        .progress(kUser + 1, 101, Verdict::Right)
        .progress(kUser, 102, Verdict::Wrong, 1)
        .progress(kUser, 101, Verdict::Right, 2);
    EXPECT_EQ(codesOf(p.build(4).msflex), (Codes{104, 101, 102, 103}));
}

TEST(Practice, TicksOfCategoriesAndChaptersChooseThePool)
{
    ExamBankFixture bank;
    // Category 2 is unticked, and chapter 11 under ticked category 1 is unticked; a question in a
    // chapter is included only by its chapter's tick, not its category's.
    bank.category(1, {}, true).category(2, {}, false);
    bank.chapter(11, 1, false).chapter(21, 2, true);
    bank.question(101, 1)         // under a ticked category
        .question(102, 1, 1, 11)  // in an unticked chapter of a ticked category
        .question(201, 2)         // under an unticked category
        .question(202, 2, 1, 21)  // in a ticked chapter of an unticked category
        .question(203, 2, 1, 99); // in a chapter that does not exist
    // The wrong answer lifts 202 to priority 1, so it leads even though its category is unticked.
    bank.progress(kUser, 202, Verdict::Wrong);
    ScriptedRandomSource random;
    const Built built = buildFor(ExamMode::Practice, bank, random, 10);
    ASSERT_TRUE(built.result.ok);
    EXPECT_EQ(codesOf(built.msflex), (Codes{202, 101}));
    EXPECT_EQ(built.result.drawn, 2); // fewer than asked: the exam runs over these
}

// The verdicts of a code's rows are combined: any Wrong makes it priority 1, otherwise No answer
// makes it 2, and Right alone makes it 3. So 102 (Right and Wrong) is priority 1, and 103 (Right
// and No answer) is priority 2.
TEST(Practice, AQuestionWithSeveralProgressRowsIsListedOnceAtItsFirstPriority)
{
    PracticeBank p;
    p.bank.questions(101, 3, 1);
    p.bank.progress(kUser, 101, Verdict::Wrong).progress(kUser, 101, Verdict::Wrong);
    p.bank.progress(kUser, 102, Verdict::Right).progress(kUser, 102, Verdict::Wrong);
    p.bank.progress(kUser, 103, Verdict::Right).progress(kUser, 103, Verdict::NoAnswer);
    const Built built = p.build(10);
    EXPECT_EQ(codesOf(built.msflex), (Codes{101, 102, 103}));
    expectWellFormed(built.msflex);
}

// The practice draw holds to the same rule as the other two: a stored code
// the program cannot hold refuses the draw by name, whether the question is
// read with its place (unseen) or with the user's progress (seen).
TEST(Practice, ACodeBeyondTheProgramsNumbersIsRefusedByName)
{
    // 5000000000 is beyond a 32-bit int, and -2147483653 is just below its range.
    for (const qint64 stored : {5000000000LL, -2147483653LL}) {
        for (const bool seen : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(stored).arg(seen ? "seen" : "unseen").toStdString());
            PracticeBank p;
            p.bank.questions(101, 4, 1).questions(201, 2, 2);
            if (seen)
                p.bank.progress(kUser, 103, Verdict::Wrong);
            // When seen, the progress row is moved to the new value too, so the question is still
            // matched to the user's progress.
            p.bank.conn().exec(QStringLiteral("UPDATE Qe_QuestionsHead SET Qq_QuestCode = ? WHERE Qq_QuestCode = 103"),
                               {stored});
            p.bank.conn().exec(QStringLiteral("UPDATE Qe_Progress SET QuestionID = ? WHERE QuestionID = 103"),
                               {stored});
            const Built built = p.build(10);
            // The streamed message shows how many questions were listed, should the build succeed.
            EXPECT_FALSE(built.result.ok) << codesOf(built.msflex).size();
            EXPECT_EQ(built.result.message,
                      QStringLiteral("The questions of the exam could not be drawn.\r\nThe exam database ")
                          + p.bank.path()
                          + QStringLiteral(" holds %1 in column Qq_QuestCode of table Qe_QuestionsHead, beyond the "
                                           "numbers the program can use.")
                                .arg(stored));
            expectEmpty(built.msflex);
        }
    }
}

// The practice pool as eight joined selects, one per priority and kind of
// membership, sorted in SQL: the reference the builder's pool must match.
const char* const kReferencePracticeSql =
    "SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode, 1 as priority "
    " FROM Qe_QuestionsHead a, qe_Category b, qe_Progress c "
    " where Qq_ChapterCode = 0 and a.qq_catcode=b.qc_Catcode and Qc_Selected=1 and "
    " a.qq_Questcode = c.QuestionID and c.userid = ?1 and c.pass = 0 And c.Wrong = 1 Union All "
    "SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode, 1 as priority "
    " FROM Qe_QuestionsHead a, qe_Progress c, qe_chapters b where a.Qq_ChapterCode=b.Qc_ChapterCode and "
    " Qq_ChapterCode <> 0 and qc_selected = 1 and a.qq_Questcode = c.QuestionID and c.userid = ?1 "
    " and c.pass = 0 And c.Wrong = 1 Union All "
    "SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode, 3 as priority "
    " FROM Qe_QuestionsHead a, qe_Category b, qe_Progress c "
    " where Qq_ChapterCode = 0 and a.qq_catcode=b.qc_Catcode and Qc_Selected=1 and "
    " a.qq_Questcode = c.QuestionID and c.userid = ?1 and c.pass = 0 And c.Correct = 1 Union All "
    "SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode, 3 as priority "
    " FROM Qe_QuestionsHead a, qe_Progress c, qe_chapters b where a.Qq_ChapterCode=b.Qc_ChapterCode and "
    " Qq_ChapterCode <> 0 and qc_selected = 1 and a.qq_Questcode = c.QuestionID and c.userid = ?1 "
    " and c.pass = 0 And c.Correct = 1 Union All "
    "SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode, 2 as priority "
    " FROM Qe_QuestionsHead a, qe_Category b, qe_Progress c "
    " where Qq_ChapterCode = 0 and a.qq_catcode=b.qc_Catcode and Qc_Selected=1 and "
    " a.qq_Questcode = c.QuestionID and c.userid = ?1 and c.pass = 0 and c.NoAns = 1 Union All "
    "SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode, 2 as priority "
    " FROM Qe_QuestionsHead a, qe_Progress c, qe_chapters b where a.Qq_ChapterCode=b.Qc_ChapterCode and "
    " Qq_ChapterCode <> 0 and qc_selected = 1 and a.qq_Questcode = c.QuestionID and c.userid = ?1 "
    " and c.pass = 0 and c.NoAns = 1 Union All "
    "SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode, 2 as priority "
    " FROM Qe_QuestionsHead a, qe_Category b "
    " where Qq_ChapterCode = 0 and a.qq_catcode=b.qc_Catcode and Qc_Selected=1 and "
    " a.qq_Questcode not in (select c.QuestionID from qe_Progress c where c.userid = ?1 and c.pass = 0) Union All "
    "SELECT Qq_QuestCode, Qq_TypeCode, Qq_Difficulty, Qq_CatCode, 2 as priority "
    " FROM Qe_QuestionsHead a, qe_chapters b where a.Qq_ChapterCode=b.Qc_ChapterCode and "
    " Qq_ChapterCode <> 0 and qc_selected = 1 and a.qq_Questcode not in (select c.QuestionID from qe_Progress c "
    " where c.userid = ?1 and c.pass = 0) order by priority, qq_catcode, Qq_QuestCode";

// Thirty random banks with random progress for two users and two passes; practicePool must give
// exactly the reference query's codes and priorities in the same order.
TEST(Practice, PoolMatchesTheReferenceQueryOnRandomBanks)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const auto chance = [&](int percent) { return int(rng() % 100) < percent; };
        ExamBankFixture bank;
        bank.randomPracticeBank(rng);
        const Verdict verdicts[] = {Verdict::Right, Verdict::Wrong, Verdict::NoAnswer};
        for (int i = 0; i < 70; ++i) {
            const int code = int(rng() % 60) + 1;
            const int user = chance(80) ? kUser : kUser + 1;
            const int pass = chance(80) ? 0 : 1;
            // About one row in ten carries no verdict.
            bank.progress(user, code, chance(10) ? Verdict::None : verdicts[rng() % 3], pass);
        }

        // The reference query may give one code several times, under several priorities or
        // memberships; only its first row is kept, as the builder must do.
        std::vector<std::pair<int, int>> expected; // {code, priority}, first occurrence
        std::set<int> seen;
        for (const auto& row : bank.conn().query(QString::fromLatin1(kReferencePracticeSql), {kUser}))
            if (seen.insert(int(row.integer(0))).second)
                expected.emplace_back(int(row.integer(0)), int(row.integer(4)));

        ScriptedRandomSource random;
        QuestionSetBuilder builder(bank.conn(), random);
        std::vector<std::pair<int, int>> actual;
        for (const auto& c : builder.practicePool(kUser))
            actual.emplace_back(c.code, c.priority);
        EXPECT_EQ(actual, expected);
    }
}

// The practice set as it was built before it was streamed: the whole pool
// and the user's current-pass rows read into memory, sorted by priority,
// category (none first) and code, each code kept at its first row, and each
// priority taken by the category rotation. The reference the streamed set
// must match.
const char* const kWholePoolSql =
    "SELECT a.Qq_QuestCode, a.Qq_TypeCode, a.Qq_CatCode FROM Qe_QuestionsHead a, Qe_Category b "
    "WHERE a.Qq_ChapterCode = 0 AND a.Qq_CatCode = b.Qc_catcode AND b.Qc_Selected = 1 "
    "UNION ALL "
    "SELECT a.Qq_QuestCode, a.Qq_TypeCode, a.Qq_CatCode FROM Qe_QuestionsHead a, Qe_Chapters b "
    "WHERE a.Qq_ChapterCode = b.Qc_ChapterCode AND a.Qq_ChapterCode <> 0 AND b.Qc_Selected = 1";

// Built twice in the streamed-set test: with wanted 0 for the pool and the row count only, and
// with each wanted count for the taken list.
struct WholePoolSet {
    std::vector<std::pair<int, int>> taken; // {code, type}
    std::vector<std::pair<int, int>> pool;  // {code, priority}
    int rows = 0;                           // of the pool, before codes are kept once
};

WholePoolSet wholePoolSet(db::Connection& conn, int userCode, int wanted)
{
    // One code's verdicts over all of the user's pass 0 rows, combined with OR.
    struct Verdicts {
        bool wrong = false, noAnswer = false, right = false;
    };
    // A Null flag never counts. The value is compared as a number, so 1 and 1.0 both count.
    const auto isOne = [](const QVariant& v) { return !v.isNull() && v.toDouble() == 1.0; };
    std::map<int, Verdicts> progress;
    for (const db::Row& row : conn.query(
             QStringLiteral("SELECT QuestionID, Wrong, NoAns, Correct FROM Qe_Progress WHERE userid = ? AND pass = 0"),
             {userCode})) {
        // A progress row without a question code is skipped; comparisonBank writes one.
        if (row.isNull(0))
            continue;
        Verdicts& v = progress[wholeNumber(row.value(0))];
        v.wrong = v.wrong || isOne(row.value(1));
        v.noAnswer = v.noAnswer || isOne(row.value(2));
        v.right = v.right || isOne(row.value(3));
    }
    struct Row {
        int code, type, category;
        bool categoryIsNull;
        int priority;
    };
    std::vector<Row> pool;
    WholePoolSet set;
    for (const db::Row& row : conn.query(QString::fromLatin1(kWholePoolSql))) {
        // Counted before the priority filter and before duplicate codes are dropped; the count
        // must match practicePoolCount.
        ++set.rows;
        Row r{wholeNumber(row.value(0)), wholeNumber(row.value(1)), wholeNumber(row.value(2)), row.isNull(2), 0};
        const auto it = progress.find(r.code);
        // No progress means unseen, priority 2. Otherwise Wrong gives 1, No answer 2 and Right 3;
        // a code whose rows carry no verdict gets 0 and is dropped from the pool.
        r.priority = it == progress.end() ? 2 : it->second.wrong ? 1 : it->second.noAnswer ? 2 : it->second.right ? 3 : 0;
        if (r.priority != 0)
            pool.push_back(r);
    }
    // A stable sort keeps the query's row order for equal keys. Rows without a category sort
    // before every category, even negative ones.
    std::stable_sort(pool.begin(), pool.end(), [](const Row& x, const Row& y) {
        if (x.priority != y.priority)
            return x.priority < y.priority;
        if (x.categoryIsNull != y.categoryIsNull)
            return x.categoryIsNull;
        if (x.category != y.category)
            return x.category < y.category;
        return x.code < y.code;
    });
    // After the sort, a code on several rows is kept at its first row: its best priority, then its
    // lowest category.
    std::set<int> seen;
    // Indexed by priority; slot 0 stays empty because priority 0 rows were dropped.
    std::vector<Row> byPriority[4];
    for (const Row& r : pool)
        if (seen.insert(r.code).second) {
            byPriority[r.priority].push_back(r);
            set.pool.emplace_back(r.code, r.priority);
        }
    // wanted 0 skips taking entirely but still gives the pool and the row count.
    for (int priority = 1; priority <= 3 && wanted > 0; ++priority) {
        const std::vector<Row>& rows = byPriority[priority];
        struct Span {
            size_t next, end;
        };
        std::vector<Span> spans;
        // Rows of one priority are sorted by category, so each span is one category's run. Spans
        // compare only the category value, so rows without a category and rows of the category
        // read as the same number fall into one span.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (spans.empty() || rows[i].category != rows[spans.back().next].category)
                spans.push_back({i, i + 1});
            else
                spans.back().end = i + 1;
        }
        // Round robin: take the next row of the current span; an exhausted span is erased, which
        // moves the following span into current, otherwise the turn passes on; past the end it
        // wraps to 0.
        size_t current = 0;
        while (wanted > 0 && !spans.empty()) {
            Span& span = spans[current];
            const Row& r = rows[span.next++];
            set.taken.emplace_back(r.code, r.type);
            --wanted;
            if (span.next == span.end)
                spans.erase(spans.begin() + std::ptrdiff_t(current));
            else
                ++current;
            if (current >= spans.size())
                current = 0;
        }
    }
    return set;
}

// A bank for the comparison: categories -3 or 3, 0, 1, 2 and 5 (each ticked
// seven times in ten) with two chapters each (each ticked one time in two)
// and a chapter row keyed 0; questions directly under their category, in a
// chapter of their own or of another category, in a chapter that does not
// exist, or with no chapter, some without a category; the user's rows with
// every verdict, repeated rows, rows without a verdict or a question, and
// rows of another user and an earlier pass.
void comparisonBank(ExamBankFixture& bank, std::mt19937& rng, int questions)
{
    // All choices come from the shared rng, so a seed gives the same bank every time.
    const auto chance = [&](int percent) { return int(rng() % 100) < percent; };
    // Without a category below 0, no category and category 0 lie side by
    // side and the rotation takes them as one.
    const int categories[] = {chance(50) ? -3 : 3, 0, 1, 2, 5};
    // One transaction for all inserts, so the 400-question banks are written in one go.
    bank.conn().exec(QStringLiteral("BEGIN"));
    // A chapter keyed 0 under category 1, while chapter 0 on a question means "directly under the
    // category", so the two must not be confused.
    bank.chapter(0, 1, chance(50));
    for (int i = 0; i < 5; ++i) {
        bank.category(categories[i], {}, chance(70));
        for (int k = 1; k <= 2; ++k)
            bank.chapter((i + 1) * 10 + k, categories[i], chance(50));
    }
    for (int n = 0; n < questions; ++n) {
        // 37 shares no factor with 120 or 800, so the codes are distinct and lie between 1 and
        // twice the question count.
        const int code = 1 + n * 37 % (questions * 2); // stored out of code order
        const int own = int(rng() % 5);
        const int pick = int(rng() % 20);
        ExamBankWriter::QuestionRow row = ExamBankWriter::QuestionRow::multipleChoice(code);
        row.type = int(rng() % 4) + 1;
        // About one question in twenty keeps the row's default category instead.
        if (!chance(5))
            row.category = categories[own];
        // Out of 20 picks: 10 put the question directly under its category, 5 in one of its own
        // chapters, 3 in any category's chapter, 1 in the missing chapter 99, and 1 keeps the
        // row's default chapter.
        if (pick < 10)
            row.chapter = 0;
        else if (pick < 15)
            row.chapter = (own + 1) * 10 + int(rng() % 2) + 1;
        else if (pick < 18)
            row.chapter = int(rng() % 5 + 1) * 10 + int(rng() % 2) + 1;
        else if (pick < 19)
            row.chapter = 99;
        bank.writer().addQuestion(row);
    }
    const Verdict verdicts[] = {Verdict::Right, Verdict::Wrong, Verdict::NoAnswer, Verdict::None};
    for (int i = 0; i < questions * 2 / 3; ++i) {
        // Codes up to twice the question count, so some progress rows have no question.
        const int code = 1 + int(rng() % unsigned(questions * 2));
        const int user = chance(80) ? kUser : kUser + 1;
        // One row in ten has no verdict and about 15 in 100 belong to a later pass.
        bank.progress(user, code, verdicts[chance(90) ? rng() % 3 : 3], chance(85) ? 0 : 1);
    }
    // A progress row with a Null question code, which the pool must ignore.
    bank.conn().exec(QStringLiteral(
        "INSERT INTO Qe_Progress (userid, QuestionID, Correct, Wrong, NoAns, pass) VALUES (?, NULL, 0, 1, 0, 0)"),
        {kUser});
    bank.conn().exec(QStringLiteral("COMMIT"));
}

// A file from elsewhere: without the program's indexes, or with question
// and category tables that have no keys, so that a code can stand on two
// question rows (under another category or the same one) and a category on
// two rows.
enum class Layout { Ours, NoIndexes, NoKeys };

// Ours leaves the bank unchanged.
void reshape(ExamBankFixture& bank, Layout layout, std::mt19937& rng)
{
    if (layout == Layout::NoIndexes) {
        for (const char* index : {"Qe_QuestionsHead_Place", "Qe_QuestionsHead_Pool", "Qe_QuestionsHead_Cat"})
            bank.conn().exec(QStringLiteral("DROP INDEX ") + QLatin1String(index));
        return;
    }
    if (layout != Layout::NoKeys)
        return;
    // CREATE TABLE AS copies columns and rows but no keys or indexes, so codes and categories may
    // then repeat. Categories 0 and 2 are given a second identical row.
    bank.conn().execScript(QStringLiteral(
        "CREATE TABLE q AS SELECT * FROM Qe_QuestionsHead; DROP TABLE Qe_QuestionsHead;"
        "ALTER TABLE q RENAME TO Qe_QuestionsHead;"
        "CREATE TABLE c AS SELECT * FROM Qe_Category; DROP TABLE Qe_Category; ALTER TABLE c RENAME TO Qe_Category;"
        "INSERT INTO Qe_Category SELECT * FROM Qe_Category WHERE Qc_catcode IN (0, 2);"));
    const int categories[] = {3, 0, 1, 2, 5};
    // Each code divisible by 5 gets a second row under a random category from the list, keeping
    // its chapter one time in three and otherwise placed directly under the category.
    for (const db::Row& row : bank.conn().query(
             QStringLiteral("SELECT Qq_QuestCode, Qq_ChapterCode FROM Qe_QuestionsHead WHERE Qq_QuestCode % 5 = 0")))
        bank.conn().exec(QStringLiteral("INSERT INTO Qe_QuestionsHead (Qq_QuestCode, Qq_CatCode, Qq_ChapterCode, "
                                        "Qq_TypeCode) SELECT Qq_QuestCode, ?, ?, Qq_TypeCode FROM Qe_QuestionsHead "
                                        "WHERE Qq_QuestCode = ? LIMIT 1"),
                         {categories[rng() % 5], rng() % 3 == 0 ? row.value(1) : QVariant(0), row.value(0)});
    // As the compatibility check leaves such a file.
    bank.conn().exec(schema::createPracticePlaceIndexSql());
}

// Over random banks of three layouts and several sizes, the streamed
// practice set takes exactly the questions, in the order, that the set
// built from the whole pool took, its whole pool is that pool in that order,
// and the start command's count is the whole pool's row count.
TEST(Practice, StreamedSetTakesWhatTheWholePoolSetTookForEveryLayout)
{
    int nonEmpty = 0, everyPriority = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 rng(seed);
        // seed % 3 cycles the layouts Ours, NoIndexes and NoKeys.
        const Layout layout = Layout(seed % 3);
        // Odd seeds give 60 questions and even seeds 400.
        const int questions = seed % 2 ? 60 : 400;
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", layout " << int(layout) << ", " << questions);
        ExamBankFixture bank;
        comparisonBank(bank, rng, questions);
        reshape(bank, layout, rng);

        // Practice takes no draws for the order, so an empty script is enough here.
        ScriptedRandomSource random;
        QuestionSetBuilder builder(bank.conn(), random);
        const WholePoolSet whole = wholePoolSet(bank.conn(), kUser, 0);
        std::vector<std::pair<int, int>> pool;
        for (const auto& c : builder.practicePool(kUser))
            pool.emplace_back(c.code, c.priority);
        EXPECT_EQ(pool, whole.pool);
        // The count is the rows before duplicate codes are dropped, so it can exceed the pool's
        // size on a NoKeys bank.
        EXPECT_EQ(ExamBank(bank.conn()).practicePoolCount(), whole.rows);
        // Checks practicePoolHolds at one below, at and one above the row count, where the answer
        // must switch from true to false.
        for (const int count : {whole.rows - 1, whole.rows, whole.rows + 1})
            EXPECT_EQ(ExamBank(bank.conn()).practicePoolHolds(count), count <= whole.rows) << "holds " << count;
        std::set<int> priorities;
        for (const auto& [code, priority] : whole.pool)
            priorities.insert(priority);
        // Tallies banks whose pool holds all three priorities, so the test covers every priority
        // stage.
        everyPriority += priorities.size() == 3;

        // Counts from 1 up to more than any pool, so both stopping at the count and running out of
        // rows are covered.
        for (const int wanted : {1, 7, 30, 100, 1000}) {
            SCOPED_TRACE(wanted);
            const WholePoolSet expected = wholePoolSet(bank.conn(), kUser, wanted);
            QuestionList msflex;
            // FillQuestionsByProgress is called directly on one builder for every count, so no
            // state from one build may affect the next.
            const QuestionSetResult result = builder.FillQuestionsByProgress(kUser, wanted, msflex);
            std::vector<std::pair<int, int>> taken;
            for (int row = 1; row < msflex.rows(); ++row)
                taken.emplace_back(msflex.questionCode(row), msflex.number(row, colTypeCode));
            EXPECT_EQ(taken, expected.taken);
            // The build succeeds exactly when at least one question is taken.
            EXPECT_EQ(result.ok, !expected.taken.empty());
            nonEmpty += !expected.taken.empty();
        }
    }
    EXPECT_GT(nonEmpty, 80) << "most banks give a set";
    EXPECT_GT(everyPriority, 12) << "most pools hold all three priorities";
}

TEST(Practice, NothingTickedOrNothingWantedDoesNotStartAnExam)
{
    // wanted 10 with the only category unticked, then wanted 0 with it ticked: both must fail
    // alike.
    for (int wanted : {10, 0}) {
        ExamBankFixture bank;
        bank.category(1, {}, wanted == 0).questions(101, 5, 1);
        ScriptedRandomSource random;
        const Built built = buildFor(ExamMode::Practice, bank, random, wanted);
        EXPECT_FALSE(built.result.ok);
        EXPECT_EQ(built.result.message, "No Questions selected. Cannot Proceed");
        expectEmpty(built.msflex);
        // No random draw may be spent on a refused build.
        EXPECT_EQ(random.draws(), 0);
    }
}

TEST(Practice, VariantIsTheWholePartOfFourDrawsCappedToZeroToThree)
{
    PracticeBank p;
    p.bank.questions(101, 8, 1);
    // 0.0, 0.2499, 0.25, 0.5, 0.75 and 0.999999 times four give whole parts 0, 0, 1, 2, 3 and 3.
    // 1.0 gives 4, capped to 3, and -0.5 gives -2, raised to 0.
    ScriptedRandomSource random({0.0, 0.2499, 0.25, 0.5, 0.75, 0.999999, 1.0, -0.5});
    const Built built = p.build(8, random);
    ASSERT_TRUE(built.result.ok);
    QStringList variants;
    for (int row = 1; row < built.msflex.rows(); ++row)
        variants << built.msflex.text(row, built.msflex.cols() - 1);
    EXPECT_EQ(variants, (QStringList{"0", "0", "1", "2", "3", "3", "3", "0"}));
    // Row 7 got the draw of 1.0, and its capped variant 3 also comes back as a number.
    EXPECT_EQ(built.msflex.choiceOrder(7), 3);
    // A practice build randomizes once, before the variants, since there are no per-category
    // draws.
    EXPECT_EQ(random.randomizeCalls(), 1);
}

// ---- the session ----

TEST(ExamSession, CategoryRowsPerModeWord)
{
    ExamBankFixture bank;
    // Categories are added out of code order and category 1 is unticked, so both the order and the
    // tick filter are visible.
    bank.category(3, {}, true).category(1, {}, false).category(2, {}, true);
    ExamSession session;
    session.openExamConnection(bank.connectionString());
    const struct {
        QString mode;
        Codes expected;
    } cases[] = {{QStringLiteral("PRACTICE"), {2, 3}},
                 {QStringLiteral("TEST"), {1, 2, 3}},
                 {QStringLiteral("SIMULATED"), {1, 2, 3}},
                 {QString(), {1, 2, 3}},
                 {QStringLiteral("practice"), {1, 2, 3}}};
    for (const auto& c : cases) {
        // Only the exact word PRACTICE selects ticked categories; an empty or lower-case word is
        // read as another mode and lists every category in code order.
        EXPECT_EQ(session.openCategoryRows(examModeFromWord(c.mode)), int(c.expected.size())) << c.mode.toStdString();
        Codes codes;
        // CategoryRs holds the rows openCategoryRows just read.
        for (const auto& row : session.CategoryRs)
            codes.push_back(int(row.integer(QStringLiteral("Qc_catcode"))));
        EXPECT_EQ(codes, c.expected) << c.mode.toStdString();
    }
}

TEST(ExamSession, StartValuesOfALoad)
{
    ExamSession session;
    const struct {
        QString mode;
        double clockSeconds;
    } cases[] = {{QStringLiteral("PRACTICE"), 0.0},
                 {QStringLiteral("TEST"), 0.0},
                 {QStringLiteral("SIMULATED"), 60.0},
                 {QStringLiteral("ADAPTIVE"), 60.0},
                 {QStringLiteral("test"), 60.0}};
    for (const auto& c : cases) {
        // Every field is dirtied before each call on the same session, so each startValues must
        // reset it all.
        session.msflex.addQuestion(5, 1);
        session.cboCategory.set(5, 1);
        session.ExamAborted = session.TimeOver = session.EndDeclined = true;
        session.CurrentQuestion = session.QuestionsReached = 9;
        session.SkipActivateGuard = false;
        session.gReviewGoto = true;
        session.gUserAnswer = session.PageAnswer = QStringLiteral("A");
        session.startValues(examModeFromWord(c.mode));
        EXPECT_EQ(session.ClockSeconds, c.clockSeconds) << c.mode.toStdString();
        EXPECT_EQ(session.ClockMinutes, 0);
        EXPECT_TRUE(session.SkipActivateGuard);
        EXPECT_FALSE(session.ExamAborted || session.TimeOver || session.EndDeclined || session.gReviewGoto);
        EXPECT_EQ(session.CurrentQuestion, 1);
        EXPECT_EQ(session.QuestionsReached, 1);
        EXPECT_EQ(session.AdaptiveLevel, 1);
        EXPECT_TRUE(session.PageAnswer.isEmpty() && session.gUserAnswer.isEmpty());
        expectEmpty(session.msflex);
        EXPECT_EQ(session.cboCategory.size(), 0);
    }
    // ChoiceLetters is indexed from 1; slot 0 is empty and 7 maps to G.
    EXPECT_EQ(session.ChoiceLetters[0], QString());
    EXPECT_EQ(session.ChoiceLetters[1], "A");
    EXPECT_EQ(session.ChoiceLetters[7], "G");
}

TEST(ExamSession, TheExamRunsOverTheQuestionsDrawnAndNeverOverAFailedBuild)
{
    ExamBankFixture bank;
    // One ticked category asks for three type 1 questions and holds four, so practice can take all
    // four and a simulated exam takes three.
    bank.category(1, {3, 3, 0, 0, 0}, true).questions(101, 4, 1);
    ScriptedRandomSource random;

    ExamSession session;
    session.startValues(ExamMode::Practice);
    session.openExamConnection(bank.connectionString());
    session.openCategoryRows(ExamMode::Practice);
    session.launch.gQuizQuestionCount = 10;
    QuestionSetResult result =
        session.buildQuestionSet(ExamMode::Practice, kUser, session.launch.gQuizQuestionCount, random);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(session.questionCount(), 4);
    // Practice asked for 10 but only 4 exist, so the launch count drops to what was drawn.
    EXPECT_EQ(session.launch.gQuizQuestionCount, 4);
    EXPECT_EQ(session.bankQuestionCount, 4) << "the bank is counted with the set, for End Exam";
    EXPECT_FALSE(session.ExamAborted);

    // A simulated exam may draw more than the launch record says, too.
    session.startValues(ExamMode::Simulated);
    session.openCategoryRows(ExamMode::Simulated);
    session.launch.gQuizQuestionCount = 2;
    result = session.buildQuestionSet(ExamMode::Simulated, kUser, session.launch.gQuizQuestionCount, random);
    ASSERT_TRUE(result.ok);
    // The launch record said 2, but the directives drew 3, so the count rises to 3.
    EXPECT_EQ(session.launch.gQuizQuestionCount, 3);

    // Each category now asks for 5 while its type 1 limit stays at 3, so the draw runs out and
    // fails.
    bank.conn().exec(QStringLiteral("UPDATE Qe_Category SET Qc_Perc_Of_Questions = 5"));
    session.startValues(ExamMode::Simulated);
    session.openCategoryRows(ExamMode::Simulated);
    session.launch.gQuizQuestionCount = 5;
    result = session.buildQuestionSet(ExamMode::Simulated, kUser, session.launch.gQuizQuestionCount, random);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Invalid exam directives. Cannot Proceed");
    EXPECT_TRUE(session.ExamAborted);
    EXPECT_EQ(session.questionCount(), 0);
    // On failure the launch count keeps its requested value and the bank count is cleared.
    EXPECT_EQ(session.launch.gQuizQuestionCount, 5);
    EXPECT_FALSE(session.bankQuestionCount);
}

TEST(ExamSession, ADatabaseErrorIsReportedAndAbortsTheExam)
{
    const struct {
        QString mode;
        const char* drop;
    } cases[] = {{QStringLiteral("PRACTICE"), "DROP TABLE Qe_Progress"},
                 {QStringLiteral("SIMULATED"), "DROP TABLE Qe_QuestionsHead"},
                 {QStringLiteral("TEST"), "DROP TABLE Qe_QuestionsHead"}};
    for (const auto& c : cases) {
        ExamBankFixture bank;
        // The table is dropped after the category rows were opened, so the failure comes during
        // the build itself.
        bank.category(1, {2, 2, 0, 0, 0}, true).questions(101, 4, 1);
        ExamSession session;
        session.startValues(examModeFromWord(c.mode));
        session.openExamConnection(bank.connectionString());
        session.openCategoryRows(examModeFromWord(c.mode));
        bank.conn().exec(QString::fromLatin1(c.drop));
        ScriptedRandomSource random;
        const QuestionSetResult result = session.buildQuestionSet(examModeFromWord(c.mode), kUser, 5, random);
        EXPECT_FALSE(result.ok) << c.mode.toStdString();
        // The database's own error text is passed through in this message.
        EXPECT_TRUE(result.message.contains(QStringLiteral("no such table"), Qt::CaseInsensitive))
            << result.message.toStdString();
        EXPECT_TRUE(session.ExamAborted);
        expectEmpty(session.msflex);
    }

    // A session that never opened a connection must also fail and abort rather than build.
    ExamSession closed;
    ScriptedRandomSource random;
    EXPECT_FALSE(closed.buildQuestionSet(ExamMode::Practice, kUser, 5, random).ok);
    EXPECT_TRUE(closed.ExamAborted);
}

// Another program holding the exam: every mode's draw says so in the
// program's words, never SQLite's, and the exam does not start.
TEST(ExamSession, AFileInUseIsReportedInTheProgramsWords)
{
    for (const QString& mode : {QStringLiteral("PRACTICE"), QStringLiteral("SIMULATED"), QStringLiteral("TEST")}) {
        SCOPED_TRACE(mode.toStdString());
        ExamBankFixture bank;
        bank.category(1, {2, 2, 0, 0, 0}, true).questions(101, 4, 1);
        ExamSession session;
        session.startValues(examModeFromWord(mode));
        session.openExamConnection(bank.connectionString());
        session.openCategoryRows(examModeFromWord(mode));
        // A short busy timeout, so the build gives up on the lock quickly instead of waiting.
        session.ExamConn.setBusyTimeout(50);
        db::Connection other = db::Connection::openFile(bank.path());
        // The second connection takes an exclusive transaction before the build and rolls it back
        // after.
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        ScriptedRandomSource random;
        const QuestionSetResult result = session.buildQuestionSet(examModeFromWord(mode), kUser, 5, random);
        other.exec(QStringLiteral("ROLLBACK"));
        EXPECT_FALSE(result.ok);
        // The message names the file and asks to close the other program; the SQLite error text
        // must not appear.
        EXPECT_EQ(result.message,
                  QStringLiteral("The questions of the exam could not be drawn.\r\nThe exam database ") + bank.path()
                      + QStringLiteral(" is in use by another program.\r\nClose the other program "
                                       "that uses it, then try again."));
        EXPECT_TRUE(session.ExamAborted);
        expectEmpty(session.msflex);
    }
}

TEST(ExamSession, ChapterQuestionCategory)
{
    ExamBankFixture bank;
    bank.category(1).chapter(11, 1).question(101, 1).question(102, 1, 1, 11);
    // A default QuestionRow with only its code and category set, unlike the rows question()
    // writes.
    ExamBankWriter::QuestionRow noChapter;
    noChapter.code = 103;
    noChapter.category = 1;
    bank.writer().addQuestion(noChapter);
    // 101 is directly under category 1, and 102 lies in chapter 11 of category 1, so both give 1;
    // the default-built 103 and the missing code 999 give 0.
    EXPECT_EQ(QuestionSetBuilder::GetChapterQuestionCategory(bank.conn(), 101), 1);
    EXPECT_EQ(QuestionSetBuilder::GetChapterQuestionCategory(bank.conn(), 102), 1);
    EXPECT_EQ(QuestionSetBuilder::GetChapterQuestionCategory(bank.conn(), 103), 0);
    EXPECT_EQ(QuestionSetBuilder::GetChapterQuestionCategory(bank.conn(), 999), 0);
}

} // namespace
