/*
 * Reads and writes the rows of Qe_UserNotes on the caller's connection, binding every value.
 * Queries of whole notes select the shared column list, and notesOf turns their rows into Note
 * values through noteOf. The report queries join each note with its question, category and
 * chapter, and pass a list of codes as one JSON array read by json_each. Writers put text through
 * storedText and dates through storedDate. A list filter is built as a statement plus a parameter
 * list, and the two must agree in order.
 */
#include "foundation/UserNotesTable.h"

#include "platform/db/Connection.h"

#include <QStringList>

namespace {

// Follows every note, the last one too: notes "a" and "b" join to "a", separator, "b", separator.
const QString kSeparator = QStringLiteral("\r\n------------\r\n");

// noteOf reads these columns by name, so any query whose rows reach notesOf must select all of
// them.
const QString kColumns = QStringLiteral("Qn_NoteID, Qn_UserCode, Qn_QuestCode, Qn_ExamDate, Qn_noteDesc");

// Keeps the order the statement gives, so callers rely on each query's ORDER BY.
std::vector<UserNotesTable::Note> notesOf(const db::ResultSet& rows)
{
    std::vector<UserNotesTable::Note> notes;
    notes.reserve(size_t(rows.recordCount()));
    for (const db::Row& row : rows)
        notes.push_back(UserNotesTable::noteOf(row));
    return notes;
}

} // namespace

UserNotesTable::UserNotesTable(db::Connection& exam) : m_exam(exam)
{
}

std::vector<UserNotesTable::Note> UserNotesTable::questionNotes(int userCode, int questCode)
{
    // Parameters bind in placeholder order: the question code first, then the user code, as the
    // WHERE clause names them.
    return notesOf(m_exam.query(QStringLiteral("SELECT ") + kColumns
                                    + QStringLiteral(" FROM Qe_UserNotes WHERE Qn_QuestCode = ? AND "
                                                     "Qn_UserCode = ? ORDER BY Qn_NoteID"),
                                {questCode, userCode}));
}

QString UserNotesTable::questionNotesText(int userCode, int questCode)
{
    return joinedNotesText(questionNotes(userCode, questCode));
}

QString UserNotesTable::joinedNotesText(const std::vector<Note>& notes)
{
    QString text;
    // A NULL note reads back as "", so it adds only its separator.
    for (const Note& note : notes)
        text += note.text + kSeparator;
    return text;
}

long long UserNotesTable::addNote(int userCode, int questCode, const QString& text, const QDate& examDate)
{
    // An invalid date binds a null QVariant, so Qn_ExamDate is stored NULL and dateOf gives an
    // invalid date for it.
    const QVariant day = examDate.isValid() ? QVariant(storedDate(examDate)) : QVariant();
    m_exam.execChanging(1,
                        QStringLiteral("INSERT OR ABORT INTO Qe_UserNotes (Qn_UserCode, Qn_QuestCode, Qn_ExamDate, "
                                       "Qn_noteDesc) VALUES (?, ?, ?, ?)"),
                        {userCode, questCode, day, storedText(text)});
    // Read on the same connection straight after the insert, so it is the new note's Qn_NoteID.
    return m_exam.lastInsertId();
}

int UserNotesTable::updateNoteText(qint64 noteId, const QString& text)
{
    return m_exam.exec(QStringLiteral("UPDATE OR ABORT Qe_UserNotes SET Qn_noteDesc = ? WHERE Qn_NoteID = ?"),
                       {storedText(text), noteId});
}

int UserNotesTable::updateNoteTextOf(qint64 noteId, int questCode, std::optional<int> userCode, const QString& text)
{
    // Without a user, the note only has to be on the question; either way 0 rows changed means the
    // note failed the condition or is gone.
    if (!userCode)
        return m_exam.exec(QStringLiteral("UPDATE OR ABORT Qe_UserNotes SET Qn_noteDesc = ? WHERE Qn_NoteID = ? AND "
                                          "Qn_QuestCode = ?"),
                           {storedText(text), noteId, questCode});
    return m_exam.exec(QStringLiteral("UPDATE OR ABORT Qe_UserNotes SET Qn_noteDesc = ? WHERE Qn_NoteID = ? AND "
                                      "Qn_QuestCode = ? AND Qn_UserCode = ?"),
                       {storedText(text), noteId, questCode, *userCode});
}

bool UserNotesTable::hasNote(qint64 noteId)
{
    return m_exam.query(QStringLiteral("SELECT 1 FROM Qe_UserNotes WHERE Qn_NoteID = ?"), {noteId}).recordCount() > 0;
}

QString UserNotesTable::listedNotesSql(const ListFilter& filter)
{
    QString sql = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM Qe_UserNotes");
    QStringList conditions;
    // The conditions are added in the same order as listedNotesParams adds values. For user 5,
    // category 2 and chapter 7 this gives "Qn_UserCode = ? AND Qn_QuestCode IN (... Qq_CatCode = ?
    // AND Qq_ChapterCode = ?)" with the parameters [5, 2, 7].
    if (filter.userCode)
        conditions << QStringLiteral("Qn_UserCode = ?");
    if (filter.category) {
        // A chapter given without a category is ignored here and in listedNotesParams alike.
        conditions << (filter.chapter ? QStringLiteral("Qn_QuestCode IN (SELECT Qq_QuestCode FROM Qe_QuestionsHead "
                                                       "WHERE Qq_CatCode = ? AND Qq_ChapterCode = ?)")
                                      : QStringLiteral("Qn_QuestCode IN (SELECT Qq_QuestCode FROM Qe_QuestionsHead "
                                                       "WHERE Qq_CatCode = ?)"));
    }
    // With no conditions, every note is listed.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY Qn_NoteID");
}

