/*
 * Tests notesbrowser: first-line extraction, the tree of exams, categories and chapters, the users
 * combo, note queries built from a viewer and a tree node, the grid model's columns, and how
 * failed reads are reported. NotesInstallation builds a system database and the exam files at
 * onePath, twoPath and missingPath, and logInAs records a login in shared startup state, which
 * viewerOfLogin reads back. A test logs in, builds the tree with FillCategoryinTreeView, finds a
 * node with node(), turns it into a NotesQuery with notesQuery, and lists the notes with
 * ShowNotes. TearDown resets the shared state.
 */
#include "foundation/SharedState.h"
#include "notes/NotesBrowser.h"
#include "notes/NotesGridModel.h"
#include "platform/db/Connection.h"
#include "tests/support/DebugLogFile.h"
#include "tests/support/NotesInstallation.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace notesbrowser;

namespace {

// FirstLine cuts at the first "\r\n", "\n" or "\r" and trims nothing; text without a break comes
// back whole.
TEST(NoteKeys, FirstLineEndsAtAnyLineBreak)
{
    struct Case {
        const char* text;
        const char* first;
    };
    const Case cases[] = {
        {"one\r\ntwo", "one"},
        {"one\ntwo", "one"},
        {"one\rtwo", "one"},
        {"\r\nsecond", ""},
        {"no break", "no break"},
        {"", ""},
        {"  blank  \r\n", "  blank  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstLine(QString::fromUtf8(c.text)), QString::fromUtf8(c.first)) << c.text;
}

class NotesBrowserTest : public ::testing::Test {
protected:
    void TearDown() override { resetStartupState(); }

    // "question:first line" per listed note.
    QStringList listed(const NotesQuery& query)
    {
        QStringList rows;
        // ShowNotes is given the logged-in password from the shared startup state.
        for (const NoteRow& row : ShowNotes(query, gStartup.gDbPassword))
            rows << QString::number(row.questCode) + QLatin1Char(':') + row.firstLine;
        return rows;
    }
    // The first node with the text, of the exam with the given name.
    TreeNode node(const std::vector<TreeNode>& nodes, const QString& examName, const QString& text)
    {
        // The nodes list each exam's root, with parent < 0, ahead of its own nodes; exam is set to
        // the root's position when its name matches and to -1 otherwise, so only that exam's
        // nodes, its root included, are searched.
        int exam = -1;
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].parent < 0)
                exam = nodes[i].text == examName ? int(i) : -1;
            if (exam >= 0 && nodes[i].text == text)
                return nodes[i];
        }
        // A missing node fails the test but still returns an empty node, so the caller goes on.
        ADD_FAILURE() << "no node " << text.toStdString();
        return {};
    }
    // Notes of every user in both exams, a question at a time.
    void addNotes()
    {
        // A note of two lines; the list shows only "alice 101".
        db.note(db.one(), db.alice, 101, QStringLiteral("alice 101\r\nmore of it"));
        db.note(db.one(), db.bob, 101, QStringLiteral("bob 101"));
        db.note(db.one(), db.alice, 102, QStringLiteral("alice 102"));
        db.note(db.one(), db.bob, 103, QStringLiteral("bob 103"));
        // A note saved with no date; the grid shows its date as empty.
        db.note(db.one(), db.alice, 201, QStringLiteral("alice 201"), QDate());
        // Exam two reuses question codes 101 and 102, to show that listings keep exams apart.
        db.note(db.two(), db.alice, 101, QStringLiteral("alice two 101"));
        db.note(db.two(), db.carol, 102, QStringLiteral("carol two 102"));
    }

    TempHome home;
    NotesInstallation db{home};
};

