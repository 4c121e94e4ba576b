/*
 * Builds the notes browser's data without touching any widget: the exams listed, the flat node
 * list behind the tree, the user list, and the note rows that a node and a user choice select.
 * Each reader opens its own database connection and catches every std::exception. It logs the
 * error whatever the debug flag and, when a problems list is given, appends a message saying what
 * failed. It then returns what it has: nothing appended, "<All>" alone, or no rows. Tree nodes
 * name their parents by index in one shared vector, so exams are appended one after another into
 * the same vector. viewerOfLogin feeds notesQuery, which decides whose notes a listing reads and
 * from which exam.
 */
#include "notes/NotesBrowser.h"
#include "foundation/LoginRules.h"

#include "foundation/ConnectionString.h"
#include "foundation/DatabaseProblem.h"
#include "foundation/DebugLog.h"
#include "foundation/DisplayRoutines.h"
#include "foundation/SharedState.h"
#include "foundation/SystemDatabase.h"
#include "platform/db/Connection.h"

#include <QStringList>
#include <exception>

namespace notesbrowser {

namespace {

QString describe(const std::exception& error)
{
    // Database errors carry their own message; any other exception falls back to what(), read in
    // the local 8-bit encoding.
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error))
        return dbError->message();
    return QString::fromLocal8Bit(error.what());
}

db::Connection openExam(const QString& path, const QString& password)
{
    // The path is trimmed here, so a stored path with trailing blanks still opens its file.
    return db::Connection::open(connectionString(path.trimmed(), password));
}

} // namespace

QString FirstLine(const QString& text)
{
    // Stops at the first CR or LF, so CR LF, a bare CR and a bare LF all end the line: "Line
    // one\r\nLine two" gives "Line one", and an empty text gives "".
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n'))
            return text.left(i);
    return text;
}

void appendExamNodes(std::vector<TreeNode>& nodes, const QString& examName, const QString& path,
                     const std::vector<ExamBank::TreeCategory>& categories)
{
    // Indices are positions in the whole vector, not within this exam, so parents stay right when
    // later exams are appended; a node's index is its position plus one.
    const int exam = int(nodes.size());
    nodes.push_back({examName, NodeKind::Exam, -1, path, 0, 0, exam + 1});
    for (const ExamBank::TreeCategory& category : categories) {
        const int categoryNode = int(nodes.size());
        nodes.push_back({category.description, NodeKind::Category, exam, path, category.code, 0, categoryNode + 1});
        for (const ExamBank::TreeChapter& chapter : category.chapters) {
            // Example on an empty list with one category of two chapters: the exam is at 0 (index
            // 1), the category at 1 (parent 0, index 2), and the chapters at 2 and 3 (parent 1,
            // index 3 and 4).
            const int index = int(nodes.size()) + 1;
            nodes.push_back(
                {chapter.description, NodeKind::Chapter, categoryNode, path, category.code, chapter.code, index});
        }
    }
}

Viewer viewerOfLogin()
{
    Viewer viewer;
    viewer.admin = isAdministratorLogin(gLogin.gLoginId);
    // A code that is not a number reads as 0.
    viewer.userCode = gLogin.gUserCode.trimmed().toInt();
    viewer.examName = gLogin.gExamDesc;
    viewer.examPath = gLogin.gExamDbPath;
    viewer.password = gStartup.gDbPassword;
    viewer.debugLog = gStartup.gDebug == 1;
    return viewer;
}

std::vector<ListedExam> listedExams(const Viewer& viewer, const std::vector<ListedExam>& attached)
{
    // Any other user gets only the exam logged into, with no check that its file exists.
    if (!viewer.admin)
        return {{viewer.examName, viewer.examPath}};
    std::vector<ListedExam> exams;
    // Only the administrator's list is filtered: an attached exam whose file is missing is
    // dropped, and the rest keep their order.
    for (const ListedExam& exam : attached)
        if (FileExists(exam.path.trimmed()))
            exams.push_back(exam);
    return exams;
}

bool FillExamsChaptersCategoriesInTree(std::vector<TreeNode>& nodes, const QString& path, const QString& examName,
                                       const QString& password, QStringList* problems)
{
    try {
        db::Connection exam = openExam(path, password);
        // The categories are read in full before any node is appended, so a failed read leaves the
        // nodes as they were, with no bare exam node.
        const std::vector<ExamBank::TreeCategory> categories = ExamBank(exam).categoryTree();
        appendExamNodes(nodes, examName, path, categories);
        return true;
    } catch (const std::exception& error) {
        WriteLog(describe(error) + QStringLiteral(":FillExamsChaptersCategoriesInTree:frmViewNote:Parameters :") + path
                 + QLatin1Char(',') + examName + QLatin1Char(' ') + logDate());
        if (problems)
            problems->append(commandFailureText(QStringLiteral("The categories of the exam %1 could not be read.")
                                                    .arg(examName),
                                                DatabaseFile::exam(path), error));
        return false;
    }
}

