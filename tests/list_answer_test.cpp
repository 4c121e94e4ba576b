/*
 * Checks that a list of texts, or a tree of entries each made of a node and then its leaves,
 * survives being recorded as one string and split back. It also checks that JSON reports of the
 * same shapes are read only when they are strict and within bounds. Round trips cover every sample
 * alone, in every pair and all together, and fixed recordings pin the escaping.
 */
#include "exam/ListAnswer.h"

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest prints a QString in failure messages through this overload, cut to its first 200
// characters.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.left(200).toStdString() << '"';
}

namespace {

using namespace list_answer;

// Texts an exam holds every day, and the ones that stand next to the joining.
const QStringList& examTexts()
{
    // The samples hold the characters the recordings treat specially (comma, hash and backslash)
    // in several positions. They also hold line breaks, markup, outer blanks, a character beyond
    // the basic plane and the null QString.
    static const QStringList texts = {
        QStringLiteral("fstab, mtab"),
        QStringLiteral("C#"),
        QStringLiteral("#!/bin/bash"),
        QStringLiteral("a | b"),
        QStringLiteral("\"double\" and 'single'"),
        QStringLiteral("first line\r\nsecond\nthird"),
        QStringLiteral("<b>bold</b> &amp; <i>more</i>"),
        QStringLiteral("C:\\Windows\\"),
        QStringLiteral("\\,"),
        QStringLiteral("\\#"),
        QStringLiteral("\\\\"),
        QStringLiteral(",#,"),
        QStringLiteral("  outer blanks  "),
        QStringLiteral("\u00e9t\u00e9 \U0001F600"),
        QString(),
    };
    return texts;
}

TEST(ListAnswer, ARecordedListGivesBackEveryTextWhole)
{
    // Each text alone, each text beside every other, and all of them.
    std::vector<QStringList> lists;
    for (const QString& a : examTexts()) {
        // A lone empty text is skipped, because it would record the same as the empty list, which
        // splits to no items.
        if (!a.isEmpty())
            lists.push_back({a});
        for (const QString& b : examTexts())
            lists.push_back({a, b});
    }
    lists.push_back(examTexts());
    for (const QStringList& items : lists) {
        SCOPED_TRACE(joinItems(items).toStdString());
        EXPECT_EQ(splitItems(joinItems(items)), items);
        // The tree's form too: each text as a node and as a leaf.
        const TreeAnswer tree = {items, QStringList{QStringLiteral("node")} + items};
        EXPECT_EQ(splitTree(joinTree(tree)), tree);
    }
    EXPECT_EQ(splitItems(QString()), QStringList{});
    EXPECT_EQ(splitTree(QString()), TreeAnswer{});
}

TEST(ListAnswer, TextsWithoutSeparatorsAreRecordedAsAlwaysAndTwoListsNeverMeet)
{
    const struct {
        QStringList items;
        QString recorded;
    } lists[] = {
        {{"First", "Second", "Third"}, "First,Second,Third"},
        {{"alpha", "", "beta"}, "alpha,,beta"},
        {{"C:\\Temp", "a | b", "C#"}, "C:\\Temp,a | b,C#"},
        {{"x,y", "z"}, "x\\,y,z"},
        {{"x", "y,z"}, "x,y\\,z"},
        {{"a\\", "b"}, "a\\\\,b"},
        {{"a\\,b"}, "a\\\\\\,b"},
    };
    for (const auto& c : lists)
        EXPECT_EQ(joinItems(c.items), c.recorded);
    EXPECT_NE(joinItems({"x,y", "z"}), joinItems({"x", "y,z"}));

    const struct {
        TreeAnswer tree;
        QString recorded;
    } trees[] = {
        {{{"Fruit", "Apple", "Pear"}, {"Tools", "Saw"}}, "Fruit#Apple#Pear,Tools#Saw"},
        {{{"/etc", "fstab, mtab", "passwd"}}, "/etc#fstab\\, mtab#passwd"},
        {{{"Languages", "C#"}, {"Shells", "#!/bin/bash"}}, "Languages#C\\#,Shells#\\#!/bin/bash"},
    };
    // Entries are joined by commas and their texts by #, and a # inside a text is escaped like a
    // comma, so C# records as C\#.
    for (const auto& c : trees)
        EXPECT_EQ(joinTree(c.tree), c.recorded);
    EXPECT_NE(joinTree({{"N", "a#b"}}), joinTree({{"N", "a", "b"}}));
    EXPECT_NE(joinTree({{"N", "a,b"}}), joinTree({{"N", "a"}, {"b"}}));
}

TEST(ListAnswer, OnlyAStrictJsonListOfTextsIsTaken)
{
    EXPECT_EQ(itemsFromReport(R"(["x,y","z"])"), (QStringList{"x,y", "z"}));
    EXPECT_EQ(itemsFromReport(R"( ["a\"b","line\nbreak","\u00e9"] )"),
              (QStringList{"a\"b", "line\nbreak", QStringLiteral("\u00e9")}));
    EXPECT_EQ(itemsFromReport("[]"), QStringList{});
    EXPECT_EQ(treeFromReport(R"([["N","a#b"],["M"]])"), (TreeAnswer{{"N", "a#b"}, {"M"}}));

    // Refused: anything but one array, a trailing comma or trailing text, non-string elements,
    // nested arrays and single quotes.
    const char* const refused[] = {
        "",           "~",          "x,y",          "\"x\"",       "{\"a\":[]}",  "[\"a\",]", "[\"a\"] []",
        "[\"a\",1]",  "[\"a\",null]", "[[\"a\"]]",  "[\"a\"",      "['a']",       "[\"a\"]x",
    };
    for (const char* report : refused)
        EXPECT_FALSE(itemsFromReport(QString::fromUtf8(report))) << report;
    const char* const refusedTrees[] = {
        "[\"a\"]", "[[\"a\",[\"b\"]]]", "[[1]]", "[[\"a\"],\"b\"]", "[[\"a\"]", "{}",
    };
    for (const char* report : refusedTrees)
        EXPECT_FALSE(treeFromReport(QString::fromUtf8(report))) << report;

    // Bounded: a list of more texts than any question offers is refused,
    // as is a report beyond the size a page can send.
    QString many = QStringLiteral("[");
    // This builds kMostTexts + 1 empty texts, one past the bound.
    for (qsizetype i = 0; i <= kMostTexts; ++i)
        many += i ? QStringLiteral(",\"\"") : QStringLiteral("\"\"");
    many += QLatin1Char(']');
    EXPECT_FALSE(itemsFromReport(many));
    EXPECT_FALSE(treeFromReport(QStringLiteral("[") + many + QLatin1Char(']')));
    // The brackets and quotes make this report four characters longer than kLargestReport.
    const QString huge = QStringLiteral("[\"") + QString(kLargestReport, QLatin1Char('x')) + QStringLiteral("\"]");
    EXPECT_FALSE(itemsFromReport(huge));
}

TEST(ListAnswer, TheTreePageStateIsJsonOfEachEntry)
{
    const TreeAnswer tree = {{"/etc", "fstab, mtab"}, {"Shells", "#!/bin/bash", "\"quoted\""}};
    EXPECT_EQ(treeJson(tree), R"([["/etc","fstab, mtab"],["Shells","#!/bin/bash","\"quoted\""]])");
    EXPECT_EQ(treeFromReport(treeJson(tree)), tree);
}

} // namespace
