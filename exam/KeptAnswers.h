#pragma once

#include "foundation/KeptFile.h"
#include "foundation/KeptReplay.h"
#include "foundation/UserWrite.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QuestionList;
namespace db {
class Connection;
}

// Answers of an exam that could not be written to its database (another
// program held it, the disk was full, the file was not the exam's). They
// are kept in a file of kept data (foundation/KeptFile) of the kind
// "answers", whose records are
//   answer <question code> <1 right, 0 wrong>   (once per answer, as answered)
// and written at that user's next login to that exam.

struct KeptAnswer {
    int questCode = 0;
    bool right = false;
    bool operator==(const KeptAnswer&) const = default;
};

// The user, exam and time kept (and, once read or kept, the file's id and
// order) with the answers.
struct KeptAnswers : keptfile::Heading {
    std::vector<KeptAnswer> answers;
};

namespace keptanswers {

// A file larger than this is refused before it is read.
constexpr qint64 kLargestFile = keptfile::kLargestFile;

// What End Exam would write from the exam's list: each checked question of
// rows 1 to reached, in order.
std::vector<KeptAnswer> fromQuestionList(const QuestionList& list, int reached);

QByteArray encode(const KeptAnswers& kept);
struct Decoded {
    std::optional<KeptAnswers> kept;
    QString problem; // why the bytes were refused, in words
};
Decoded decode(const QByteArray& bytes);

// Writes a new keep file into folder (never over another), with a new id.
// Empty on success, else why in words; path receives the file's path.
QString keep(const QString& folder, const KeptAnswers& kept, QString* path = nullptr);
// The same into the first of the folders that takes it (keptfile::keep).
QString keep(const QStringList& folders, const KeptAnswers& kept, QString* path = nullptr);
// The keep files of the user and exam waiting in folder, by name.
QStringList keptFiles(const QString& folder, int userCode, const QString& examCode);
// Reads one keep file: a regular file, its size checked first, for this
// user and exam.
Decoded readFile(const QString& path, int userCode, const QString& examCode);

// The outcome of writing the kept answers at a login.
struct Replay {
    int answersWritten = 0;
    QStringList filesWritten;
    QStringList problems; // one text per file left in place, in words
    // The lines for the user; "" when there was nothing kept.
    QString message() const;
};
// Writes every kept answer of the user and exam in the folders into the
// exam database, file by file in the order they were kept, each file once
// (keptfile::replayFiles), removing the files written. A file that is
// damaged or cannot be written now is left in place and said; so are all
// when the database holds another exam.
Replay replay(db::Connection& exam, const QStringList& folders, const UserAccount& account, const QString& examCode);
Replay replay(db::Connection& exam, const QString& folder, const UserAccount& account, const QString& examCode);
// One claimed file's answers into the exam database, as End Exam would have
// written them, with the file's id recorded, in one write for the user;
// `written` counts the answers, once they are written.
keptfile::Application writeFile(db::Connection& exam, const keptfile::ReplayFile& file, const UserAccount& account,
                                int* written = nullptr);

// At a login to an exam: the logged-in user's kept answers of that exam are
// written from every folder they may be kept in (keptfile::keepFolders).
// What was done, for a message: "" when nothing was kept.
QString writeKeptAtLogin();

} // namespace keptanswers
