#include "exam/KeptAnswers.h"

#include "exam/ExamProgress.h"
#include "exam/QuestionList.h"
#include "foundation/DatabaseProblem.h"
#include "foundation/DebugLog.h"
#include "foundation/SharedState.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <exception>

namespace keptanswers {

namespace {

const keptfile::Kind kKind{QByteArrayLiteral("answers"), kFormatVersion};

Decoded refused(const QString& why)
{
    return Decoded{std::nullopt, why};
}

} // namespace

std::vector<KeptAnswer> fromQuestionList(const QuestionList& list, int reached)
{
    std::vector<KeptAnswer> answers;
    const int last = std::min(reached, list.questionCount());
    for (int i = 1; i <= last; ++i)
        if (list.text(i, colNoAnswer).trimmed() == QLatin1String("0"))
            answers.push_back({list.questionCode(i), list.number(i, colCorrect) == 1});
    return answers;
}

QByteArray encode(const KeptAnswers& kept)
{
    QList<QByteArray> records;
    for (const KeptAnswer& answer : kept.answers)
        records << "answer " + QByteArray::number(answer.questCode) + (answer.right ? " 1" : " 0");
    return keptfile::encode(kKind, {kept.userCode, kept.examCode, kept.keptAt}, records);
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
    kept.userCode = read.heading->userCode;
    kept.examCode = read.heading->examCode;
    kept.keptAt = read.heading->keptAt;
    return Decoded{std::move(kept), {}};
}

QString keep(const QString& folder, const KeptAnswers& kept, QString* path)
{
    return keep(QStringList{folder}, kept, path);
}

QString keep(const QStringList& folders, const KeptAnswers& kept, QString* path)
{
    return keptfile::keep(folders, kKind, {kept.userCode, kept.examCode, kept.keptAt}, encode(kept), path);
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
    if (decoded.kept && (decoded.kept->userCode != userCode || decoded.kept->examCode != examCode))
        return refused(QStringLiteral("it holds the answers of another user or exam than its name says"));
    return decoded;
}

QString Replay::message() const
{
    QStringList lines;
    if (answersWritten > 0 || !filesWritten.isEmpty())
        lines << QStringLiteral("%1 answer(s) of an earlier exam that could not be saved when the program ended were "
                                "written to this exam's progress now.")
                     .arg(answersWritten);
    lines += problems;
    return lines.join(QStringLiteral("\r\n\r\n"));
}

Replay replay(db::Connection& exam, const QString& folder, const UserAccount& account, const QString& examCode)
{
    const int userCode = account.userCode;
    Replay outcome;
    const QStringList files = keptFiles(folder, userCode, examCode);
    if (files.isEmpty())
        return outcome;
    // Answers go only into the exam they were given in.
    const QString otherExam = keptfile::otherExamProblem(exam, examCode);
    if (!otherExam.isEmpty()) {
        for (const QString& path : files)
            outcome.problems << QStringLiteral("Answers kept when the program ended could not be written yet: ")
                    + otherExam + QStringLiteral(".\r\nThey stay kept in ") + QDir::toNativeSeparators(path)
                    + QStringLiteral(" and are written at your next login to this exam.");
        return outcome;
    }
    for (const QString& path : files) {
        const Decoded decoded = readFile(path, userCode, examCode);
        if (!decoded.kept) {
            outcome.problems << keptfile::refusedFileText(
                QStringLiteral("Answers kept when the program ended could not be written"), path, decoded.problem);
            continue;
        }
        QuestionList list;
        for (const KeptAnswer& answer : decoded.kept->answers) {
            list.addQuestion(answer.questCode, 1);
            list.setText(list.questionCount(), colCorrect, answer.right ? QStringLiteral("1") : QStringLiteral("0"));
            list.setText(list.questionCount(), colNoAnswer, QStringLiteral("0"));
        }
        const ProgressWriteResult result = UpdateProgress(exam, list, list.questionCount(), account);
        if (!result.saved) {
            QString why = QStringLiteral("Answers kept when the program ended could not be written yet.\r\nThe exam "
                                         "database ")
                + exam.path() + QStringLiteral(" could not be written.");
            if (result.failure) {
                try {
                    std::rethrow_exception(result.failure);
                } catch (const std::exception& error) {
                    why = databaseProblemText(QStringLiteral("Answers kept when the program ended could not be "
                                                             "written yet."),
                                              exam.path(), error, DatabaseUse::Writing);
                } catch (...) {
                }
            }
            outcome.problems << why + QStringLiteral("\r\nThey stay kept in ") + QDir::toNativeSeparators(path)
                    + QStringLiteral(" and are written at your next login to this exam.");
            continue;
        }
        outcome.answersWritten += int(decoded.kept->answers.size());
        outcome.filesWritten << path;
        // Written: the file goes, or it would be written again.
        if (!QFile::remove(path))
            outcome.problems << QStringLiteral("The kept answers are written, but the file ")
                    + QDir::toNativeSeparators(path)
                    + QStringLiteral(" could not be removed. Remove it, or they are written again at your next login "
                                     "to this exam.");
    }
    return outcome;
}

QString writeKeptAtLogin()
{
    bool ok = false;
    const int userCode = gLogin.gUserCode.trimmed().toInt(&ok);
    if (!ok)
        return {};
    const UserAccount account{userCode, gStartup.gSysConnStr};
    Replay outcome;
    keptfile::replayAtLogin(
        keptfile::keepFolders(gStartup.gSysDbPath), kKind, userCode, gLogin.gExamCode, gLogin.gExamConnStr,
        [&](db::Connection& exam, const QString& folder) {
            const Replay written = replay(exam, folder, account, gLogin.gExamCode);
            outcome.answersWritten += written.answersWritten;
            outcome.filesWritten += written.filesWritten;
            outcome.problems += written.problems;
        },
        [&](const std::exception& error) {
            WriteLog(QString::fromUtf8(error.what()) + QStringLiteral(" : writeKeptAtLogin : Date/Time :")
                     + logDateTime());
            outcome.problems << databaseProblemText(QStringLiteral("Answers kept when the program ended could not "
                                                                   "be written yet."),
                                                    db::Connection::pathFromConnectionString(gLogin.gExamConnStr),
                                                    error, DatabaseUse::Writing)
                    + QStringLiteral("\r\nThey stay kept and are written at your next login to this exam.");
        });
    return outcome.message();
}

} // namespace keptanswers
