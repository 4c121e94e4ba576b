#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Connection;

// The rules a table's own declaration puts on every row written into it,
// each in words ("primary key (qk_keptid)", "unique key (userid)", "not
// null column pass", "check", "conflict handling IGNORE", "without rowid",
// "strict types"), sorted. A conflict clause decides what a broken rule does to a write: IGNORE
// drops the row without a word, REPLACE deletes the rows in its way. Column
// names are lower case, as SQLite compares them. Foreign keys are left out:
// every connection runs with them off.
QStringList tableRules(Connection& connection, const QString& table);

// The rules of `rules` that `allowed` does not hold, each counted: a rule
// allowed once covers one of its kind.
QStringList rulesBeyond(const QStringList& rules, const QStringList& allowed);

} // namespace db
