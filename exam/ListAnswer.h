#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The answer of an interactive question is a list: the items of an ordered
// list or of select and place in the user's order, and for a tree one entry
// per node, the node's text followed by the leaves placed under it. Texts
// are any texts of the exam (commas, "#", "|", quotes, line breaks, markup).
//
// The page hands the list over as JSON through the status channel: an array
// of texts, or for a tree an array of arrays of texts. The window keeps and
// records it in the joined form the per-question list has always held
// ("First,Second", "Fruit#Apple#Pear,Tools#Saw"), with the joining made
// unambiguous: a separator inside a text is written with a backslash before
// it ("fstab\, mtab", "C\#"), and a backslash is doubled only where it stands
// before a separator, before another backslash or at the end of a text. A
// text holding none of these is written as it stands. The one form that does
// not come back as given: a list of one empty text reads as no text, which
// no page sends (a page reports an empty answer as "~").
using TreeAnswer = std::vector<QStringList>; // per node: node text, then its leaves

namespace list_answer {

// A report longer than this (in UTF-16 units) or naming more texts than
// kMostTexts is refused as a whole.
constexpr qsizetype kLargestReport = 8 * 1024 * 1024;
constexpr qsizetype kMostTexts = 100000;

// A report of a list page: a JSON array of strings, nothing else. Anything
// else (another JSON value, a non-string item, text after the array, a
// report beyond the bounds) is refused.
std::optional<QStringList> itemsFromReport(const QString& report);
// A report of the tree page: a JSON array of arrays of strings.
std::optional<TreeAnswer> treeFromReport(const QString& report);

// A report of a list page in either form a page script may send: the JSON
// array above, or, from a script that knows no JSON, the texts joined by ","
// with nothing escaped (a text holding "," reads as two). A report that is a
// JSON document of another kind, or beyond the bounds, is neither: nothing.
std::optional<QStringList> itemsFromAnyReport(const QString& report);

// The recorded form of a list: texts joined by ",". No texts give "".
QString joinItems(const QStringList& items);
// The texts of a recorded list; "" gives none.
QStringList splitItems(const QString& recorded);

// The recorded form of a tree: entries joined by ",", each entry's texts by
// "#". No entries give "".
QString joinTree(const TreeAnswer& tree);
// The entries of a recorded tree; "" gives none, an empty entry one empty text.
TreeAnswer splitTree(const QString& recorded);

// The tree as the tree page reads its starting state: a JSON array of arrays.
QString treeJson(const TreeAnswer& tree);

} // namespace list_answer
