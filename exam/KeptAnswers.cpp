/*
 * Keeps the answers of an exam that could not be saved at its end, and writes them into the exam's
 * progress later. Each answered question becomes an "answer <code> <0|1>" line in a keptfile of
 * kind "answers", and decode turns the lines back into KeptAnswers. Replay walks the kept files,
 * and writeFile puts each file's answers through UpdateProgress. It records the file's id in the
 * same write, so one file is written once. writeKeptAtLogin runs this with the login's user and
 * exam and returns the message for the user.
 */
#include "exam/KeptAnswers.h"

#include "exam/ExamProgress.h"
#include "exam/QuestionList.h"
#include "foundation/DatabaseProblem.h"
#include "foundation/DebugLog.h"
#include "foundation/KeptAppliedTable.h"
#include "foundation/SharedState.h"
#include "platform/db/Connection.h"

#include <QDir>

#include <algorithm>
#include <exception>

namespace keptanswers {

namespace {

const keptfile::Kind kKind{QByteArrayLiteral("answers")};
// Kept at the end of an exam: by End Exam as the program ended, or when the
// user did not try again.
const keptfile::ReplayWords kWords{QStringLiteral("Answers kept at the end of an exam could not be written"),
                                   QStringLiteral("written")};

Decoded refused(const QString& why)
{
    return Decoded{std::nullopt, why};
}

QList<QByteArray> records(const KeptAnswers& kept)
{
    QList<QByteArray> lines;
    for (const KeptAnswer& answer : kept.answers)
        lines << "answer " + QByteArray::number(answer.questCode) + (answer.right ? " 1" : " 0");
    return lines;
}

keptfile::Application left(const QString& problem)
{
    return {keptfile::Applied::Left, problem};
}

} // namespace

std::vector<KeptAnswer> fromQuestionList(const QuestionList& list, int reached)
{
    std::vector<KeptAnswer> answers;
    // Rows are numbered from 1. Example: reached 5 on a three-question list reads rows 1 to 3, and
    // reached 0 reads none.
    const int last = std::min(reached, list.questionCount());
    for (int i = 1; i <= last; ++i)
        if (list.text(i, colNoAnswer).trimmed() == QLatin1String("0"))
            answers.push_back({list.questionCode(i), list.number(i, colCorrect) == 1});
    return answers;
}

QByteArray encode(const KeptAnswers& kept)
{
    return keptfile::encode(kKind, kept, records(kept));
}

Decoded decode(const QByteArray& bytes)
{
    KeptAnswers kept;
    const keptfile::Decoded read = keptfile::decode(bytes, kKind, [&](const QByteArray& line) {
        const QList<QByteArray> parts = line.split(' ');
        const std::optional<int> code =
            parts.size() == 3 && parts[0] == "answer" ? keptfile::strictInt(parts[1]) : std::nullopt;
        if (!code || (parts[2] != "0" && parts[2] != "1"))
            return false;
        kept.answers.push_back({*code, parts[2] == "1"});
        return true;
    });
    if (!read.heading)
        return refused(read.problem);
    // KeptAnswers extends the heading, so the file's heading fills its base part while the decoded
    // answers stay.
    static_cast<keptfile::Heading&>(kept) = *read.heading;
    return Decoded{std::move(kept), {}};
}

QString keep(const QString& folder, const KeptAnswers& kept, QString* path)
{
    return keep(QStringList{folder}, kept, path);
}

QString keep(const QStringList& folders, const KeptAnswers& kept, QString* path)
{
    return keptfile::keep(folders, kKind, kept, records(kept), path);
}

QStringList keptFiles(const QString& folder, int userCode, const QString& examCode)
{
    return keptfile::keptFiles(folder, kKind, userCode, examCode);
}

Decoded readFile(const QString& path, int userCode, const QString& examCode)
{
    QString problem;
    const QByteArray bytes = keptfile::readFile(path, problem);
    if (!problem.isEmpty())
        return refused(problem);
    Decoded decoded = decode(bytes);
    // The heading must name the user and exam asked for, even when the file's name already matched
    // them.
    if (decoded.kept && (decoded.kept->userCode != userCode || decoded.kept->examCode != examCode))
        return refused(QStringLiteral("it holds the answers of another user or exam than its name says"));
    return decoded;
}

QString Replay::message() const
{
    QStringList lines;
    // A written file adds the line even with no answers, reading "0 answer(s)". Problems follow,
    // each separated by a blank line, and nothing at all gives "".
    if (answersWritten > 0 || !filesWritten.isEmpty())
        lines << QStringLiteral("%1 answer(s) that could not be saved at the end of an earlier exam were written to "
                                "this exam's progress now.")
                     .arg(answersWritten);
    lines += problems;
    return lines.join(QStringLiteral("\r\n\r\n"));
}

keptfile::Application writeFile(db::Connection& exam, const keptfile::ReplayFile& file, const UserAccount& account,
                                int* written)
{
    const Decoded decoded = decode(file.bytes);
    if (!decoded.kept)
        return {keptfile::Applied::Refused, keptfile::refusedFileText(kWords.what, file.keptPath, decoded.problem)};
    const QString notYet = kWords.what + QStringLiteral(" yet.");
    try {
        // The answers and the file's id go in together, or neither does.
        UserWrite write(exam, account);
        KeptAppliedTable applied(exam);
        // A file without an id skips both this check and the record below.
        if (!file.heading.id.isEmpty() && applied.has(file.heading.id))
            return {keptfile::Applied::AlreadyWritten, {}};
        QuestionList list;
        for (const KeptAnswer& answer : decoded.kept->answers) {
            // Each answer becomes an answered question with its correct flag, so UpdateProgress
            // sees the same columns fromQuestionList read.
            list.addQuestion(answer.questCode, 1);
            list.setText(list.questionCount(), colCorrect, answer.right ? QStringLiteral("1") : QStringLiteral("0"));
            list.setText(list.questionCount(), colNoAnswer, QStringLiteral("0"));
        }
        const ProgressWriteResult result = UpdateProgress(exam, list, list.questionCount(), account);
        if (!result.saved && result.failure)
            std::rethrow_exception(result.failure);
        if (!result.saved)
            return left(notYet + QStringLiteral("\r\nThe exam database ") + exam.path()
                        + QStringLiteral(" could not be written.") + keptfile::stayKeptText(kWords, file.keptPath));
        if (!file.heading.id.isEmpty())
            applied.record(file.heading.id, account.userCode);
        write.commit();
        // The count is set only after commit, so a refused or failed file adds nothing to
        // answersWritten.
        if (written)
            *written = int(decoded.kept->answers.size());
        return {keptfile::Applied::Written, {}};
    } catch (const std::exception& error) {
        WriteLog(QString::fromUtf8(error.what()) + QStringLiteral(" : writeFile : KeptAnswers : Date/Time :")
                 + logDateTime());
        return left((isAccountRemoved(error) ? accountRemovedText(notYet)
                                             : databaseProblemText(notYet, exam.path(), error, DatabaseUse::Writing))
                    + keptfile::stayKeptText(kWords, file.keptPath));
    }
}

Replay replay(db::Connection& exam, const QStringList& folders, const UserAccount& account, const QString& examCode)
{
    Replay outcome;
    const keptfile::ReplayReport report = keptfile::replayFiles(
        exam, folders, kKind, account.userCode, examCode, kWords,
        keptfile::headingReader(decode),
        [&](const keptfile::ReplayFile& file) {
            int written = 0;
            const keptfile::Application application = writeFile(exam, file, account, &written);
            // The counts are summed across files through the callback, since the report carries
            // only files and problems.
            outcome.answersWritten += written;
            return application;
        });
    outcome.filesWritten = report.written;
    outcome.problems = report.problems;
    return outcome;
}

Replay replay(db::Connection& exam, const QString& folder, const UserAccount& account, const QString& examCode)
{
    return replay(exam, QStringList{folder}, account, examCode);
}

QString writeKeptAtLogin()
{
    bool ok = false;
    const int userCode = gLogin.gUserCode.trimmed().toInt(&ok);
    // A user code that is not a number gives no message and replays nothing.
    if (!ok)
        return {};
    const UserAccount account{userCode, gStartup.gSysConnStr};
    const QStringList folders = keptfile::keepFolders(gStartup.gSysDbPath);
    Replay outcome;
    keptfile::replayAtLogin(
        folders, kKind, userCode, gLogin.gExamConnStr, gLogin.gExamCode,
        [&](db::Connection& exam) { outcome = replay(exam, folders, account, gLogin.gExamCode); },
        [&](const std::exception& error) {
            WriteLog(QString::fromUtf8(error.what()) + QStringLiteral(" : writeKeptAtLogin : Date/Time :")
                     + logDateTime());
            outcome.problems << databaseProblemText(kWords.what + QStringLiteral(" yet."),
                                                    db::Connection::pathFromConnectionString(gLogin.gExamConnStr),
                                                    error, DatabaseUse::Writing)
                    + QStringLiteral("\r\nThey stay kept and are written at your next login to this exam.");
        });
    return outcome.message();
}

} // namespace keptanswers
