#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

// What a user answered or typed that could not be written to its exam
// database (another program held it, the disk was full, the file was not
// the exam's) is kept in a small file, named for the user and the exam, and
// written at that user's next login to that exam. One recipe for every
// kind of kept data (answers, notes): the kind names the file and its first
// line, and only the records differ.
//
// The file is UTF-8 text, one record a line, in this order:
//   Ziduver kept <kind> 2
//   id <32 lowercase hexadecimal digits, new for every file>
//   user <user code>
//   exam <exam code, hexadecimal UTF-8>
//   kept <yyyy-MM-ddTHH:mm:ss.zzzZ, UTC>
//   sequence <process id> <the process's count of kept files>
//   <record>                                     (once per record)
//   end <number of records>
// A file of version 1, as earlier versions wrote it, has no id and no
// sequence line and its time is local ("kept <yyyy-MM-ddTHH:mm:ss>"); it is
// still read. A file is read strictly: another first line, a line out of
// place, a number out of range, a missing end or a count that differs
// refuses the whole file.
//
// A file is written whole under a hidden name of this process, synced, and
// only then given its name by a hard link, which never replaces anything:
// a name taken by anything (a file, a link, a dangling link) goes on to the
// next number, and the name carries the process id, so two copies of the
// program never write one file. A login reads only whole files.
//
// The files go beside the system database; where they cannot be written
// there (a full disk, a folder that cannot be written), into the user's own
// data folder, in a folder of this installation's. A login looks in both.
namespace keptfile {

// A file larger than this is refused before it is read.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;
// The version this program writes; from it on a file carries its id.
constexpr int kFormatVersion = 2;

struct Heading {
    int userCode = 0;
    QString examCode;
    QDateTime keptAt;    // when it was kept (written as UTC)
    QByteArray id;       // empty in a file of version 1
    qint64 process = 0;  // the keeping process (0 in version 1)
    qint64 sequence = 0; // its count of kept files, from 1 (0 in version 1)
};

// A kind of kept data: "answers", "notes".
struct Kind {
    QByteArray name;
};

// The heading of a new file: a new id, this process and its next sequence
// number; the user, exam and time as given.
Heading stamped(Heading heading);
// True when a was kept before b: by the time (whatever the time zone it was
// kept in), then the process, then its sequence.
bool keptBefore(const Heading& a, const Heading& b);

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

// The start of the names of the kind's files of the user and exam.
QString filePrefix(const Kind& kind, int userCode, const QString& examCode);
// The name this process gives its file of the heading, with the number.
QString fileName(const Kind& kind, const Heading& heading, int number);

// Writes a new file of the records (stamped) into the first folder that
// takes it, making a missing folder for the user alone. Empty on success,
// else why in words, for each folder tried; path receives the file's path
// (the last one tried on failure).
QString keep(const QStringList& folders, const Kind& kind, const Heading& heading, const QList<QByteArray>& records,
             QString* path = nullptr);
// The files of the kind, user and exam in folder waiting for a login, by
// name (the order they are written in is the one they were kept in).
QStringList keptFiles(const QString& folder, const Kind& kind, int userCode, const QString& examCode);
// The bytes of one file: a regular file that is not a link (opened without
// following one and without blocking), its size checked first. Empty
// problem on success.
QByteArray readFile(const QString& path, QString& problem);

// The text of a refused file for a login's message: what could not be
// written, the file, why, and that it is left for the user to remove.
QString refusedFileText(const QString& what, const QString& path, const QString& why);
// What the user is told when what could not be saved could not be kept for
// his next login either: `what` ("The answers of this exam were not
// saved."), each folder tried with why (keep's text), and what to do.
QString notKeptText(const QString& what, const QString& why);

// Nothing is written into an exam database whose exam code is not the kept
// one: empty when the database holds the exam, else why in words. Database
// errors reach the caller (db::DbError).
QString otherExamProblem(db::Connection& exam, const QString& examCode);

} // namespace keptfile
