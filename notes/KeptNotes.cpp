#include "notes/KeptNotes.h"

#include "foundation/ConnectionString.h"
#include "foundation/DatabaseProblem.h"
#include "foundation/DebugLog.h"
#include "foundation/SharedState.h"
#include "foundation/SystemDatabase.h"
#include "foundation/UserNotesTable.h"
#include "notes/NoteStore.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <limits>

namespace keptnotes {

namespace {

const keptfile::Kind kKind{QByteArrayLiteral("notes"), kFormatVersion};
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kKeptWhat = QStringLiteral("Notes kept when the program ended could not be saved");

Decoded refused(const QString& why)
{
    return Decoded{std::nullopt, why};
}

QByteArray record(const KeptNote& note)
{
    if (note.change == KeptNote::Change::Add)
        return "note " + QByteArray::number(note.questCode) + ' ' + note.day.toString(kDayFormat).toLatin1() + ' '
            + keptfile::hexText(note.text);
    return "edit " + QByteArray::number(note.noteId) + ' ' + QByteArray::number(note.questCode) + ' '
        + keptfile::hexText(note.text);
}

std::optional<KeptNote> noteOfRecord(const QByteArray& line)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 4)
        return std::nullopt;
    const std::optional<QString> text = keptfile::textOfHex(parts[3]);
    const std::optional<int> questCode = keptfile::strictInt(parts[parts[0] == "note" ? 1 : 2]);
    if (!text || !questCode)
        return std::nullopt;
    KeptNote note;
    note.questCode = *questCode;
    note.text = *text;
    if (parts[0] == "note") {
        note.day = QDate::fromString(QString::fromLatin1(parts[2]), kDayFormat);
        // A note to add holds text, as Add Note saves none without.
        if (!note.day.isValid() || note.text.trimmed().isEmpty())
            return std::nullopt;
        return note;
    }
    if (parts[0] != "edit")
        return std::nullopt;
    const std::optional<qint64> noteId =
        keptfile::strictNumber(parts[1], std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    if (!noteId)
        return std::nullopt;
    note.change = KeptNote::Change::Edit;
    note.noteId = *noteId;
    return note;
}

QString describe(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

QByteArray encode(const KeptNotes& kept)
{
    QList<QByteArray> records;
    for (const KeptNote& note : kept.notes)
        records << record(note);
    return keptfile::encode(kKind, {kept.userCode, kept.examCode, kept.keptAt}, records);
}

Decoded decode(const QByteArray& bytes)
{
    KeptNotes kept;
    const keptfile::Decoded read = keptfile::decode(bytes, kKind, [&](const QByteArray& line) {
        const std::optional<KeptNote> note = noteOfRecord(line);
        if (note)
            kept.notes.push_back(*note);
        return note.has_value();
    });
    if (!read.heading)
        return refused(read.problem);
    kept.userCode = read.heading->userCode;
    kept.examCode = read.heading->examCode;
    kept.keptAt = read.heading->keptAt;
    return Decoded{std::move(kept), {}};
}

QString keep(const QStringList& folders, const KeptNotes& kept, QString* path)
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
        return refused(QStringLiteral("it holds the notes of another user or exam than its name says"));
    return decoded;
}

bool saveAtProgramEnd(const NoteAtProgramEnd& typed, const QStringList& folders)
{
    QString message;
    notestore::SaveFailure failure = notestore::SaveFailure::None;
    const bool saved = typed.note.change == KeptNote::Change::Add
        ? notestore::SaveNote(connectionString(typed.examPath, typed.password), typed.account, typed.note.questCode,
                              typed.note.text, typed.note.day, message, &failure, typed.examCode)
        : notestore::updateNoteText(typed.examPath, typed.password, typed.account, typed.note.noteId, typed.note.text,
                                    message, &failure);
    if (saved)
        return true;
    // Nobody is left to be told: the store has logged the failure.
    if (failure != notestore::SaveFailure::Database)
        return false;
    KeptNotes kept;
    kept.userCode = typed.account.userCode;
    kept.examCode = typed.examCode;
    kept.keptAt = QDateTime::currentDateTime();
    kept.notes = {typed.note};
    QString path;
    const QString problem = typed.examCode.trimmed().isEmpty()
        ? QStringLiteral("the exam of the database %1 is not known").arg(QDir::toNativeSeparators(typed.examPath))
        : keep(folders, kept, &path);
    if (problem.isEmpty()) {
        WriteLog(QStringLiteral("The note could not be saved and is kept in %1 : saveAtProgramEnd : KeptNotes : "
                                "Date/Time :")
                     .arg(QDir::toNativeSeparators(path))
                 + logDateTime());
        return true;
    }
    WriteLogAndStandardError(QStringLiteral("The note on question %1 could not be saved nor kept (%2); it is lost : "
                                            "saveAtProgramEnd : KeptNotes : Date/Time :")
                                 .arg(typed.note.questCode)
                                 .arg(problem)
                             + logDateTime());
    return false;
}

QString examCodeOfPath(const QString& path)
{
    const auto sameFile = [](const QString& a, const QString& b) {
        const QFileInfo first(a.trimmed());
        const QFileInfo second(b.trimmed());
        if (first.exists() && second.exists())
            return first.canonicalFilePath() == second.canonicalFilePath();
        return first.absoluteFilePath() == second.absoluteFilePath();
    };
    if (!gLogin.gExamDbPath.trimmed().isEmpty() && sameFile(path, gLogin.gExamDbPath))
        return gLogin.gExamCode;
    try {
        SystemDatabase system;
        for (const SystemDatabase::AttachedExam& exam : system.examsInAttachOrder())
            if (sameFile(path, exam.path))
                return exam.code;
    } catch (const std::exception& error) {
        WriteLog(describe(error) + QStringLiteral(" : examCodeOfPath : KeptNotes : Date/Time :") + logDateTime());
    }
    return {};
}

QString Replay::message() const
{
    QStringList lines;
    if (notesSaved > 0 || !filesWritten.isEmpty()) {
        QString line = QStringLiteral("%1 note(s) that could not be saved when the program ended were saved to this "
                                      "exam now.")
                           .arg(notesSaved);
        if (editsOfNotesGone > 0)
            line += QStringLiteral(" %1 of them changed a note that has been deleted since, and changed nothing.")
                        .arg(editsOfNotesGone);
        lines << line;
    }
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
    // Notes go only into the exam they were typed for.
    const QString otherExam = keptfile::otherExamProblem(exam, examCode);
    if (!otherExam.isEmpty()) {
        for (const QString& path : files)
            outcome.problems << kKeptWhat + QStringLiteral(" yet: ") + otherExam
                    + QStringLiteral(".\r\nThey stay kept in ") + QDir::toNativeSeparators(path)
                    + QStringLiteral(" and are saved at your next login to this exam.");
        return outcome;
    }
    for (const QString& path : files) {
        const Decoded decoded = readFile(path, userCode, examCode);
        if (!decoded.kept) {
            outcome.problems << keptfile::refusedFileText(kKeptWhat, path, decoded.problem);
            continue;
        }
        int gone = 0;
        QString notTheNote;
        try {
            UserWrite write(exam, account);
            UserNotesTable notes(exam);
            for (const KeptNote& note : decoded.kept->notes) {
                if (note.change == KeptNote::Change::Add) {
                    notes.addNote(userCode, note.questCode, note.text, note.day);
                    continue;
                }
                // The administrator edits any user's notes, a user only his.
                const std::optional<int> owner = userCode == 0 ? std::nullopt : std::optional<int>(userCode);
                if (notes.updateNoteTextOf(note.noteId, note.questCode, owner, note.text) > 0)
                    continue;
                // A note deleted since: nothing to change, as its Save would
                // do. One that is now another's is not written over.
                if (notes.hasNote(note.noteId)) {
                    notTheNote = QStringLiteral("the note %1 it changes is no longer the note on question %2")
                                     .arg(note.noteId)
                                     .arg(note.questCode)
                        + (owner ? QStringLiteral(" of yours") : QString());
                    break;
                }
                ++gone;
            }
            if (notTheNote.isEmpty())
                write.commit();
        } catch (const std::exception& error) {
            WriteLog(describe(error) + QStringLiteral(" : replay : KeptNotes : Date/Time :") + logDateTime());
            const QString what = kKeptWhat + QStringLiteral(" yet.");
            outcome.problems << (isAccountRemoved(error)
                                     ? accountRemovedText(what)
                                     : databaseProblemText(what, exam.path(), error, DatabaseUse::Writing))
                    + QStringLiteral("\r\nThey stay kept in ") + QDir::toNativeSeparators(path)
                    + QStringLiteral(" and are saved at your next login to this exam.");
            continue;
        }
        if (!notTheNote.isEmpty()) {
            outcome.problems << keptfile::refusedFileText(kKeptWhat, path, notTheNote);
            continue;
        }
        outcome.notesSaved += int(decoded.kept->notes.size());
        outcome.editsOfNotesGone += gone;
        outcome.filesWritten << path;
        // Saved: the file goes, or its notes would be added again.
        if (!QFile::remove(path))
            outcome.problems << QStringLiteral("The kept notes are saved, but the file ")
                    + QDir::toNativeSeparators(path)
                    + QStringLiteral(" could not be removed. Remove it, or they are saved again at your next login to "
                                     "this exam.");
    }
    return outcome;
}

QString saveKeptAtLogin()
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
            const Replay saved = replay(exam, folder, account, gLogin.gExamCode);
            outcome.notesSaved += saved.notesSaved;
            outcome.editsOfNotesGone += saved.editsOfNotesGone;
            outcome.filesWritten += saved.filesWritten;
            outcome.problems += saved.problems;
        },
        [&](const std::exception& error) {
            WriteLog(describe(error) + QStringLiteral(" : saveKeptAtLogin : KeptNotes : Date/Time :") + logDateTime());
            outcome.problems << databaseProblemText(kKeptWhat + QStringLiteral(" yet."),
                                                    db::Connection::pathFromConnectionString(gLogin.gExamConnStr),
                                                    error, DatabaseUse::Writing)
                    + QStringLiteral("\r\nThey stay kept and are saved at your next login to this exam.");
        });
    return outcome.message();
}

} // namespace keptnotes
