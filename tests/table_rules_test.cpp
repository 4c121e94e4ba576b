#include "platform/db/Connection.h"
#include "platform/db/TableRules.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// What a table's declaration puts on every row written into it, read from
// SQLite's own account of the table and from its statement's words; quoted
// names, strings and comments that look like rules are none.
TEST(TableRules, EveryRuleOfADeclarationAndNothingElse)
{
    const struct {
        const char* declaration;
        QStringList rules;
    } cases[] = {
        {"CREATE TABLE w (a INTEGER, b TEXT COLLATE NOCASE DEFAULT 'x')", {}},
        {"CREATE TABLE w (a INTEGER PRIMARY KEY AUTOINCREMENT, b TEXT)", {"primary key (a)"}},
        {"CREATE TABLE w (a TEXT PRIMARY KEY ON CONFLICT IGNORE, b)",
         {"conflict handling IGNORE", "primary key (a)"}},
        {"CREATE TABLE w (a, b, PRIMARY KEY (b, a))", {"primary key (b, a)"}},
        {"CREATE TABLE w (a, b, UNIQUE (B, a) ON CONFLICT REPLACE)",
         {"conflict handling REPLACE", "unique key (a, b)"}},
        {"CREATE TABLE w (a NOT NULL ON CONFLICT FAIL, b UNIQUE)",
         {"conflict handling FAIL", "not null column a", "unique key (b)"}},
        {"CREATE TABLE w (a INTEGER CONSTRAINT positive CHECK (a > 0), b, CHECK (b <> a))", {"check", "check"}},
        {"CREATE TABLE w (a TEXT PRIMARY KEY, b) WITHOUT ROWID",
         {"not null column a", "primary key (a)", "without rowid"}},
        {"CREATE TABLE w (a INTEGER, b TEXT) STRICT", {"strict types"}},
        {"CREATE TABLE w (\"check\" INTEGER, [on] TEXT, `conflict` TEXT DEFAULT 'ON CONFLICT IGNORE CHECK', "
         "b -- CHECK (b > 0)\n /* UNIQUE ON CONFLICT REPLACE */)",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        db::Connection connection = db::Connection::create(QStringLiteral(":memory:"));
        connection.execScript(QLatin1String(c.declaration));
        EXPECT_EQ(db::tableRules(connection, QStringLiteral("W")), c.rules);
    }

    // A unique index made apart from the table is a key of it all the same;
    // a plain index is none.
    db::Connection connection = db::Connection::create(QStringLiteral(":memory:"));
    connection.execScript(QStringLiteral("CREATE TABLE w (a, b); CREATE INDEX w_a ON w (a); "
                                         "CREATE UNIQUE INDEX w_b ON w (b)"));
    EXPECT_EQ(db::tableRules(connection, QStringLiteral("w")), QStringList{"unique key (b)"});
}

TEST(TableRules, RulesBeyondAreCountedAgainstTheAllowedOnes)
{
    EXPECT_EQ(db::rulesBeyond({"check", "check", "primary key (a)"}, {"check", "primary key (a)"}),
              QStringList{"check"});
    EXPECT_EQ(db::rulesBeyond({"primary key (a)"}, {"primary key (a)", "check"}), QStringList{});
    EXPECT_EQ(db::rulesBeyond({"conflict handling IGNORE", "primary key (a)"}, {"primary key (a)"}),
              QStringList{"conflict handling IGNORE"});
}

} // namespace
