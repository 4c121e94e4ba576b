/*
 * Parses the list and tree answers a page reports as JSON, and converts them to and from the
 * recorded joined form with backslash escapes. reportArray checks the report's size and parses it.
 * strings gathers the texts and raises a counter that the caller passes in, so a tree's texts are
 * bounded as one total. joinItems and joinTree escape each text through escaped. splitItems and
 * splitTree undo that through splitAt: a tree is split first at "," with its escapes kept, then
 * each entry at "#" with them removed. treeJson turns a tree back into JSON.
 */
#include "exam/ListAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace list_answer {

namespace {

constexpr QChar kEscape = u'\\';
constexpr QChar kItems = u',';
constexpr QChar kFields = u'#';

// The top-level array of a report, or nothing when it is not one.
std::optional<QJsonArray> reportArray(const QString& report)
{
    // The length is counted in UTF-16 units and checked before any UTF-8 conversion or parsing, so
    // an oversized report costs nothing to refuse.
    if (report.size() > kLargestReport)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(report.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array();
}

// The strings of an array; nothing when one element is no string.
std::optional<QStringList> strings(const QJsonArray& array, qsizetype& counted)
{
    QStringList texts;
    texts.reserve(array.size());
    for (const QJsonValue& value : array) {
        // The counter is raised before the comparison and shared by the caller's calls. In a tree
        // the 100001st text over all entries refuses the whole report.
        if (!value.isString() || ++counted > kMostTexts)
            return std::nullopt;
        texts.append(value.toString());
    }
    return texts;
}

bool special(QChar c, QChar sep1, QChar sep2)
{
    return c == kEscape || c == sep1 || c == sep2;
}

// A text in the recorded form whose separators are sep1 and sep2 (the same
// twice for a list).
QString escaped(const QString& text, QChar sep1, QChar sep2)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // With sep1 "," and sep2 "#", "C#" becomes "C\#". A backslash is doubled only at the end
        // or before a special character, so "a\b" stays as it is and "a\" becomes "a\\".
        if (c == sep1 || c == sep2)
            out += kEscape;
        else if (c == kEscape && (i + 1 == n || special(text[i + 1], sep1, sep2)))
            out += kEscape;
        out += c;
    }
    return out;
}

// Splits at each `sep` that no backslash escapes. With `unescape` the pieces
// lose their escapes; without, they keep them for a split at another separator.
QStringList splitAt(const QString& text, QChar sep, QChar sep1, QChar sep2, bool unescape)
{
    QStringList pieces;
    // An empty text gives no pieces at all. This is why a list of one empty text comes back as
    // none.
    if (text.isEmpty())
        return pieces;
    QString piece;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Only a backslash before a special character starts a pair. Since escaped doubled only
        // such backslashes, "x\\\,y" reads back as "x\,y", and a lone "\b" stays text.
        if (c == kEscape && i + 1 < n && special(text[i + 1], sep1, sep2)) {
            // When the escapes are kept, the field split that follows still sees "\#" as escaped
            // rather than as a separator.
            if (!unescape)
                piece += c;
            piece += text[++i];
        } else if (c == sep) {
            pieces.append(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece is added even when empty, so "a," gives "a" and "".
    pieces.append(piece);
    return pieces;
}

} // namespace

std::optional<QStringList> itemsFromReport(const QString& report)
{
    const std::optional<QJsonArray> array = reportArray(report);
    if (!array)
        return std::nullopt;
    qsizetype counted = 0;
    return strings(*array, counted);
}

std::optional<QStringList> itemsFromAnyReport(const QString& report)
{
    if (report.size() > kLargestReport)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(report.toUtf8(), &error);
    // A parse that succeeds but yields no array is refused. Only a failed parse falls back to a
    // plain comma split, which removes no escapes.
    if (error.error == QJsonParseError::NoError) {
        if (!document.isArray())
            return std::nullopt;
        qsizetype counted = 0;
        return strings(document.array(), counted);
    }
    QStringList items = report.split(kItems);
    if (items.size() > kMostTexts)
        return std::nullopt;
    return items;
}

std::optional<TreeAnswer> treeFromReport(const QString& report)
{
    const std::optional<QJsonArray> array = reportArray(report);
    // The number of entries is checked before any entry is read, and the text count then runs
    // across all entries.
    if (!array || array->size() > kMostTexts)
        return std::nullopt;
    TreeAnswer tree;
    tree.reserve(size_t(array->size()));
    qsizetype counted = 0;
    for (const QJsonValue& entry : *array) {
        if (!entry.isArray())
            return std::nullopt;
        std::optional<QStringList> texts = strings(entry.toArray(), counted);
        if (!texts)
            return std::nullopt;
        tree.push_back(std::move(*texts));
    }
    return tree;
}

QString joinItems(const QStringList& items)
{
    QString joined;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            joined += kItems;
        joined += escaped(items[i], kItems, kItems);
    }
    return joined;
}

QStringList splitItems(const QString& recorded)
{
    return splitAt(recorded, kItems, kItems, kItems, true);
}

QString joinTree(const TreeAnswer& tree)
{
    QString joined;
    for (size_t e = 0; e < tree.size(); ++e) {
        if (e > 0)
            joined += kItems;
        for (qsizetype f = 0; f < tree[e].size(); ++f) {
            if (f > 0)
                joined += kFields;
            joined += escaped(tree[e][f], kItems, kFields);
        }
    }
    return joined;
}

TreeAnswer splitTree(const QString& recorded)
{
    TreeAnswer tree;
    for (const QString& entry : splitAt(recorded, kItems, kItems, kFields, false)) {
        QStringList fields = splitAt(entry, kFields, kItems, kFields, true);
        // An empty entry, as in "a,,b", splits into no pieces. It is given one empty text so that
        // each entry keeps a node text.
        if (fields.isEmpty())
            fields.append(QString());
        tree.push_back(std::move(fields));
    }
    return tree;
}

QString treeJson(const TreeAnswer& tree)
{
    QJsonArray entries;
    for (const QStringList& entry : tree)
        entries.append(QJsonArray::fromStringList(entry));
    return QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

} // namespace list_answer