TEST_F(NotesBrowserTest, AUserSeesHisExamsTreeAndTheAdministratorEveryExamWhoseFileExists)
{
    db.logInAs(QStringLiteral("alice"), db.alice);
    // Each node shows its kind (0 exam, 1 category, 2 chapter), its codes, a 1-based index, the
    // 0-based position of its parent in the vector, and its exam's path.
    const std::vector<TreeNode> own = FillCategoryinTreeView(viewerOfLogin());
    QStringList shown;
    for (const TreeNode& n : own)
        shown << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(n.text)
                     .arg(int(n.kind))
                     .arg(n.category)
                     .arg(n.chapter)
                     .arg(n.index)
                     .arg(n.parent)
                     .arg(n.examPath);
    const QString p = db.onePath;
    // alice is shown only Exam One; a category's chapter code is 0, and Static's parent 1 is
    // Routing's position.
    EXPECT_EQ(shown,
              (QStringList{
                  QStringLiteral("Exam One|0|0|0|1|-1|%1").arg(p),
                  QStringLiteral("Routing|1|1|0|2|0|%1").arg(p),
                  QStringLiteral("Static|2|1|10|3|1|%1").arg(p),
                  QStringLiteral("Dynamic|2|1|11|4|1|%1").arg(p),
                  QStringLiteral("Switching|1|2|0|5|0|%1").arg(p),
              }));

    // The administrator logs in with code 0.
    db.logInAs(QStringLiteral("Admin"), 0);
    const Viewer admin = viewerOfLogin();
    EXPECT_TRUE(admin.admin);
    QStringList exams;
    const std::vector<TreeNode> all = FillCategoryinTreeView(admin);
    for (const TreeNode& n : all)
        if (n.parent < 0)
            exams << n.text + QLatin1Char('|') + n.examPath;
    // By exam code; the exam whose file is gone is left out.
    EXPECT_EQ(exams, (QStringList{QStringLiteral("Exam One|") + db.onePath, QStringLiteral("Net-Plus|") + db.twoPath}));
    // Node indexes go on over the whole tree.
    EXPECT_EQ(node(all, QStringLiteral("Net-Plus"), QStringLiteral("Copper")).index, 8);
}

TEST_F(NotesBrowserTest, UsersListOffersEveryoneButTheAdministrator)
{
    QStringList users;
    // An entry with no code stands for every user and shows as "-".
    for (const UserEntry& user : FillUsersInCombo())
        users << user.login + QLatin1Char(':') + (user.code ? QString::number(*user.code) : QStringLiteral("-"));
    // "<All>" comes first, then the users; the administrator's login is not offered.
    EXPECT_EQ(users,
              (QStringList{QStringLiteral("<All>:-"), QStringLiteral("alice:%1").arg(db.alice),
                           QStringLiteral("bob:%1").arg(db.bob), QStringLiteral("carol:%1").arg(db.carol)}));
}

TEST_F(NotesBrowserTest, AUserSeesOnlyHisOwnNotesPerNode)
{
    addNotes();
    db.logInAs(QStringLiteral("alice"), db.alice);
    const Viewer viewer = viewerOfLogin();
    const std::vector<TreeNode> tree = FillCategoryinTreeView(viewer);
    const auto query = [&](const QString& text, std::optional<int> chosen = std::nullopt) {
        const TreeNode n = node(tree, QStringLiteral("Exam One"), text);
        // A choice of anyone else, or of every user, changes nothing for him.
        return listed(notesQuery(viewer, n, chosen));
    };
    // The whole exam lists alice's notes by question, the undated 201 among them.
    EXPECT_EQ(query(QStringLiteral("Exam One")), (QStringList{"101:alice 101", "102:alice 102", "201:alice 201"}));
    EXPECT_EQ(query(QStringLiteral("Exam One"), db.bob), query(QStringLiteral("Exam One")));
    // A category holds its own questions (chapter 0) and its chapters'.
    EXPECT_EQ(query(QStringLiteral("Routing")), (QStringList{"101:alice 101", "102:alice 102"}));
    EXPECT_EQ(query(QStringLiteral("Static")), QStringList{"102:alice 102"});
    EXPECT_EQ(query(QStringLiteral("Dynamic")), QStringList{});
    EXPECT_EQ(query(QStringLiteral("Switching")), QStringList{"201:alice 201"});
}

TEST_F(NotesBrowserTest, TheAdministratorListsOneUserOrEveryUserInAnyExam)
{
    addNotes();
    db.logInAs(QStringLiteral("Admin"), 0);
    const Viewer viewer = viewerOfLogin();
    const std::vector<TreeNode> tree = FillCategoryinTreeView(viewer);
    const auto query = [&](const QString& exam, const QString& text, std::optional<int> code) {
        const TreeNode n = node(tree, exam, text);
        return listed(notesQuery(viewer, n, code));
    };
    const QString one = QStringLiteral("Exam One");
    // With no user chosen, the administrator sees every user's notes, by question.
    EXPECT_EQ(query(one, one, std::nullopt),
              (QStringList{"101:alice 101", "101:bob 101", "102:alice 102", "103:bob 103", "201:alice 201"}));
    EXPECT_EQ(query(one, one, db.bob), (QStringList{"101:bob 101", "103:bob 103"}));
    EXPECT_EQ(query(one, QStringLiteral("Routing"), std::nullopt),
              (QStringList{"101:alice 101", "101:bob 101", "102:alice 102", "103:bob 103"}));
    EXPECT_EQ(query(one, QStringLiteral("Dynamic"), db.alice), QStringList{});
    // carol has no note in Exam One.
    EXPECT_EQ(query(one, QStringLiteral("Routing"), db.carol), QStringList{});

    // The exam whose path holds "-": its own notes, though question codes
    // repeat Exam One's.
    const QString two = QStringLiteral("Net-Plus");
    // Only Net-Plus's notes come back, though its question codes match Exam One's.
    EXPECT_EQ(query(two, two, std::nullopt), (QStringList{"101:alice two 101", "102:carol two 102"}));
    EXPECT_EQ(query(two, QStringLiteral("Copper"), db.carol), QStringList{"102:carol two 102"});
}

