/*
 * Copies Qe_Progress into a new table that carries the clause, then drops the old table and
 * renames the new one. SELECT * fills the six listed columns in their order.
 */
#include "tests/support/RuledTables.h"

QString progressTableWith(const QString& clause)
{
    return QStringLiteral("CREATE TABLE Qe_Progress_new (userid INTEGER, QuestionID INTEGER, Correct INTEGER, "
                          "Wrong INTEGER, NoAns INTEGER, pass INTEGER, %1);"
                          "INSERT INTO Qe_Progress_new SELECT * FROM Qe_Progress; DROP TABLE Qe_Progress;"
                          "ALTER TABLE Qe_Progress_new RENAME TO Qe_Progress")
        .arg(clause);
}
