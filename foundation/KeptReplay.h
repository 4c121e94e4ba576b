#pragma once

#include "foundation/KeptFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

// A login writes the user's kept files of a kind and exam (foundation/
// KeptFile) into the exam database: each exactly once, in the order they
// were kept, and only into their own exam.
//
// A file is first claimed: renamed to a name of this process
// ("<name>.claimed-<process id>-<random>"), which only one of two copies
// logging in at once achieves; the other leaves it alone. A claim whose
// process is gone (a crash), or that is older than claimStale, is claimed
// again by the next login. Each file's data goes in with its id recorded in
// the exam (KeptAppliedTable) in one transaction, so a file whose id is
// recorded is only removed. A file that cannot be written now is given its
// name back for a later login.
namespace keptfile {

// A claim older than this is taken as left by a program that stopped.
constexpr int kClaimStaleSeconds = 10 * 60;

// One file of a replay, claimed and read whole.
struct ReplayFile {
    QString path;     // its claimed name
    QString keptPath; // the name it was kept under, which the user is told
    Heading heading;
    QByteArray bytes;
};

// What became of one file's data.
enum class Applied {
    Written,        // written now, with its id (when it has one)
    AlreadyWritten, // its id is recorded: an earlier login wrote it
    Left,           // nothing written now: it waits for a later login, and
                    // so do the files kept after it
    Refused,        // nothing written: its data does not fit the exam; it
                    // is left for the user, and the others go on
};
struct Application {
    Applied applied = Applied::Left;
    QString problem; // Left, Refused: why, in words, for the user
};

// The words of a kind in the login's messages.
struct ReplayWords {
    QString what; // "Answers kept at the end of an exam could not be written"
    QString done; // "written": they are <done> at the next login
};

struct ReplayReport {
    QStringList written;  // the kept names of the files written now
    QStringList problems; // one text per file left, in words
};

// The kind's files of the user and exam in folders, whether waiting or
// claimed (taken by a login that may have stopped), by path.
QStringList pendingFiles(const QStringList& folders, const Kind& kind, int userCode, const QString& examCode);

// The login's replay of a kind: nothing when the exam database holds
// another exam (each file said); else every file is claimed, read
// (`readHeading` checks a file's bytes: "" or why it is refused; a file of
// another user or exam is refused by name, links are named together in one
// text and never followed) and handed to `apply` in
// the order kept (keptBefore). A file written, or written earlier, is
// removed (one already gone is no failure). Database errors of the exam
// check reach the caller.
ReplayReport replayFiles(db::Connection& exam, const QStringList& folders, const Kind& kind, int userCode,
                         const QString& examCode, const ReplayWords& words,
                         const std::function<QString(const QByteArray& bytes, Heading& heading)>& readHeading,
                         const std::function<Application(const ReplayFile& file)>& apply);

// replayFiles' readHeading from a kind's own decode, whose result holds
// the file's heading in `kept` when it was read whole, else why not in
// `problem`.
template <typename Decode>
std::function<QString(const QByteArray& bytes, Heading& heading)> headingReader(Decode decode)
{
    return [decode](const QByteArray& bytes, Heading& heading) {
        const auto decoded = decode(bytes);
        if (decoded.kept)
            heading = *decoded.kept;
        return decoded.problem;
    };
}

// "\r\nThey stay kept in <path> and are <done> at your next login to this exam."
QString stayKeptText(const ReplayWords& words, const QString& path);

// The parts of a replay, for a login that may stop anywhere between them.
struct Claim {
    QString path;     // its claimed name
    QString keptPath; // its name as kept
};
// Claims every file of the kind, user and exam in folder that no running
// login holds; one another login takes first is left to it. A link named
// like a kept file is never taken (the program makes none): it goes to
// `links`, left as it is.
std::vector<Claim> claimFiles(const QString& folder, const Kind& kind, int userCode, const QString& examCode,
                              QStringList* links = nullptr);
// Gives a claimed file its kept name back. The path it has afterwards.
QString releaseClaim(const Claim& claim);
// Removes a claimed file whose data is in the exam: "" when it is gone
// (also when it was gone already), else why in words.
QString removeClaimed(const Claim& claim);

// A login's part for one kind of kept file: when the user has files of the
// kind and exam in any keep folder, the exam database of the login is opened
// and handed to `replay`. A database that cannot be opened goes to
// `cannotOpen`, and the files stay.
void replayAtLogin(const QStringList& folders, const Kind& kind, int userCode, const QString& examConnStr,
                   const QString& examCode, const std::function<void(db::Connection& exam)>& replay,
                   const std::function<void(const std::exception& error)>& cannotOpen);

} // namespace keptfile
