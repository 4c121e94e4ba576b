#pragma once

#include "foundation/SchemaCheck.h"
#include "platform/db/DbError.h"

#include <QString>

namespace db {
class Connection;
}

// The layout checks (examLayoutProblem) on the connection that uses an exam
// database, run again whenever the file's schema changed since they last
// passed on it (PRAGMA schema_version): another program may add a trigger
// or a rule to the file, or copy another file over it, while it is in use.
// "" when the layout passes (the version is then recorded on the
// connection), else why, in words that follow the file's name. The version
// and the checks are one read of the file. Database errors reach the caller.
QString checkedLayoutProblem(db::Connection& exam, StoredNumbers numbers);

// The error that refuses a start or a write for a layout problem, its cause
// the problem's words (ErrorClass::Unfit).
db::DbError layoutRefusal(const QString& problem);

// Before a write into an exam database: the same, with the stored numbers
// read again when the schema changed since an earlier check on this
// connection; raises layoutRefusal when the layout does not pass.
void requireCheckedLayout(db::Connection& exam);
