#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

// What a user answered or typed that could not be written to its exam
// database as the program ended (another program held it, the disk was
// full) is kept in a small file, named for the user and the exam, and
// written at that user's next login to that exam. One recipe for every
// kind of kept data (answers, notes): the kind names the file and its first
// line, and only the records differ.
//
// The file is UTF-8 text, one record a line, in this order:
//   Ziduver kept <kind> <version>
//   user <user code>
//   exam <exam code, hexadecimal UTF-8>
//   kept <yyyy-MM-ddTHH:mm:ss>
//   <record>                                     (once per record)
//   end <number of records>
// It is read strictly: another first line, a line out of place, a number out
// of range, a missing end or a count that differs refuses the whole file.
//
// The files go beside the system database; where they cannot be written
// there (a full disk, a folder that cannot be written), into the user's own
// data folder, in a folder of this installation's. A login looks in both.
namespace keptfile {

// A file larger than this is refused before it is read.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

struct Heading {
    int userCode = 0;
    QString examCode;
    QDateTime keptAt;
};

// A kind of kept data: "answers", "notes".
struct Kind {
    QByteArray name;
    int version = 1;
};

// The whole file of a kind, its records given without line breaks.
QByteArray encode(const Kind& kind, const Heading& heading, const QList<QByteArray>& records);

struct Decoded {
    std::optional<Heading> heading; // set when the whole file was read
    QString problem;                // why the bytes were refused, in words
};
// Reads the bytes of a file of the kind; `record` is given every record and
// says whether it is sound (a record refused refuses the file).
Decoded decode(const QByteArray& bytes, const Kind& kind, const std::function<bool(const QByteArray&)>& record);

// A whole decimal number in the range, nothing else ("-0", "+1", "01" are
// refused).
std::optional<qint64> strictNumber(const QByteArray& text, qint64 least, qint64 most);
std::optional<int> strictInt(const QByteArray& text);
// Text as a record holds it: hexadecimal UTF-8 (any text makes one word).
QByteArray hexText(const QString& text);
std::optional<QString> textOfHex(const QByteArray& hex);

// The folders a file is kept in, first tried first: beside the system
// database, then the user's data folder of this installation.
QStringList keepFolders(const QString& systemDbPath);
// The installation's folder in the user's data folder (the desktop's place
// for an application's data), named for the system database's folder so
// that two installations never read each other's files.
QString userKeepFolder(const QString& systemDbPath);

// Writes a new file (never over another) into the first folder that takes
// it, making a missing folder for the user alone. Empty on success, else
// why in words, for each folder tried; path receives the file's path (the
// last one tried on failure).
QString keep(const QStringList& folders, const Kind& kind, const Heading& heading, const QByteArray& bytes,
             QString* path = nullptr);
// The files of the kind, user and exam in folder, oldest first.
QStringList keptFiles(const QString& folder, const Kind& kind, int userCode, const QString& examCode);
// The bytes of one file: a regular file (opened without blocking), its size
// checked first. Empty problem on success.
QByteArray readFile(const QString& path, QString& problem);

// The text of a refused file for a login's message: what could not be
// written, the file, why, and that it is left for the user to remove.
QString refusedFileText(const QString& what, const QString& path, const QString& why);

// Nothing is written into an exam database whose exam code is not the kept
// one: empty when the database holds the exam, else why in words. Database
// errors reach the caller (db::DbError).
QString otherExamProblem(db::Connection& exam, const QString& examCode);

// A login's part for one kind of kept file: when the user has files of the
// kind and exam in any keep folder, the exam database of the login is opened
// once and handed to `replayFolder` for each folder, first tried first. A
// database that cannot be opened goes to `cannotOpen`, and the files stay.
void replayAtLogin(const QStringList& folders, const Kind& kind, int userCode, const QString& examCode,
                   const QString& examConnStr,
                   const std::function<void(db::Connection& exam, const QString& folder)>& replayFolder,
                   const std::function<void(const std::exception& error)>& cannotOpen);

} // namespace keptfile
