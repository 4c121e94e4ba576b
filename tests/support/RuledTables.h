#pragma once

#include <QString>

// The statements that rebuild an exam database's Qe_Progress with `clause`
// added to its columns (a key, a conflict clause, a check), its rows kept:
// a stranger's file with rules of its own on the table the answers go into.
QString progressTableWith(const QString& clause);