// An exam's name is the stranger's text: one written like a node's key,
// naming another exam's file, selects nothing but its own exam's notes, for
// the student logged into it and for the administrator.
TEST_F(NotesBrowserTest, AnExamNameWrittenLikeAKeyListsOnlyItsOwnExamsNotes)
{
    addNotes();
    // Names that copy a node key's parts, naming Exam One's file and a category and chapter.
    const QString evil[] = {
        QStringLiteral("Evil exam|$|Path-") + db.onePath,
        QStringLiteral("Evil exam      |$|Path-") + db.onePath + QStringLiteral("|$|Category-1|$|Chapter-10"),
        QStringLiteral("Path-") + db.onePath,
    };
    for (const QString& name : evil) {
        SCOPED_TRACE(name.toStdString());
        // alice logs into exam two under the odd name.
        db.logInAs(QStringLiteral("alice"), db.alice, db.twoPath, QStringLiteral("EX2"), name);
        Viewer student = viewerOfLogin();
        db.logInAs(QStringLiteral("Admin"), 0);
        Viewer admin = viewerOfLogin();
        for (const Viewer& viewer : {student, admin}) {
            std::vector<TreeNode> tree;
            // The tree is built for exam two's file, whatever its name says.
            ASSERT_TRUE(FillExamsChaptersCategoriesInTree(tree, db.twoPath, name, viewer.password));
            EXPECT_EQ(tree.front().text, name) << "shown as written";
            const NotesQuery exam = notesQuery(viewer, tree.front(), std::nullopt);
            // The query's path comes from the node's exam file, not from its name.
            EXPECT_EQ(exam.path, db.twoPath);
            // The student lists only his own note; the administrator lists everyone's.
            EXPECT_EQ(listed(exam),
                      viewer.admin ? (QStringList{"101:alice two 101", "102:carol two 102"})
                                   : QStringList{"101:alice two 101"});
            EXPECT_EQ(listed(notesQuery(viewer, node(tree, name, QStringLiteral("Copper")), std::nullopt)),
                      viewer.admin ? QStringList{"102:carol two 102"} : QStringList{});
        }
        // A student's node of another exam (none is offered) still reads
        // only the exam he logged into.
        std::vector<TreeNode> other;
        ASSERT_TRUE(FillExamsChaptersCategoriesInTree(other, db.onePath, QStringLiteral("Exam One"), student.password));
        // For a student, the query stays on the exam he logged into, whichever exam's node is
        // passed.
        EXPECT_EQ(notesQuery(student, other.front(), std::nullopt).path, db.twoPath);
    }
}

