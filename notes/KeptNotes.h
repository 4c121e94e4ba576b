#pragma once

#include "foundation/KeptFile.h"
#include "foundation/KeptReplay.h"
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
// full), and edits the note editor's Save found no note for. They are kept
// in a file of kept data (foundation/KeptFile) of the kind "notes", whose
// records are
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

// The user, exam and time kept (and, once read or kept, the file's id and
// order) with the notes.
struct KeptNotes : keptfile::Heading {
    std::vector<KeptNote> notes;
};

namespace keptnotes {

QByteArray encode(const KeptNotes& kept);
struct Decoded {
    std::optional<KeptNotes> kept;
    QString problem; // why the bytes were refused, in words
};
Decoded decode(const QByteArray& bytes);

// Writes a new keep file into the first of the folders that takes it.
// Empty on success, else why in words; path receives the file's path.
QString keep(const QStringList& folders, const KeptNotes& kept, QString* path = nullptr);
// The keep files of the user and exam waiting in folder, by name.
QStringList keptFiles(const QString& folder, int userCode, const QString& examCode);
// Reads one keep file, for this user and exam.
Decoded readFile(const QString& path, int userCode, const QString& examCode);

// A note typed in Add Note or the note editor, with where it belongs.
struct TypedNote {
    QString examCode;         // the exam the note belongs to
    QString examPath;         // its database
    QString password;         // the database password
    UserAccount account;      // the one writing
    std::optional<int> owner; // Edit: the note's user (none: any user's)
    KeptNote note;
};

// The note editor's Save: the edit is saved as notestore::updateNoteText
// saves it. One that finds no note of its user and question is kept in the
// first of the folders that takes it, for the next login to its exam.
struct EditSave {
    bool stored = false; // saved, or kept
    QString message;     // for the user; "" when saved
    QString keptPath;    // where it is kept, when it is
};
EditSave saveEdit(const TypedNote& typed, const QStringList& folders);

// The program ends with a note typed and not saved. It is saved as the
// window's button would save it; when the exam database cannot take it, or
// an edit finds no note, it is kept in the first of the folders that takes
// it. True when it is saved or kept; false when it is empty, its account
// was removed, or it could be neither saved nor kept (logged, on standard
// error too).
bool saveAtProgramEnd(const TypedNote& typed, const QStringList& folders);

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
// Saves every kept note of the user and exam in the folders into the exam
// database, file by file in the order they were kept, each file once
// (keptfile::replayFiles), removing the files written. A file that is
// damaged, or edits a note that is no longer the one it was, or cannot be
// written now, is left in place and said; so are all when the database
// holds another exam.
Replay replay(db::Connection& exam, const QStringList& folders, const UserAccount& account, const QString& examCode);
Replay replay(db::Connection& exam, const QString& folder, const UserAccount& account, const QString& examCode);
// One claimed file's notes into the exam database, with the file's id
// recorded, in one write for the user; once they are saved, `gone` counts
// its edits of notes deleted since and `saved` its notes.
keptfile::Application saveFile(db::Connection& exam, const keptfile::ReplayFile& file, const UserAccount& account,
                               int* gone = nullptr, int* saved = nullptr);

// At a login to an exam: the logged-in user's kept notes of that exam are
// saved from every folder they may be kept in (keptfile::keepFolders).
// What was done, for a message: "" when nothing was kept.
QString saveKeptAtLogin();

} // namespace keptnotes
