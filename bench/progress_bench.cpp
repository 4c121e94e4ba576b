// End Exam's progress write: 500 answers over a 20,000-question bank with
// learning objectives, closing the pass, in one transaction, beside the same
// statements stepped through the C API.
#include "bench/BenchRegistry.h"

#include "exam/ExamProgress.h"
#include "exam/QuestionList.h"
#include "foundation/ExamBankWriter.h"
#include "foundation/ExamLayoutCheck.h"
#include "foundation/ProgressStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/SystemAccounts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kUser = 7;

// The system database whose account every write checks.
UserAccount benchAccount()
{
    static const SystemAccounts system{kUser};
    return system.account(kUser);
}
constexpr int kQuestions = 20000;
constexpr int kRuns = 10;

// Before the exam the user has 17,680 questions right and 250 wrong in the
// pass in progress and one completed pass (threshold 90 %). The exam asks
// 100 of the right ones (half answered wrongly: they stay right), the 250
// wrong ones (200 now right) and 150 new ones (120 right): 18,000 of 20,000
// right closes the pass.
constexpr int kPriorRight = 17680;
constexpr int kPriorWrong = 250;
constexpr int kNew = 150;

struct Answer {
    int code;
    bool right;
};

const std::vector<Answer>& answers()
{
    static const std::vector<Answer> list = [] {
        std::vector<Answer> a;
        for (int i = 0; i < 100; ++i)
            a.push_back({1 + i * 170, i % 2 == 0});
        for (int i = 0; i < kPriorWrong; ++i)
            a.push_back({kPriorRight + 1 + i, i % 5 != 0});
        for (int i = 0; i < kNew; ++i)
            a.push_back({kPriorRight + kPriorWrong + 1 + i, i % 5 != 0});
        std::mt19937 engine(5);
        std::shuffle(a.begin(), a.end(), engine);
        return a;
    }();
    return list;
}

QuestionList examList()
{
    QuestionList msflex;
    for (const Answer& a : answers()) {
        msflex.addQuestion(a.code, 1);
        const int row = msflex.questionCount();
        msflex.setText(row, colCorrect, a.right ? QStringLiteral("1") : QStringLiteral("0"));
        msflex.setText(row, colNoAnswer, QStringLiteral("0"));
    }
    return msflex;
}

// The bank: 20,000 questions; objective rows in groups of four questions and
// a second row for every fourth question in groups of about five (25,000
// rows, one in five achieved); the user's rows as above, a completed pass of
// 10,000 rows and 10,000 rows of another user.
ExamBankFixture& bank()
{
    static std::unique_ptr<ExamBankFixture> fixture = [] {
        auto f = std::make_unique<ExamBankFixture>();
        ExamBankFixture::Shape shape;
        shape.questions = kQuestions;
        shape.categories = 100;
        shape.progressRows = 0;
        f->generate(shape);
        db::Transaction transaction(f->conn());
        using Verdict = ExamBankFixture::Verdict;
        for (int code = 1; code <= kPriorRight; ++code)
            f->progress(kUser, code, Verdict::Right);
        for (int code = kPriorRight + 1; code <= kPriorRight + kPriorWrong; ++code)
            f->progress(kUser, code, Verdict::Wrong);
        for (int code = 1; code <= 10000; ++code) {
            f->progress(kUser, code * 2, Verdict::Right, 1);
            f->progress(kUser + 1, code * 2 - 1, code % 3 ? Verdict::Right : Verdict::Wrong);
        }
        for (int code = 1; code <= kQuestions; ++code) {
            const int group = (code - 1) / 4;
            f->writer().addLearningObjective(
                {code, group / 100, group % 100, QStringLiteral("a"), QStringLiteral("1"), code % 5 == 0 ? 1 : 0});
            if (code % 4 == 0)
                f->writer().addLearningObjective({code, 90 + (code / 4) % 1000 / 100, (code / 4) % 100,
                                                  QStringLiteral("b"), QStringLiteral("2"), 0});
        }
        transaction.commit();
        f->conn().execScript(QStringLiteral("ANALYZE"));
        return f;
    }();
    return *fixture;
}

void check(int rc, sqlite3* handle, int expected = SQLITE_OK)
{
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(handle));
}

struct Raw {
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    Raw(sqlite3* handle, const QString& sql) : db(handle)
    {
        const QByteArray utf8 = sql.toUtf8();
        check(sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr), db);
    }
    ~Raw() { sqlite3_finalize(stmt); }
    Raw& bind(int i, sqlite3_int64 v)
    {
        sqlite3_bind_int64(stmt, i, v);
        return *this;
    }
    Raw& bindColumn(int i, sqlite3_stmt* from, int column)
    {
        sqlite3_bind_value(stmt, i, sqlite3_column_value(from, column));
        return *this;
    }
    // Steps to the end; the first column of the first row, or -1.
    sqlite3_int64 run()
    {
        sqlite3_int64 first = -1;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            if (first == -1)
                first = sqlite3_column_int64(stmt, 0);
        check(rc, db, SQLITE_DONE);
        sqlite3_reset(stmt);
        return first;
    }
};