std::vector<ListedExam> treeExams(const Viewer& viewer, QStringList* problems)
{
    std::vector<ListedExam> attached;
    // Only the administrator reads the system database; for others attached stays empty and
    // listedExams ignores it.
    if (viewer.admin) {
        try {
            SystemDatabase system;
            for (const SystemDatabase::AttachedExam& exam : system.examsByCode())
                attached.push_back({exam.description, exam.path});
        } catch (const std::exception& error) {
            WriteLog(describe(error) + QStringLiteral(":FillCategoryinTreeView:frmViewNote:") + logDate());
            if (problems)
                problems->append(commandFailureText(QStringLiteral("The list of attached exams could not be read."),
                                                    DatabaseFile::system(), error));
        }
    }
    return listedExams(viewer, attached);
}

std::vector<TreeNode> FillCategoryinTreeView(const Viewer& viewer)
{
    std::vector<TreeNode> nodes;
    // No problems list is passed here, so an exam that cannot be read is only logged and is absent
    // from the tree.
    for (const ListedExam& exam : treeExams(viewer))
        FillExamsChaptersCategoriesInTree(nodes, exam.path, exam.name, viewer.password);
    return nodes;
}

std::vector<UserEntry> FillUsersInCombo(QStringList* problems)
{
    // "<All>" comes first, with no code, and stays even when the profiles cannot be read.
    std::vector<UserEntry> users{{QString::fromLatin1(kAllUsers), std::nullopt}};
    try {
        SystemDatabase system;
        for (const SystemDatabase::Profile& profile : system.listedProfiles())
            users.push_back({profile.login, profile.code});
    } catch (const std::exception& error) {
        WriteLog(describe(error) + QStringLiteral(":FillUsersInCombo:frmViewNote:") + logDate());
        if (problems)
            problems->append(commandFailureText(QStringLiteral("The list of users could not be read."),
                                                DatabaseFile::system(), error));
    }
    return users;
}

NotesQuery notesQuery(const Viewer& viewer, const TreeNode& node, std::optional<int> chosenUserCode)
{
    NotesQuery query;
    // The administrator reads the exam the node belongs to; anyone else always reads the exam
    // logged into, whatever node is chosen.
    query.path = (viewer.admin ? node.examPath : viewer.examPath).trimmed();
    if (!viewer.admin)
        query.filter.userCode = viewer.userCode;
    else
        query.filter.userCode = chosenUserCode;
    // Example: the administrator on the chapter node of category 3, chapter 7, with "<All>"
    // chosen, gets a filter with no user, category 3 and chapter 7; on an exam node both stay
    // unset.
    if (node.kind != NodeKind::Exam)
        query.filter.category = node.category;
    if (node.kind == NodeKind::Chapter)
        query.filter.chapter = node.chapter;
    return query;
}

std::vector<NoteRow> listNotes(db::Connection& exam, const NotesQuery& query)
{
    const std::vector<UserNotesTable::Note> notes = UserNotesTable(exam).listedNotes(query.filter);
    // An unset category or chapter becomes 0 in each row, as in TreeNode for exam and category
    // nodes.
    const int category = query.filter.category.value_or(0);
    const int chapter = query.filter.chapter.value_or(0);
    std::vector<NoteRow> rows;
    rows.reserve(notes.size());
    for (const UserNotesTable::Note& note : notes)
        rows.push_back({note.questCode, note.examDate, FirstLine(note.text), note.id, category, chapter, query.path,
                        note.text, note.userCode});
    return rows;
}

std::vector<NoteRow> ShowNotes(const NotesQuery& query, const QString& password, QStringList* problems)
{
    try {
        db::Connection exam = openExam(query.path, password);
        return listNotes(exam, query);
    } catch (const std::exception& error) {
        WriteLog(describe(error) + QStringLiteral(":ShowNotes:frmViewNote: ") + logDateTime());
        if (problems)
            problems->append(commandFailureText(QStringLiteral("The notes could not be read."),
                                                DatabaseFile::exam(query.path), error));
        // A failed read gives no rows, so only problems tells an error apart from a node without
        // notes.
        return {};
    }
}

QString dateText(const QDate& date)
{
    // An invalid date, from a note stored without a day, shows as an empty cell.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace notesbrowser