TEST_F(NotesBrowserTest, GridRowsCarryTheNoteTheNodeAndTheWholeText)
{
    addNotes();
    db.logInAs(QStringLiteral("Admin"), 0);
    const Viewer viewer = viewerOfLogin();
    const std::vector<TreeNode> tree = FillCategoryinTreeView(viewer);
    NotesGridModel grid;

    const TreeNode chapter = node(tree, QStringLiteral("Net-Plus"), QStringLiteral("Copper"));
    grid.setRows(ShowNotes(notesQuery(viewer, chapter, std::nullopt), viewer.password));
    ASSERT_EQ(grid.rowCount(), 1);
    // The Copper node's query gives one row: carol's note on 102 in exam two.
    EXPECT_EQ(grid.text(0, NotesGridModel::colQuestCode), QStringLiteral("102"));
    // The date is shown day first: 1 March 2024 becomes "01/03/2024".
    EXPECT_EQ(grid.text(0, NotesGridModel::colDate), QStringLiteral("01/03/2024"));
    EXPECT_EQ(grid.text(0, NotesGridModel::colNoteId), QStringLiteral("2"));
    // The row carries the category and chapter codes of the node it was listed under.
    EXPECT_EQ(grid.text(0, NotesGridModel::colCategory), QStringLiteral("1"));
    EXPECT_EQ(grid.text(0, NotesGridModel::colChapter), QStringLiteral("10"));
    EXPECT_EQ(grid.text(0, NotesGridModel::colPath), db.twoPath);
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral("QNo"));
    EXPECT_EQ(grid.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Notes"));

    const TreeNode exam = node(tree, QStringLiteral("Exam One"), QStringLiteral("Exam One"));
    grid.setRows(ShowNotes(notesQuery(viewer, exam, db.alice), viewer.password));
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.text(0, NotesGridModel::colNotes), QStringLiteral("alice 101"));
    // The Notes column shows the first line; colWholeNote keeps the full text with its "\r\n".
    EXPECT_EQ(grid.text(0, NotesGridModel::colWholeNote), QStringLiteral("alice 101\r\nmore of it"));
    // The exam node gives category 0 and chapter 0.
    EXPECT_EQ(grid.text(0, NotesGridModel::colCategory), QStringLiteral("0"));
    EXPECT_EQ(grid.text(0, NotesGridModel::colChapter), QStringLiteral("0"));
    // Row 2 is alice 201, saved with no date.
    EXPECT_EQ(grid.text(2, NotesGridModel::colDate), QString()) << "a note without a day";
}

TEST_F(NotesBrowserTest, AnExamThatCannotBeReadIsLoggedAndListsNothing)
{
    // alice logs into an exam whose file does not exist.
    db.logInAs(QStringLiteral("alice"), db.alice, db.missingPath, QStringLiteral("EX3"), QStringLiteral("Gone"));
    // The log is removed after the login, so only the failed reads' lines are checked.
    removeDebugLog();
    EXPECT_TRUE(FillCategoryinTreeView(viewerOfLogin()).empty());
    NotesQuery query;
    query.path = db.missingPath;
    EXPECT_TRUE(ShowNotes(query, gStartup.gDbPassword).empty());
    const QString log = readDebugLog();
    // The line gives the function, the window, then the parameters: path and exam name, joined by
    // a comma.
    EXPECT_TRUE(log.contains(QStringLiteral(":FillExamsChaptersCategoriesInTree:frmViewNote:Parameters :")
                             + db.missingPath + QStringLiteral(",Gone")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(":ShowNotes:frmViewNote:"))) << log.toStdString();
}

// Another program holding a file: each read says which data could not be
// read, on which file, why and what to do, instead of listing nothing.
TEST_F(NotesBrowserTest, AReadThatFailsSaysWhichDataAndWhy)
{
    db.logInAs(QStringLiteral("Admin"), 0);
    const Viewer admin = viewerOfLogin();
    NotesQuery query;
    query.path = db.onePath;
    // The system database's file, taken from its connection string.
    const QString system = db::Connection::pathFromConnectionString(gStartup.gSysConnStr);
    // Each entry pairs the file to lock with a read that must report one problem naming that file.
    const std::pair<QString, std::function<QStringList()>> reads[] = {
        {db.onePath,
         [&] {
             QStringList problems;
             std::vector<TreeNode> nodes;
             EXPECT_FALSE(FillExamsChaptersCategoriesInTree(nodes, db.onePath, QStringLiteral("Exam One"),
                                                            admin.password, &problems));
             return problems;
         }},
        {db.onePath,
         [&] {
             QStringList problems;
             EXPECT_TRUE(ShowNotes(query, admin.password, &problems).empty());
             return problems;
         }},
        {system,
         [&] {
             QStringList problems;
             // With the system file held, one entry still comes back.
             EXPECT_EQ(FillUsersInCombo(&problems).size(), 1u);
             return problems;
         }},
        {system,
         [&] {
             QStringList problems;
             EXPECT_TRUE(treeExams(admin, &problems).empty());
             return problems;
         }},
    };
    for (const auto& [path, read] : reads) {
        SCOPED_TRACE(path.toStdString());
        // A second connection holds the file exclusively, so the read fails as it would with
        // another program.
        db::Connection other = db::Connection::openFile(path);
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        const QStringList problems = read();
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].contains(path + QStringLiteral(" is in use by another program.\r\n"
                                                               "Close the other program that uses it, then try again.")))
            << problems[0].toStdString();
        // The message uses the program's words, not the word "locked".
        EXPECT_FALSE(problems[0].contains(QStringLiteral("locked")));
        // The rollback frees the file before the next read.
        other.exec(QStringLiteral("ROLLBACK"));
    }
}

} // namespace
