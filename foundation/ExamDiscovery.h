#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// State of the last rebuild of the attached exams, reset by ReadRegCurrentDB
// before it attaches anything. The three lists serve the debug log only.
struct DiscoveryState {
    bool gInvalidDbFlag = false;     // the last database is not a usable exam database
    bool gDuplicateExamFlag = false; // the last database's exam code was attached already
    QString gAllExamsList;           // every file name tried, each followed by ","
    QString gDuplicateExamsList;     // "code:name," per duplicate
    QString gInvalidExamsList;       // "path," per database whose layout differs from the reference
};
inline DiscoveryState gDiscovery;

enum class DiscoveryResult {
    Rebuilt,        // the rebuild ran to its end, whatever was discarded
    Failed,         // an error stopped it (reported to the user already)
    NoExamAttached, // no database could be attached (reported); the program cannot go on
};

// What a rebuild leaves for this session: the exams it kept attached but
// left out, since their file could not be opened (in use by another program,
// not there, unreadable). The login offers none of them; they come back at
// a start where their file opens, unless an administrator detaches them.
struct SessionExams {
    QStringList leftOutCodes; // as Bq_Exam holds them
    bool leftOut(const QString& code) const { return leftOutCodes.contains(code.trimmed(), Qt::CaseInsensitive); }
};

// Empties Bq_Exam of the system database and rebuilds it: first the exams
// attached before whose file is still there or, outside Data, away for now
// (wherever it lies, first attached first), then the first exam database
// (*.qzr, any case, name order) of each immediate sub-folder of Data, each
// checked against the reference, one row per exam code: a newcomer with a
// code attached before is the discarded duplicate. An exam attached before
// whose file cannot be opened keeps its row and is left out of the session
// only. Tells the user, in one message, which databases were discarded or
// left out and why; when none can be used, the message that the program
// cannot proceed gives the same reasons.
DiscoveryResult ReadRegCurrentDB(SessionExams& session);
// The same, for a caller that needs no session record.
DiscoveryResult ReadRegCurrentDB();

// True when the path lies in a sub-folder of this program's Data folder,
// where every start finds its exams again.
bool inProgramDataFolder(const QString& path);

// Checks and attaches one exam database file. True when it was attached, and
// also when it was passed over without a failure (no Qe_Exam row, or not
// marked valid); false when it was refused (gInvalidDbFlag,
// gDuplicateExamFlag tell why) or failed.
bool AttachAllDB(const QString& examDbPath);

// The name of the first file of the folder matching *.qzr (any case, name
// order), or "" when there is none.
QString getExamName(const QString& folder);