db::Params UserNotesTable::listedNotesParams(const ListFilter& filter)
{
    db::Params params;
    if (filter.userCode)
        params.emplace_back(*filter.userCode);
    if (filter.category) {
        params.emplace_back(*filter.category);
        // The chapter is bound only inside the category branch, which matches the statement.
        if (filter.chapter)
            params.emplace_back(*filter.chapter);
    }
    return params;
}

std::vector<UserNotesTable::Note> UserNotesTable::listedNotes(const ListFilter& filter)
{
    return notesOf(m_exam.query(listedNotesSql(filter), listedNotesParams(filter)));
}

namespace {

// The question, category and chapter of each note; a note on a question
// that is not in the bank has no row.
const QString kReportSelect = QStringLiteral(
    "SELECT n.Qn_NoteID, a.Qq_QuestCode, a.Qq_Quest_Desc, b.Qc_Cat_Desc, a.Qq_Explanation, a.Qq_TypeCode, "
    "Qe_Chapters.Qc_Chapter_Desc, n.Qn_noteDesc "
    "FROM Qe_UserNotes AS n INNER JOIN Qe_QuestionsHead AS a ON a.Qq_QuestCode = n.Qn_QuestCode "
    "LEFT JOIN Qe_Category AS b ON a.Qq_CatCode = b.Qc_CatCode "
    "LEFT JOIN Qe_Chapters ON a.Qq_ChapterCode = Qe_Chapters.Qc_ChapterCode "
    "WHERE n.Qn_noteDesc IS NOT NULL AND ");

// Columns are read by position, so this order must follow kReportSelect's select list.
std::vector<UserNotesTable::ReportRow> reportRowsOf(const db::ResultSet& result)
{
    std::vector<UserNotesTable::ReportRow> rows;
    rows.reserve(size_t(result.recordCount()));
    for (const db::Row& row : result) {
        UserNotesTable::ReportRow r;
        r.noteId = row.integer(0);
        r.questCode = int(row.integer(1));
        r.questionText = row.text(2);
        r.category = row.text(3);
        r.explanation = row.text(4);
        r.typeCode = int(row.integer(5));
        r.chapter = row.text(6);
        r.noteText = row.text(7);
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace

QString UserNotesTable::reportRowsOfUserSql()
{
    // Appended after kReportSelect's trailing "AND ", which completes its WHERE clause.
    return kReportSelect
        + QStringLiteral("n.Qn_UserCode = ? AND n.Qn_QuestCode IN (SELECT value FROM json_each(?)) "
                         "ORDER BY n.Qn_NoteID");
}

QString UserNotesTable::reportRowsOfNotesSql()
{
    return kReportSelect + QStringLiteral("n.Qn_NoteID IN (SELECT value FROM json_each(?)) ORDER BY n.Qn_NoteID");
}

std::vector<UserNotesTable::ReportRow> UserNotesTable::reportRowsOfUser(int userCode,
                                                                        const std::vector<int>& questCodes)
{
    // An empty list returns at once, without running a query.
    if (questCodes.empty())
        return {};
    // The codes {4, 9, 4} bind as "[4,9,4]". IN matches each note once, so a repeated code does
    // not repeat its notes.
    return reportRowsOf(m_exam.query(reportRowsOfUserSql(), {userCode, numbersParameter(questCodes)}));
}

std::vector<UserNotesTable::ReportRow> UserNotesTable::reportRowsOfNotes(const std::vector<qint64>& noteIds)
{
    if (noteIds.empty())
        return {};
    return reportRowsOf(m_exam.query(reportRowsOfNotesSql(), {numbersParameter(noteIds)}));
}

QString UserNotesTable::storedText(const QString& text)
{
    QString stored;
    stored.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR followed by LF skips the LF, so a CR LF pair stays one break. For example,
        // "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd".
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            stored += QStringLiteral("\r\n");
        } else if (c == QLatin1Char('\n')) {
            stored += QStringLiteral("\r\n");
        } else {
            stored += c;
        }
    }
    return stored;
}

QString UserNotesTable::storedDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

QDate UserNotesTable::dateOf(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    // left(10) keeps the 'YYYY-MM-DD' part, so a value with a time after it still reads as its
    // day. Any other text parses to an invalid date.
    return QDate::fromString(stored.toString().left(10), Qt::ISODate);
}

UserNotesTable::Note UserNotesTable::noteOf(const db::Row& row)
{
    Note note;
    note.id = row.integer(QStringLiteral("Qn_NoteID"));
    note.userCode = int(row.integer(QStringLiteral("Qn_UserCode")));
    note.questCode = int(row.integer(QStringLiteral("Qn_QuestCode")));
    note.examDate = dateOf(row.value(QStringLiteral("Qn_ExamDate")));
    // Read separately because the text reads as "" for NULL, which would make it look the same as
    // an empty note.
    note.textIsNull = row.isNull(QStringLiteral("Qn_noteDesc"));
    note.text = row.text(QStringLiteral("Qn_noteDesc"));
    return note;
}