// The same statements in the same order, with the decisions in plain C.
void bareWrite(sqlite3* db, int threshold)
{
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    Raw find(db, ProgressStore::currentPassRowSql());
    Raw setVerdict(db, ProgressStore::setVerdictSql());
    Raw add(db, ProgressStore::addCurrentPassRowSql());
    Raw emptyKeys(db, ProgressStore::openObjectiveRowsWithEmptyKeySql());
    Raw mark(db, ProgressStore::markCompleteObjectivesSql());
    Raw total(db, ProgressStore::totalQuestionCountSql());
    Raw right(db, ProgressStore::correctCountThisPassSql());
    Raw last(db, ProgressStore::lastPassNumberSql());
    Raw close(db, ProgressStore::closeCurrentPassSql());
    Raw reopen(db, ProgressStore::reopenAllObjectivesSql());
    for (const Answer& a : answers()) {
        find.bind(1, kUser).bind(2, a.code);
        sqlite3_int64 rowId = -1;
        int correct = 0, wrong = 0, noAnswer = 0;
        if (sqlite3_step(find.stmt) == SQLITE_ROW) {
            rowId = sqlite3_column_int64(find.stmt, 0);
            correct = sqlite3_column_int(find.stmt, 1);
            wrong = sqlite3_column_int(find.stmt, 2);
            noAnswer = sqlite3_column_int(find.stmt, 3);
        }
        sqlite3_reset(find.stmt);
        if (a.right) {
            emptyKeys.bind(1, a.code).run();
            mark.bind(1, a.code).bind(2, kUser).run();
        }
        if (rowId < 0)
            add.bind(1, kUser).bind(2, a.code).bind(3, a.right).bind(4, !a.right).run();
        else if ((a.right || correct != 1) && !(correct == a.right && wrong == !a.right && noAnswer == 0))
            setVerdict.bind(1, a.right).bind(2, !a.right).bind(3, rowId).run();
    }
    const sqlite3_int64 t = total.run();
    const sqlite3_int64 r = right.bind(1, kUser).run();
    const sqlite3_int64 l = last.bind(1, kUser).run();
    if (r * 100 >= t * threshold) {
        close.bind(1, l + 1).bind(2, kUser).run();
        reopen.run();
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// Best of the runs, each on a fresh copy of the bank; only the write is
// timed. With `passOpen` the user has completed a second pass before, so the
// threshold is 95 % and the exam leaves the pass open.
template <typename Write> double timeOnCopies(const QString& copy, bool passOpen, Write&& write)
{
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        QFile::remove(copy);
        if (!QFile::copy(bank().path(), copy))
            throw std::runtime_error("cannot copy the bank");
        db::Connection exam = db::Connection::openFile(copy);
        if (passOpen)
            ExamBankWriter(exam).addProgress({kUser, 1, 1, 0, 0, 2});
        // As the exam's start left its connection: the layout checked.
        checkedLayoutProblem(exam, StoredNumbers::Skipped);
        best = std::min(best, bench::bestOf(1, [&] { write(exam); }));
    }
    return best;
}

void reportWrite(bool passOpen, const char* what)
{
    bank();
    const QTemporaryDir dir;
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("copy.qzr"));
    const QuestionList msflex = examList();

    const double floor =
        timeOnCopies(copy, passOpen, [&](db::Connection& exam) { bareWrite(exam.handle(), passOpen ? 95 : 90); });
    ProgressWriteResult result;
    const double ours = timeOnCopies(copy, passOpen, [&](db::Connection& exam) {
        result = UpdateProgress(exam, msflex, msflex.questionCount(), benchAccount());
    });
    if (!result.saved || result.passClosed == passOpen)
        std::printf("unexpected end: saved %d, pass closed %d %s\n", int(result.saved), int(result.passClosed),
                    qPrintable(result.error));
    std::printf("%d rows written, %d %% right, pass %s\n", result.rowsWritten, result.percent,
                result.passClosed ? "closed" : "left open");
    bench::report(what, ours, floor, 2.0);
}

} // namespace

// Closing the pass renumbers the user's 18,000 rows of it, every one an
// index entry moved: most of the time, in both lines.
ZIDUVER_BENCH("progress: End Exam's write, 500 answers of 20,000, closing the pass")
{
    reportWrite(false, "UpdateProgress + roll-over (vs the same statements)");
}

ZIDUVER_BENCH("progress: End Exam's write, 500 answers of 20,000, pass left open")
{
    reportWrite(true, "UpdateProgress, no roll-over (vs the same statements)");
}
