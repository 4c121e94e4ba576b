#include "platform/db/TableRules.h"

#include "platform/db/Connection.h"

#include <algorithm>

namespace db {

namespace {

// The words of a CREATE TABLE statement, upper case, with quoted names,
// strings and comments left out: a CHECK or ON CONFLICT there is a rule, a
// column named "check" is not.
QStringList bareWords(const QString& sql)
{
    QStringList words;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Leaves i just past the closing quote; a quote never closed runs i to the end. Inside '...',
    // "..." and `...`, a doubled quote is part of the text, so "a""b" is skipped as one name.
    // [...] has no such escape.
    const auto skipQuoted = [&](QChar close) {
        for (++i; i < n; ++i) {
            if (sql.at(i) != close)
                continue;
            if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close) {
                ++i; // a doubled quote inside
                continue;
            }
            ++i;
            return;
        }
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            skipQuoted(c);
        } else if (c == QLatin1Char('[')) {
            skipQuoted(QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // A block comment that is never closed hides the rest of the text.
            i = end < 0 ? n : end + 2;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            const qsizetype start = i;
            while (i < n
                   && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_') || sql.at(i) == QLatin1Char('$')))
                ++i;
            words << sql.mid(start, i - start).toUpper();
        } else {
            ++i;
        }
    }
    return words;
}

QString columnList(QStringList columns)
{
    for (QString& column : columns)
        column = column.toLower();
    return QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

QStringList tableRules(Connection& connection, const QString& table)
{
    QStringList rules;
    QStringList keyColumns;
    for (const Row& row : connection.query(QStringLiteral("SELECT name, \"notnull\", pk FROM pragma_table_xinfo(?) "
                                                          "ORDER BY pk, cid"),
                                           {table})) {
        if (row.integer(1) != 0)
            rules << QStringLiteral("not null column ") + row.text(0).toLower();
        if (row.integer(2) > 0)
            keyColumns << row.text(0);
    }
    if (!keyColumns.isEmpty())
        rules << QStringLiteral("primary key ") + columnList(keyColumns);
    // Unique indexes other than the primary key's, declared in the table or
    // made by CREATE UNIQUE INDEX: either refuses a second row alike.
    for (const Row& index : connection.query(QStringLiteral("SELECT name FROM pragma_index_list(?) "
                                                            "WHERE \"unique\" <> 0 AND origin <> 'pk' ORDER BY name"),
                                             {table})) {
        QStringList columns;
        for (const Row& column :
             connection.query(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {index.value(0)}))
            columns << column.text(0);
        // Sorted, unlike the primary key, so that the same unique columns give the same rule
        // whatever order the index keeps them in.
        columns.sort(Qt::CaseInsensitive);
        rules << QStringLiteral("unique key ") + columnList(columns);
    }
    // A table without rowid has no row number to find a row by; a strict
    // one refuses a value of another type than its column's.
    for (const Row& row : connection.query(
             QStringLiteral("SELECT wr, strict FROM pragma_table_list(?) WHERE schema = 'main'"), {table})) {
        if (row.integer(0) != 0)
            rules << QStringLiteral("without rowid");
        if (row.integer(1) != 0)
            rules << QStringLiteral("strict types");
    }
    // A table with no stored SQL gives a null value, whose text is empty, so no words. NOCASE
    // finds the table whatever the case of the name given.
    const QStringList words = bareWords(
        connection
            .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                    {table})
            .toString());
    // Each CHECK counts once, so two checks give "check" twice, and rulesBeyond counts both. Only
    // ON followed by CONFLICT and one more word makes a rule: "ON CONFLICT REPLACE" gives
    // "conflict handling REPLACE", while ON DELETE does not match.
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words.at(i) == QLatin1String("CHECK"))
            rules << QStringLiteral("check");
        else if (words.at(i) == QLatin1String("ON") && i + 2 < words.size()
                 && words.at(i + 1) == QLatin1String("CONFLICT"))
            rules << QStringLiteral("conflict handling ") + words.at(i + 2);
    }
    // Sorting makes the result independent of the order in which the queries found each rule.
    rules.sort();
    return rules;
}

QStringList rulesBeyond(const QStringList& rules, const QStringList& allowed)
{
    QStringList left = allowed;
    QStringList beyond;
    // Each allowed entry covers one rule. The rules [check, check, strict types] against allowed
    // [check] leave [check, strict types].
    for (const QString& rule : rules) {
        if (const qsizetype at = left.indexOf(rule); at >= 0)
            left.removeAt(at);
        else
            beyond << rule;
    }
    return beyond;
}

} // namespace db
