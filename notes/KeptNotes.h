#pragma once

#include "foundation/KeptFile.h"
#include "foundation/UserWrite.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// Notes typed into Add Note or the note editor that could not be saved as
// the program ended (another program held the exam database, the disk was
// full). They are kept in a file of kept data (foundation/KeptFile) of the
// kind "notes", version 1, whose records are
//   note <question code> <yyyy-MM-dd> <text, hexadecimal UTF-8>  (a note to add, dated the day it was typed)
//   edit <note code> <question code> <text, hexadecimal UTF-8>   (a note's new text)
// and saved at that user's next login to that exam.

struct KeptNote {
    enum class Change { Add, Edit };
    Change change = Change::Add;
    int questCode = 0;
    QDate day;         // Add: the day it was typed
    qint64 noteId = 0; // Edit: the note changed (Qn_NoteID)
    QString text;
    bool operator==(const KeptNote&) const = default;
};

struct KeptNotes {
    int userCode = 0;
    QString examCode;
    QDateTime keptAt;
    std::vector<KeptNote> notes;
};

namespace keptnotes {

constexpr int kFormatVersion = 1;

QByteArray encode(const KeptNotes& kept);
struct Decoded {
    std::optional<KeptNotes> kept;
    QString problem; // why the bytes were refused, in words
};
Decoded decode(const QByteArray& bytes);

// Writes a new keep file into the first of the folders that takes it.
// Empty on success, else why in words; path receives the file's path.
QString keep(const QStringList& folders, const KeptNotes& kept, QString* path = nullptr);
// The keep files of the user and exam in folder, oldest first.
QStringList keptFiles(const QString& folder, int userCode, const QString& examCode);
// Reads one keep file, for this user and exam.
Decoded readFile(const QString& path, int userCode, const QString& examCode);

// The program ends with a note typed and not saved. It is saved as the
// window's button would save it; when the exam database cannot take it, it
// is kept in the first of the folders that takes it. True when it is saved
// or kept; false when it is empty, its account was removed, or it could be
// neither saved nor kept (logged, on standard error too).
struct NoteAtProgramEnd {
    QString examCode;    // the exam the note belongs to
    QString examPath;    // its database
    QString password;    // the database password
    UserAccount account; // the one writing
    KeptNote note;
};
bool saveAtProgramEnd(const NoteAtProgramEnd& typed, const QStringList& folders);

// The exam code of the exam database at path: the logged-in exam's when it
// is that file, else the attached exam's (Bq_Exam) of that path; "" when
// none is known.
QString examCodeOfPath(const QString& path);

// The outcome of saving the kept notes at a login.
struct Replay {
    int notesSaved = 0;
    int editsOfNotesGone = 0; // edits of notes deleted since: nothing changed
    QStringList filesWritten;
    QStringList problems; // one text per file left in place, in words
    // The lines for the user; "" when there was nothing kept.
    QString message() const;
};
// Saves every kept note of the user and exam in folder into the exam
// database, each file in one write, removing the files written. A file that
// is damaged, or edits a note that is no longer the one it was, or cannot be
// written now, is left in place and said; so are all when the database
// holds another exam.
Replay replay(db::Connection& exam, const QString& folder, const UserAccount& account, const QString& examCode);

// At a login to an exam: the logged-in user's kept notes of that exam are
// saved from every folder they may be kept in (keptfile::keepFolders).
// What was done, for a message: "" when nothing was kept.
QString saveKeptAtLogin();

} // namespace keptnotes
