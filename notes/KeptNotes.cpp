/*
 * Keeps notes that could not be written to an exam database in keep files, and writes them into
 * that exam at the user's next login. saveEdit and saveAtProgramEnd first try the note store
 * through save. On the failures each of them accepts, keepTyped writes a file holding one note,
 * with its records built by record. At login, saveKeptAtLogin reads the shared gLogin and gStartup
 * state, and keptfile::replayAtLogin opens the exam and calls replay. replay runs
 * keptfile::replayFiles, with decode as the heading reader and saveFile called for each file.
 * saveFile writes a file's notes together with the file's id in one UserWrite, so each file with
 * an id is written once.
 */
#include "notes/KeptNotes.h"

#include "foundation/ConnectionString.h"
#include "foundation/DatabaseProblem.h"
#include "foundation/DebugLog.h"
#include "foundation/KeptAppliedTable.h"
#include "foundation/SharedState.h"
#include "foundation/SystemDatabase.h"
#include "foundation/UserNotesTable.h"
#include "notes/NoteStore.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <limits>

namespace keptnotes {

namespace {

// The kind tag is passed to every keptfile call, so only files of this kind are written, listed
// and replayed here.
const keptfile::Kind kKind{QByteArrayLiteral("notes")};
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
// Kept as the program ended, or when the note editor's Save found no note.
const keptfile::ReplayWords kWords{QStringLiteral("Notes kept earlier could not be saved"), QStringLiteral("saved")};

Decoded refused(const QString& why)
{
    return Decoded{std::nullopt, why};
}

QByteArray record(const KeptNote& note)
{
    // Both records have four space-separated fields, and the text is hex-encoded so its spaces
    // cannot split it. An add gives "note 12 <day> <hex>" and an edit of note 7 gives "edit 7 12
    // <hex>".
    if (note.change == KeptNote::Change::Add)
        return "note " + QByteArray::number(note.questCode) + ' ' + note.day.toString(kDayFormat).toLatin1() + ' '
            + keptfile::hexText(note.text);
    return "edit " + QByteArray::number(note.noteId) + ' ' + QByteArray::number(note.questCode) + ' '
        + keptfile::hexText(note.text);
}

std::optional<KeptNote> noteOfRecord(const QByteArray& line)
{
    // Hex text holds no spaces, so a valid line splits into exactly four fields.
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 4)
        return std::nullopt;
    const std::optional<QString> text = keptfile::textOfHex(parts[3]);
    // The question code is field 1 for "note" and field 2 for "edit". Any other first word picks
    // field 2 here and is refused further down.
    const std::optional<int> questCode = keptfile::strictInt(parts[parts[0] == "note" ? 1 : 2]);
    if (!text || !questCode)
        return std::nullopt;
    KeptNote note;
    note.questCode = *questCode;
    note.text = *text;
    if (parts[0] == "note") {
        // The day is read back with the same format that record writes; a day that does not parse
        // is refused.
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

QList<QByteArray> records(const KeptNotes& kept)
{
    QList<QByteArray> lines;
    for (const KeptNote& note : kept.notes)
        lines << record(note);
    return lines;
}

// Keeps one typed note for the next login to its exam: "" when kept, else
// why; path receives the file.
QString keepTyped(const TypedNote& typed, const QStringList& folders, QString& path)
{
    // Keep files are found by user and exam code, so a note with no exam code could never be
    // replayed, and the reason is returned instead.
    if (typed.examCode.trimmed().isEmpty())
        return QStringLiteral("the exam of the database %1 is not known").arg(QDir::toNativeSeparators(typed.examPath));
    KeptNotes kept;
    kept.userCode = typed.account.userCode;
    kept.examCode = typed.examCode;
    kept.keptAt = QDateTime::currentDateTimeUtc();
    kept.notes = {typed.note};
    return keep(folders, kept, &path);
}

bool save(const TypedNote& typed, QString& message, notestore::SaveFailure& failure)
{
    // An add goes through SaveNote with its day, and an edit through updateNoteText with its
    // owner; both fill message and failure.
    if (typed.note.change == KeptNote::Change::Add)
        return notestore::SaveNote(connectionString(typed.examPath, typed.password), typed.account,
                                   typed.note.questCode, typed.note.text, typed.note.day, message, &failure,
                                   typed.examCode);
    notestore::NoteEdit edit;
    edit.examPath = typed.examPath;
    edit.password = typed.password;
    edit.examCode = typed.examCode;
    edit.noteId = typed.note.noteId;
    edit.questCode = typed.note.questCode;
    edit.owner = typed.owner;
    edit.text = typed.note.text;
    return notestore::updateNoteText(edit, typed.account, message, &failure);
}

} // namespace

QByteArray encode(const KeptNotes& kept)
{
    return keptfile::encode(kKind, kept, records(kept));
}

Decoded decode(const QByteArray& bytes)
{
    KeptNotes kept;
    // Each record line is parsed and added. Whether the line was a valid record is what
    // keptfile::decode gets back from this callback.
    const keptfile::Decoded read = keptfile::decode(bytes, kKind, [&](const QByteArray& line) {
        const std::optional<KeptNote> note = noteOfRecord(line);
        if (note)
            kept.notes.push_back(*note);
        return note.has_value();
    });
    if (!read.heading)
        return refused(read.problem);
    // Copies the decoded heading into the keptfile::Heading base of kept, leaving the notes
    // already gathered.
    static_cast<keptfile::Heading&>(kept) = *read.heading;
    return Decoded{std::move(kept), {}};
}

QString keep(const QStringList& folders, const KeptNotes& kept, QString* path)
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
    // A file whose contents are for another user or exam is refused even though it decoded, so a
    // renamed file cannot be saved to the wrong place.
    if (decoded.kept && (decoded.kept->userCode != userCode || decoded.kept->examCode != examCode))
        return refused(QStringLiteral("it holds the notes of another user or exam than its name says"));
    return decoded;
}

EditSave saveEdit(const TypedNote& typed, const QStringList& folders)
{
    EditSave outcome;
    notestore::SaveFailure failure = notestore::SaveFailure::None;
    if (save(typed, outcome.message, failure)) {
        outcome.stored = true;
        return outcome;
    }
    // Only a note that was not found is kept. An empty note, a database failure or a removed
    // account returns stored false with the store's message.
    if (failure != notestore::SaveFailure::NoteNotFound)
        return outcome;
    const QString problem = keepTyped(typed, folders, outcome.keptPath);
    if (!problem.isEmpty()) {
        // Keeping failed as well, so the path is cleared and the caller cannot point the user at a
        // file that was never written.
        outcome.message = keptfile::notKeptText(outcome.message, problem);
        outcome.keptPath.clear();
        return outcome;
    }
    outcome.stored = true;
    // Counts as stored although the note is only kept; the store's not-found message gets the kept
    // path added to it.
    outcome.message += QStringLiteral("\r\nWhat you typed is kept in ") + QDir::toNativeSeparators(outcome.keptPath)
        + QStringLiteral(", and saved at your next login to this exam if the note is there again.");
    WriteLog(QStringLiteral("The edited note found no note and is kept in %1 : saveEdit : KeptNotes : Date/Time :")
                 .arg(QDir::toNativeSeparators(outcome.keptPath))
             + logDateTime());
    return outcome;
}

bool saveAtProgramEnd(const TypedNote& typed, const QStringList& folders)
{
    QString message;
    notestore::SaveFailure failure = notestore::SaveFailure::None;
    if (save(typed, message, failure))
        return true;
    // Nobody is left to be told: the store has logged the failure.
    if (failure != notestore::SaveFailure::Database && failure != notestore::SaveFailure::NoteNotFound)
        return false;
    // Unlike saveEdit, this also keeps a note the database refused, because no user is left to
    // retry it.
    QString path;
    const QString problem = keepTyped(typed, folders, path);
    if (problem.isEmpty()) {
        WriteLog(QStringLiteral("The note could not be saved and is kept in %1 : saveAtProgramEnd : KeptNotes : "
                                "Date/Time :")
                     .arg(QDir::toNativeSeparators(path))
                 + logDateTime());
        return true;
    }
    // The note was neither saved nor kept, so this goes to standard error as well as to the log.
    WriteLogAndStandardError(QStringLiteral("The note on question %1 could not be saved nor kept (%2); it is lost : "
                                            "saveAtProgramEnd : KeptNotes : Date/Time :")
                                 .arg(typed.note.questCode)
                                 .arg(problem)
                             + logDateTime());
    return false;
}

QString examCodeOfPath(const QString& path)
{
    // Paths are trimmed first. When both files exist, their canonical paths are compared, which
    // resolves links and dot segments; otherwise only their absolute paths are compared.
    const auto sameFile = [](const QString& a, const QString& b) {
        const QFileInfo first(a.trimmed());
        const QFileInfo second(b.trimmed());
        if (first.exists() && second.exists())
            return first.canonicalFilePath() == second.canonicalFilePath();
        return first.absoluteFilePath() == second.absoluteFilePath();
    };
    // The logged-in exam is checked first, without opening the system database.
    if (!gLogin.gExamDbPath.trimmed().isEmpty() && sameFile(path, gLogin.gExamDbPath))
        return gLogin.gExamCode;
    // A failure while reading the system database is logged, and the code then stays empty.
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
    // A line is written when any note was saved or any file was written. The edits of deleted
    // notes are counted inside notesSaved, which is why they are reported as "of them".
    if (notesSaved > 0 || !filesWritten.isEmpty()) {
        QString line = QStringLiteral("%1 note(s) that could not be saved when they were typed were saved to this "
                                      "exam now.")
                           .arg(notesSaved);
        if (editsOfNotesGone > 0)
            line += QStringLiteral(" %1 of them changed a note that has been deleted since, and changed nothing.")
                        .arg(editsOfNotesGone);
        lines << line;
    }
    lines += problems;
    // A blank line goes between the summary and each problem.
    return lines.join(QStringLiteral("\r\n\r\n"));
}

keptfile::Application saveFile(db::Connection& exam, const keptfile::ReplayFile& file, const UserAccount& account,
                               int* gone, int* saved)
{
    const Decoded decoded = decode(file.bytes);
    if (!decoded.kept)
        return {keptfile::Applied::Refused, keptfile::refusedFileText(kWords.what, file.keptPath, decoded.problem)};
    const int userCode = account.userCode;
    int edited = 0;
    try {
        // The notes and the file's id go in together, or neither does.
        UserWrite write(exam, account);
        KeptAppliedTable applied(exam);
        // A file whose id is already recorded was written before and is skipped. A file with an
        // empty id cannot be checked, and is never recorded either.
        if (!file.heading.id.isEmpty() && applied.has(file.heading.id))
            return {keptfile::Applied::AlreadyWritten, {}};
        UserNotesTable notes(exam);
        for (const KeptNote& note : decoded.kept->notes) {
            if (note.change == KeptNote::Change::Add) {
                notes.addNote(userCode, note.questCode, note.text, note.day);
                continue;
            }
            // The administrator edits any user's notes, a user only his.
            const std::optional<int> owner = userCode == 0 ? std::nullopt : std::optional<int>(userCode);
            // updateNoteTextOf returns the number of notes changed, so a positive count means the
            // edit is done. User code 0 passes no owner, so the administrator matches any user's
            // note.
            if (notes.updateNoteTextOf(note.noteId, note.questCode, owner, note.text) > 0)
                continue;
            // A note deleted since: nothing to change, as its Save would
            // do. One that is now another's is not written over.
            if (notes.hasNote(note.noteId))
                return {keptfile::Applied::Refused,
                        keptfile::refusedFileText(
                            kWords.what, file.keptPath,
                            QStringLiteral("the note %1 it changes is no longer the note on question %2")
                                    .arg(note.noteId)
                                    .arg(note.questCode)
                                + (owner ? QStringLiteral(" of yours") : QString()))};
            // This counts only the edits whose note is gone, not every edit; saveFile hands the
            // count back through gone.
            ++edited;
        }
        // Recording the id in the same write as the notes means a failed write leaves the file
        // unrecorded, ready to replay.
        if (!file.heading.id.isEmpty())
            applied.record(file.heading.id, userCode);
        write.commit();
    } catch (const std::exception& error) {
        WriteLog(describe(error) + QStringLiteral(" : saveFile : KeptNotes : Date/Time :") + logDateTime());
        const QString what = kWords.what + QStringLiteral(" yet.");
        return {keptfile::Applied::Left,
                (isAccountRemoved(error) ? accountRemovedText(what)
                                         : databaseProblemText(what, exam.path(), error, DatabaseUse::Writing))
                    + keptfile::stayKeptText(kWords, file.keptPath)};
    }
    // The counts are set only when the file is written. saved counts every note in the file, the
    // edits of deleted notes among them.
    if (gone)
        *gone = edited;
    if (saved)
        *saved = int(decoded.kept->notes.size());
    return {keptfile::Applied::Written, {}};
}

Replay replay(db::Connection& exam, const QStringList& folders, const UserAccount& account, const QString& examCode)
{
    Replay outcome;
    const keptfile::ReplayReport report = keptfile::replayFiles(
        exam, folders, kKind, account.userCode, examCode, kWords,
        keptfile::headingReader(decode),
        [&](const keptfile::ReplayFile& file) {
            int gone = 0;
            int saved = 0;
            const keptfile::Application application = saveFile(exam, file, account, &gone, &saved);
            // The counts of each file are added to the outcome as keptfile::replayFiles calls this
            // once per file.
            outcome.notesSaved += saved;
            outcome.editsOfNotesGone += gone;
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

QString saveKeptAtLogin()
{
    bool ok = false;
    // The user code comes from the shared login state; when it is not a number, nothing is
    // replayed and the message is empty.
    const int userCode = gLogin.gUserCode.trimmed().toInt(&ok);
    if (!ok)
        return {};
    const UserAccount account{userCode, gStartup.gSysConnStr};
    const QStringList folders = keptfile::keepFolders(gStartup.gSysDbPath);
    Replay outcome;
    keptfile::replayAtLogin(
        folders, kKind, userCode, gLogin.gExamConnStr, gLogin.gExamCode,
        [&](db::Connection& exam) { outcome = replay(exam, folders, account, gLogin.gExamCode); },
        [&](const std::exception& error) {
            WriteLog(describe(error) + QStringLiteral(" : saveKeptAtLogin : KeptNotes : Date/Time :") + logDateTime());
            outcome.problems << databaseProblemText(kWords.what + QStringLiteral(" yet."),
                                                    db::Connection::pathFromConnectionString(gLogin.gExamConnStr),
                                                    error, DatabaseUse::Writing)
                    + QStringLiteral("\r\nThey stay kept and are saved at your next login to this exam.");
        });
    return outcome.message();
}

} // namespace keptnotes
