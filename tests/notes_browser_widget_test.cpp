/*
 * Exercises the notes browser (frmViewNote), its note editor (frmEditNote) and its printer window
 * (frmNotePrinter) against a temporary installation seeded with notes for alice, bob and carol on
 * two exams. Each test logs in as a user, opens the browser, drives its widgets, then checks the
 * listed rows, the text stored in the exam database and the messages captured by RecordingUiHooks.
 * The editor and printer open modally, so their checks are registered with whenPageDialogShown
 * before the click that opens them and run while that click is still blocked. Values read inside
 * the dialog are checked only after the opening call returns. TearDown unwires the main window's
 * link and resets startup state, so no test leaves a hook behind for the next.
 */
#include "foundation/ExamBankWriter.h"
#include "foundation/ProgramEnd.h"
#include "foundation/SharedState.h"
#include "foundation/SystemDatabase.h"
#include "foundation/UserWrite.h"
#include "mainwindow/links/NotesBrowserLink.h"
#include "notes/NoteStore.h"
#include "notes/NotesGridModel.h"
#include "notes/windows/frmEditNote.h"
#include "notes/windows/frmNotePrinter.h"
#include "notes/windows/frmViewNote.h"
#include "platform/browser/BrowserView.h"
#include "platform/browser/PagePrinter.h"
#include "platform/ui/WholeTextTips.h"
#include "tests/support/EventWaits.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ModalDialogWaits.h"
#include "tests/support/NotesInstallation.h"
#include "tests/support/PdfPrinterSource.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Limit handed to every waitFor and waitForLoad below: for the printer's report to finish, for its
// page to load and for printing to end.
constexpr int kWait = 30000;
// Installed as gLogin.gAppName in SetUp; the window titles and message titles checked below are
// built from it, e.g. "Ziduver Notes - View Notes".
const QString kTitle = QStringLiteral("Ziduver Notes");
// The main window's question font, handed to the browser.
const QString kPrintFont = QStringLiteral("DejaVu Sans");

// The notes browser's dialogs are given longer to show (their pages load).
template <typename Window> void whenPageDialogShown(std::function<void(Window&)> action)
{
    // The action runs only once a Window shows, so it must be registered before the call that
    // opens the dialog modally, because that call returns only after the dialog closes.
    whenShown<Window>(std::move(action), nullptr, 500);
}

// visualRect is in viewport coordinates, so the double-click goes to the viewport at the centre of
// the row's first cell; in these tests this opens the editor for that row's note.
void doubleClickRow(QTableView* grid, int row)
{
    doubleClickAt(grid->viewport(), grid->visualRect(grid->model()->index(row, 0)).center());
}

// Returns the exam's own top-level node when text equals exam; otherwise the first node anywhere
// in the tree whose text matches exactly and whose topmost ancestor is that exam's node. For
// example, ("Exam One", "Static") skips a "Static" node under Net-Plus.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& exam, const QString& text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        if (top->text(0) != exam)
            continue;
        if (text == exam)
            return top;
        // findItems searches the whole tree, so matches under other exams are filtered out by
        // walking each match up to its root.
        const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        for (QTreeWidgetItem* item : found) {
            QTreeWidgetItem* root = item;
            while (root->parent())
                root = root->parent();
            if (root == top)
                return item;
        }
    }
    // Non-fatal: the test goes on and the caller receives nullptr, which only the description test
    // guards with ASSERT_NE.
    ADD_FAILURE() << "no node " << text.toStdString();
    return nullptr;
}

// home is declared before db because the installation is built inside it; hooks captures every
// message box and answers queued questions.
class NotesBrowserWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLogin.gAppName = kTitle;
        // Exam one gets alice 101 (two lines joined by CRLF), bob 101 with markup characters,
        // alice 102 and bob 103; exam two gets carol 102. Only alice's first note id is kept, for
        // the stored-text checks.
        aliceOnOne = db.note(db.one(), db.alice, 101, QStringLiteral("alice 101\r\nmore of it"));
        db.note(db.one(), db.bob, 101, QStringLiteral("bob <101> & co"));
        db.note(db.one(), db.alice, 102, QStringLiteral("alice 102"));
        db.note(db.one(), db.bob, 103, QStringLiteral("bob 103"));
        db.note(db.two(), db.carol, 102, QStringLiteral("carol two 102"));
    }
    void TearDown() override
    {
        // Clears the link that the modal-open test wires, then settles pending events before the
        // startup state is reset.
        NotesBrowserLink::wire({});
        settle(20);
        resetStartupState();
    }

    // No parent, and shown at once so visibility checks such as cmbUser->isVisible() hold. The
    // returned pointer is a local of the test body, so the window is gone before TearDown runs.
    std::unique_ptr<frmViewNote> open()
    {
        auto window = std::make_unique<frmViewNote>(nullptr, kPrintFont);
        window->show();
        return window;
    }
    // The question code and first line of every listed note.
    static QStringList listed(const frmViewNote& window)
    {
        // Each row becomes "code:first line", e.g. "101:alice 101" for the two-line note, since
        // colNotes holds only the note's first line.
        QStringList rows;
        for (int row = 0; row < window.notes()->rowCount(); ++row)
            rows << window.notes()->text(row, NotesGridModel::colQuestCode) + QLatin1Char(':')
                    + window.notes()->text(row, NotesGridModel::colNotes);
        return rows;
    }
    QString storedText(qint64 noteId)
    {
        // Reads exam one's database directly, bypassing the grid; stored text keeps CRLF line
        // breaks, which is why the expectations below use "\r\n".
        return db.one()
            .scalar(QStringLiteral("SELECT Qn_noteDesc FROM Qe_UserNotes WHERE Qn_NoteID = ?"), {noteId})
            .toString();
    }

    TempHome home;
    NotesInstallation db{home};
    RecordingUiHooks hooks;
    // Set in SetUp to the id of alice's note on question 101 in exam one.
    qint64 aliceOnOne = 0;
};

TEST_F(NotesBrowserWindowTest, TheAdministratorBrowsesEveryExamAndChoosingAUserRefreshes)
{
    // An administrator gets the user combo and a tree node for each exam.
    db.logInAs(QStringLiteral("Admin"), 0);
    auto w = open();
    EXPECT_EQ(w->windowTitle(), kTitle + QStringLiteral(" - View Notes"));
    EXPECT_TRUE(w->cmbUser->isVisible());
    QStringList users;
    for (int i = 0; i < w->cmbUser->count(); ++i)
        users << w->cmbUser->itemText(i);
    // "<All>" comes first, so index 2 is bob and index 0 means every user.
    EXPECT_EQ(users, (QStringList{"<All>", "alice", "bob", "carol"}));
    ASSERT_EQ(w->grdChapters->topLevelItemCount(), 2);
    EXPECT_EQ(w->grdChapters->topLevelItem(0)->text(0), QStringLiteral("Exam One"));
    EXPECT_TRUE(w->grdChapters->topLevelItem(0)->font(0).bold());
    EXPECT_TRUE(w->grdChapters->topLevelItem(0)->isExpanded());
    EXPECT_EQ(w->grdChapters->topLevelItem(1)->text(0), QStringLiteral("Net-Plus"));
    // The first exam's node starts selected, which is why every note of exam one is already
    // listed.
    EXPECT_EQ(w->grdChapters->currentItem(), w->grdChapters->topLevelItem(0));
    EXPECT_EQ(listed(*w), (QStringList{"101:alice 101", "101:bob <101> & co", "102:alice 102", "103:bob 103"}));
    // The id and whole-note columns stay in the model but are hidden; only the first-line column
    // shows.
    EXPECT_TRUE(w->grdViewNotes->isColumnHidden(NotesGridModel::colNoteId));
    EXPECT_TRUE(w->grdViewNotes->isColumnHidden(NotesGridModel::colWholeNote));
    EXPECT_FALSE(w->grdViewNotes->isColumnHidden(NotesGridModel::colNotes));

    // Changing the user refilters the list at once, with no further action.
    w->cmbUser->setCurrentIndex(2); // bob
    EXPECT_EQ(listed(*w), (QStringList{"101:bob <101> & co", "103:bob 103"}));
    // The user filter and the chosen node combine: bob has no note under Static, so the list is
    // empty.
    w->grdChapters->setCurrentItem(findNode(w->grdChapters, QStringLiteral("Exam One"), QStringLiteral("Static")));
    EXPECT_EQ(listed(*w), QStringList{});
    // With "<All>" under Static only alice's 102 remains.
    w->cmbUser->setCurrentIndex(0);
    EXPECT_EQ(listed(*w), QStringList{"102:alice 102"});
    // A node of the second exam lists that exam's note, and its hidden path column names the
    // second exam's file.
    w->grdChapters->setCurrentItem(findNode(w->grdChapters, QStringLiteral("Net-Plus"), QStringLiteral("Copper")));
    EXPECT_EQ(listed(*w), QStringList{"102:carol two 102"});
    EXPECT_EQ(w->notes()->text(0, NotesGridModel::colPath), db.twoPath);
    EXPECT_TRUE(hooks.messages().empty());
    // Every busy marker raised while loading must have been ended.
    EXPECT_EQ(hooks.busyDepth(), 0);
}

// A login is a user's text: one that reads "<All>" lists that user's notes
// when his entry is chosen, not everyone's.
TEST_F(NotesBrowserWindowTest, AUserCalledAllIsOneUser)
{
    // A real user whose login is literally "<All>"; he is appended after the existing users at
    // index 4, apart from the entry at index 0.
    SystemDatabase::NewUser user;
    user.login = QStringLiteral("<All>");
    user.password = QStringLiteral("ALL");
    const int named = SystemDatabase().addUser(user);
    db.note(db.one(), named, 102, QStringLiteral("named all 102"));
    db.logInAs(QStringLiteral("Admin"), db.admin);
    auto w = open();
    ASSERT_EQ(w->cmbUser->count(), 5);
    EXPECT_EQ(w->cmbUser->itemText(4), QStringLiteral("<All>"));
    w->cmbUser->setCurrentIndex(4);
    EXPECT_EQ(listed(*w), QStringList{"102:named all 102"});
    w->cmbUser->setCurrentIndex(0);
    // Exam one now holds five notes in all: the four seeded ones plus the one written for the new
    // user.
    EXPECT_EQ(listed(*w).size(), 5);
}

TEST_F(NotesBrowserWindowTest, BesideLongNamesANotesLineReadsWholeAndItsTipHoldsTheWholeNote)
{
    // A category with a long name, so its tree node is wide and competes with the notes grid for
    // width.
    ExamBankWriter(db.one()).addCategory(
        {3, QStringLiteral("Routing protocols of every kind, interior and exterior, with their timers"), false});
    const QString firstLine = QStringLiteral("Static routes win over OSPF by distance");
    // A two-line note on question 201 and a one-line note on 103, to compare the tips of the two
    // kinds.
    db.note(db.one(), db.alice, 201, firstLine + QStringLiteral("\r\nunless the distance is set"));
    db.note(db.one(), db.alice, 103, QStringLiteral("One line only"));
    db.logInAs(QStringLiteral("alice"), db.alice);
    auto w = open();
    // Settling lets the layout apply before widths are measured.
    settle();
    w->grdChapters->setCurrentItem(w->grdChapters->topLevelItem(0));
    settle();
    QAbstractItemModel* notes = w->grdViewNotes->model();
    ASSERT_EQ(listed(*w), (QStringList{"101:alice 101", "102:alice 102", "201:" + firstLine, "103:One line only"}));
    // Row 2 is the note on question 201, whose first line is checked for being shown whole.
    const QModelIndex first = notes->index(2, NotesGridModel::colNotes);
    EXPECT_FALSE(textIsCut(w->grdViewNotes, first)) << "the notes keep their share beside the wide tree";
    EXPECT_GE(w->grdViewNotes->width(), w->grdChapters->width());
    // The tip carries the whole note, its CRLF included, not just the first line shown in the
    // cell.
    EXPECT_EQ(first.data(Qt::ToolTipRole).toString(), firstLine + QStringLiteral("\r\nunless the distance is set"));
    EXPECT_FALSE(notes->index(3, NotesGridModel::colNotes).data(Qt::ToolTipRole).isValid())
        << "a note of one line that reads whole needs no tip";
}

TEST_F(NotesBrowserWindowTest, AUserSeesHisExamAndHisNotesOnly)
{
    // A student logs in with his exam: the user combo is hidden and the tree has a single exam.
    db.logInAs(QStringLiteral("alice"), db.alice);
    auto w = open();
    EXPECT_FALSE(w->cmbUser->isVisible());
    ASSERT_EQ(w->grdChapters->topLevelItemCount(), 1);
    EXPECT_EQ(listed(*w), (QStringList{"101:alice 101", "102:alice 102"}));
    w->grdChapters->setCurrentItem(findNode(w->grdChapters, QStringLiteral("Exam One"), QStringLiteral("Static")));
    EXPECT_EQ(listed(*w), QStringList{"102:alice 102"});
}

// An exam's description is the stranger's text. Written like the tree's
// node keys, naming another exam's file (padded with blanks so the list
// hides it), it steers neither the list, nor the editor's save, nor the
// printout: each reads the exam the description belongs to.
TEST_F(NotesBrowserWindowTest, ADescriptionWrittenLikeAKeyShowsNoOtherExamsNotes)
{
    // Gives alice a note on exam two, so both exams have an alice note on question 101 that a
    // wrong lookup could confuse.
    const qint64 aliceOnTwo = db.note(db.two(), db.alice, 101, QStringLiteral("alice two 101"));
    const QString names[] = {
        QStringLiteral("Evil exam|$|Path-") + db.onePath,
        QStringLiteral("Evil exam") + QString(60, QLatin1Char(' ')) + QStringLiteral("|$|Path-") + db.onePath,
    };
    // The system database is opened directly to rewrite exam two's description for the
    // administrator passes.
    db::Connection system = db::Connection::openFile(db::Connection::pathFromConnectionString(gStartup.gSysConnStr));
    // Expected first line of alice's exam-two note; it is updated after every pass because each
    // pass saves a new text.
    QString current = QStringLiteral("alice two 101");
    for (const QString& name : names) {
        for (const bool admin : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (admin ? " / administrator" : " / student"));
            hooks.clear();
            // The administrator finds the description in the exam table, while the student is
            // logged in with exam two, "EX2" and the description as his exam.
            if (admin) {
                db.logInAs(QStringLiteral("Admin"), db.admin);
                system.exec(QStringLiteral("UPDATE Bq_Exam SET be_desc = ? WHERE be_path = ?"), {name, db.twoPath});
            } else {
                db.logInAs(QStringLiteral("alice"), db.alice, db.twoPath, QStringLiteral("EX2"), name);
            }
            // The admin flag and the name's length make each pass's text unique, so a save from an
            // earlier pass cannot match by chance.
            const QString edited = QStringLiteral("edited on two %1 %2").arg(admin).arg(name.size());
            auto w = open();
            // With exam equal to text, findNode returns the top-level node bearing the
            // description.
            QTreeWidgetItem* exam = findNode(w->grdChapters, name, name);
            ASSERT_NE(exam, nullptr);
            w->grdChapters->setCurrentItem(exam);
            if (admin) {
                // Before filtering, the administrator sees both users' notes on exam two; index 1
                // of the combo is alice.
                EXPECT_EQ(listed(*w), (QStringList{"102:carol two 102", "101:" + current}));
                w->cmbUser->setCurrentIndex(1); // alice
            }
            ASSERT_EQ(listed(*w), QStringList{"101:" + current});

            QString path;
            whenPageDialogShown<frmEditNote>([&](frmEditNote& e) {
                path = e.lblExamPath->text();
                e.cmdEdit->click();
                e.txtNoteContents->setPlainText(edited);
                e.cmdSave->click();
                e.cmdCancel->click();
            });
            doubleClickRow(w->grdViewNotes, 0);
            // The editor showed exam two's path and saved into exam two, while alice's note on
            // exam one kept its text.
            EXPECT_EQ(path, db.twoPath);
            EXPECT_EQ(
                db.two()
                    .scalar(QStringLiteral("SELECT Qn_noteDesc FROM Qe_UserNotes WHERE Qn_NoteID = ?"), {aliceOnTwo})
                    .toString(),
                edited);
            EXPECT_EQ(storedText(aliceOnOne), QStringLiteral("alice 101\r\nmore of it"));
            current = edited;

            w->chkPrintQA->setChecked(true);
            w->chkExplanaton->setChecked(true);
            QString page;
            whenPageDialogShown<frmNotePrinter>([&](frmNotePrinter& p) {
                // The page is read only after the report is done; Command2 is clicked in every
                // case so that cmdViewCurrent returns.
                if (waitFor([&] { return p.reportDone(); }, kWait))
                    page = p.pageHtml();
                p.Command2->click();
            });
            w->cmdViewCurrent->click();
            EXPECT_TRUE(page.contains(edited)) << page.toStdString();
            // None of exam one's notes may reach the printout.
            for (const char* other : {"alice 101", "alice 102", "bob 103"})
                EXPECT_FALSE(page.contains(QString::fromLatin1(other))) << other;
            EXPECT_TRUE(hooks.messages().empty()) << hooks.messageTexts().join(QLatin1Char('|')).toStdString();
            // The window is destroyed and events settled before the next pass logs in again.
            w.reset();
            settle(20);
        }
    }
}

TEST_F(NotesBrowserWindowTest, TheMainWindowsLinkOpensTheBrowserModally)
{
    db.logInAs(QStringLiteral("alice"), db.alice);
    // Once wired to showBrowser, the link opens the browser modally, so the rows are read inside
    // the shown callback and cmdExit lets open return.
    NotesBrowserLink::wire(&frmViewNote::showBrowser);
    QStringList seen;
    whenPageDialogShown<frmViewNote>([&](frmViewNote& w) {
        seen = listed(w);
        w.cmdExit->click();
    });
    NotesBrowserLink::open(nullptr, kPrintFont);
    EXPECT_EQ(seen, (QStringList{"101:alice 101", "102:alice 102"}));
}

TEST_F(NotesBrowserWindowTest, EditingANoteSavesItWithItsLineBreaksAndRefreshesTheList)
{
    db.logInAs(QStringLiteral("alice"), db.alice);
    auto w = open();
    // Every default is the opposite of its expected value, so an editor that never showed fails
    // each check.
    struct Seen {
        QString category, examId, path, noteId, question, text;
        bool locked = false, saveOn = true, editOn = false;
        bool unlockedByKey = false, saveOnAfterKey = false;
        bool saveOnAfterSave = true, editOnAfterSave = false;
        QStringList listedAfterSave;
    } seen;
    whenPageDialogShown<frmEditNote>([&](frmEditNote& e) {
        seen.category = e.lblCategory->text();
        seen.examId = e.lblExamID->text();
        seen.path = e.lblExamPath->text();
        seen.noteId = e.txtNoteID->text();
        seen.question = e.txtQuestion->text();
        seen.text = e.txtNoteContents->toPlainText();
        seen.locked = e.txtNoteContents->isReadOnly();
        seen.saveOn = e.cmdSave->isEnabled();
        seen.editOn = e.cmdEdit->isEnabled();
        // Typing starts editing, and the key goes into the text.
        e.txtNoteContents->moveCursor(QTextCursor::End);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(e.txtNoteContents, &key);
        seen.unlockedByKey = !e.txtNoteContents->isReadOnly();
        seen.saveOnAfterKey = e.cmdSave->isEnabled() && !e.cmdEdit->isEnabled();
        seen.text += QStringLiteral(" | ") + e.txtNoteContents->toPlainText();
        // Typed with a plain line break; the expectation below shows it stored with CRLF.
        e.txtNoteContents->setPlainText(QStringLiteral("edited first\nsecond <line>"));
        e.cmdSave->click();
        seen.saveOnAfterSave = e.cmdSave->isEnabled();
        seen.editOnAfterSave = e.cmdEdit->isEnabled();
        // Read while the editor is still open: the browser has already refreshed its list after
        // the save.
        seen.listedAfterSave = listed(*w);
        e.cmdCancel->click();
    });
    doubleClickRow(w->grdViewNotes, 0);

    EXPECT_EQ(seen.category, QStringLiteral("Exam One"));
    EXPECT_EQ(seen.examId, QStringLiteral("EX1"));
    EXPECT_EQ(seen.path, db.onePath);
    EXPECT_EQ(seen.noteId, QString::number(aliceOnOne));
    EXPECT_EQ(seen.question, QStringLiteral("101"));
    EXPECT_EQ(seen.text, QStringLiteral("alice 101\nmore of it | alice 101\nmore of itx"));
    EXPECT_TRUE(seen.locked);
    EXPECT_FALSE(seen.saveOn);
    EXPECT_TRUE(seen.editOn);
    EXPECT_TRUE(seen.unlockedByKey);
    EXPECT_TRUE(seen.saveOnAfterKey);
    EXPECT_FALSE(seen.saveOnAfterSave);
    EXPECT_TRUE(seen.editOnAfterSave);
    EXPECT_EQ(seen.listedAfterSave, (QStringList{"101:edited first", "102:alice 102"}));
    EXPECT_EQ(storedText(aliceOnOne), QStringLiteral("edited first\r\nsecond <line>"));
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(NotesBrowserWindowTest, AFailedSaveTellsWhyAndKeepsTheTextAndSave)
{
    db.logInAs(QStringLiteral("alice"), db.alice);
    auto w = open();
    bool saveStillOn = false;
    QString kept;
    bool closedWithoutSaving = false;
    {
        // Refuses updates to Qe_UserNotes in exam one only within this block, so the later reads
        // of stored text are not affected.
        FailingWrites refuse(db.onePath, QStringLiteral("Qe_UserNotes"), 0, FailingWrites::Write::Update);
        whenPageDialogShown<frmEditNote>([&](frmEditNote& e) {
            e.cmdEdit->click();
            e.txtNoteContents->setPlainText(QStringLiteral("never stored"));
            e.cmdSave->click();
            saveStillOn = e.cmdSave->isEnabled() && !e.cmdEdit->isEnabled();
            kept = e.txtNoteContents->toPlainText();
            // The unsaved text is then given up on purpose.
            hooks.answerNext(ResultDiscard);
            e.cmdCancel->click();
            closedWithoutSaving = true;
        });
        doubleClickRow(w->grdViewNotes, 0);
    }
    EXPECT_TRUE(closedWithoutSaving);
    EXPECT_TRUE(saveStillOn);
    EXPECT_EQ(kept, QStringLiteral("never stored"));
    ASSERT_EQ(hooks.messages().size(), 2u);
    // The failure message names the table as FailingWrites reports it and carries the application
    // title.
    EXPECT_TRUE(hooks.messages()[0].text.contains(FailingWrites::toldAs(QStringLiteral("Qe_UserNotes"))))
        << hooks.messages()[0].text.toStdString();
    EXPECT_EQ(hooks.messages()[0].title, kTitle);
    EXPECT_EQ(storedText(aliceOnOne), QStringLiteral("alice 101\r\nmore of it"));
    EXPECT_EQ(listed(*w), (QStringList{"101:alice 101", "102:alice 102"}));
}

// Close, Escape and the title bar's close with unsaved changes ask; Go Back
// keeps the window and the text, Save stores it, Discard leaves the note as
// stored. Without changes nothing is asked.
TEST_F(NotesBrowserWindowTest, ClosingTheEditorWithUnsavedChangesAsksToSaveDiscardOrGoBack)
{
    db.logInAs(QStringLiteral("alice"), db.alice);
    auto w = open();
    const QString stored = QStringLiteral("alice 101\r\nmore of it");
    // Each case closes the editor its own way, queues answers for the questions asked, and gives
    // the number of questions expected and the stored text afterwards.
    const struct {
        const char* name;
        std::function<void(frmEditNote&)> close;
        std::vector<int> answers;
        int asked;
        QString storedAfter;
    } cases[] = {
        {"Close, save", [](frmEditNote& e) { e.cmdCancel->click(); }, {ResultYes}, 1, QStringLiteral("Close, save")},
        {"Close, go back, then discard", [](frmEditNote& e) { e.cmdCancel->click(); },
         {ResultNoOrCancel, ResultDiscard}, 2, stored},
        {"Escape, discard",
         [](frmEditNote& e) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&e, &escape);
         },
         {ResultDiscard}, 1, stored},
        {"title bar, discard", [](frmEditNote& e) { e.close(); }, {ResultDiscard}, 1, stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.clear();
        for (const int answer : c.answers)
            hooks.answerNext(answer);
        bool openAfterGoBack = false;
        QString textAfterGoBack;
        bool closed = false;
        whenPageDialogShown<frmEditNote>([&](frmEditNote& e) {
            e.cmdEdit->click();
            // What the browser listed after an earlier case is what is typed now.
            e.txtNoteContents->setPlainText(QString::fromLatin1(c.name));
            // Answering the first Cancel with NoOrCancel keeps the editor open with its text;
            // c.close then clicks Cancel again, and that question is answered Discard.
            if (c.answers.front() == ResultNoOrCancel) {
                e.cmdCancel->click();
                openAfterGoBack = e.isVisible();
                textAfterGoBack = e.txtNoteContents->toPlainText();
            }
            c.close(e);
            closed = !e.isVisible();
            // done(0) closes an editor left open, so the double-click returns and the test cannot
            // hang.
            if (!closed)
                e.done(0);
        });
        doubleClickRow(w->grdViewNotes, 0);
        EXPECT_TRUE(closed);
        EXPECT_EQ(hooks.messages().size(), size_t(c.asked));
        for (const auto& m : hooks.messages())
            EXPECT_EQ(m.style, SaveDiscardCancel);
        if (c.answers.front() == ResultNoOrCancel) {
            EXPECT_TRUE(openAfterGoBack);
            EXPECT_EQ(textAfterGoBack, QString::fromLatin1(c.name));
        }
        EXPECT_EQ(storedText(aliceOnOne), c.storedAfter);
        QString message;
        // Restores alice's note after each case, so every case starts from the same stored text;
        // the plain line break given here is stored as CRLF, as the next case's expectation of
        // stored shows.
        const notestore::NoteEdit edit{
            db.onePath, gStartup.gDbPassword, {}, aliceOnOne, 101, db.alice, QStringLiteral("alice 101\nmore of it")};
        ASSERT_TRUE(
            notestore::updateNoteText(edit, UserAccount{gLogin.gUserCode.toInt(), gStartup.gSysConnStr}, message));
    }

    // Saved, or never changed: Close closes without a word.
    hooks.clear();
    // After a save nothing is unsaved, so Close must close without a question.
    bool closed = false;
    whenPageDialogShown<frmEditNote>([&](frmEditNote& e) {
        e.cmdEdit->click();
        e.txtNoteContents->setPlainText(QStringLiteral("saved first"));
        e.cmdSave->click();
        e.cmdCancel->click();
        closed = !e.isVisible();
        if (!closed)
            e.done(0);
    });
    doubleClickRow(w->grdViewNotes, 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(hooks.messages().empty());
}

// The program's end saves an unsaved edit as Save would and closes the
// editor without asking; a save that fails is logged, nobody is asked.
TEST_F(NotesBrowserWindowTest, TheProgramsEndSavesAnUnsavedEditAndAsksNothing)
{
    db.logInAs(QStringLiteral("alice"), db.alice);
    auto w = open();
    // Both passes expect the first pass's text stored: in the second pass the refused write leaves
    // the earlier text in place, and no message is shown either way.
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "a failing save" : "a save");
        hooks.clear();
        std::optional<FailingWrites> refuse;
        if (failing)
            refuse.emplace(db.onePath, QStringLiteral("Qe_UserNotes"), 0, FailingWrites::Write::Update);
        bool closed = false;
        whenPageDialogShown<frmEditNote>([&](frmEditNote& e) {
            e.cmdEdit->click();
            e.txtNoteContents->setPlainText(failing ? QStringLiteral("never stored")
                                                    : QStringLiteral("typed as the\nprogram ended"));
            // Ending is marked and the ending saves run before close, so the editor saves without
            // asking; the mark is cleared once the editor returns so later passes ask normally.
            setProgramEnding(true);
            runEndingSaves();
            e.close();
            closed = !e.isVisible();
            if (!closed)
                e.done(0);
        });
        doubleClickRow(w->grdViewNotes, 0);
        setProgramEnding(false);
        // The refusal is lifted before the stored text is read.
        refuse.reset();
        EXPECT_TRUE(closed);
        EXPECT_TRUE(hooks.messages().empty());
        EXPECT_EQ(storedText(aliceOnOne), QStringLiteral("typed as the\r\nprogram ended"));
    }
}

TEST_F(NotesBrowserWindowTest, ExportingAnEmptyListSaysSo)
{
    // carol has no notes in the exam she sees, so the list is empty.
    db.logInAs(QStringLiteral("carol"), db.carol);
    auto w = open();
    ASSERT_EQ(w->notes()->rowCount(), 0);
    w->cmdViewCurrent->click();
    EXPECT_EQ(hooks.messageTexts(), QStringList{"Notes not available"});
    // Had a printer window opened, it would be the active modal widget instead of the browser.
    EXPECT_EQ(QApplication::activeModalWidget(), w.get()) << "no printer opened";
}

TEST_F(NotesBrowserWindowTest, ExportPrintsTheListedNotesOfEveryUserToPdf)
{
    // Printing is directed into notes.pdf in the temporary home; asked counts how often the print
    // dialog was requested.
    PdfPrinterSource pdf(home.file("notes.pdf"));
    db.logInAs(QStringLiteral("Admin"), 0);
    auto w = open();
    // As administrator with "<All>", all four of exam one's seeded notes must be printed under
    // Routing.
    w->grdChapters->setCurrentItem(findNode(w->grdChapters, QStringLiteral("Exam One"), QStringLiteral("Routing")));
    w->chkPrintQA->setChecked(true);
    QString page, shown, title;
    bool printOn = false, printed = false;
    int asked = -1;
    whenPageDialogShown<frmNotePrinter>([&](frmNotePrinter& p) {
        title = p.windowTitle();
        // If the report or the page never finishes, the printer is closed so that cmdViewCurrent
        // still returns.
        if (!waitFor([&] { return p.reportDone(); }, kWait) || !p.www1->waitForLoad(kWait)) {
            ADD_FAILURE() << "no page";
            p.Command2->click();
            return;
        }
        page = p.pageHtml();
        // The rendered text, in which bob's markup characters must appear literally.
        shown = p.www1->runScript(QStringLiteral("document.body.innerText"), kWait).toString();
        printOn = p.Command1->isEnabled();
        p.Command1->click();
        printed = waitFor([&] { return !p.printing(); }, kWait);
        asked = pdf.asked;
        p.Command2->click();
    });
    w->cmdViewCurrent->click();

    EXPECT_EQ(title, kTitle + QStringLiteral(" - Print Notes"));
    EXPECT_TRUE(printOn);
    // Every user's notes listed under the category, in the order listed.
    for (const char* text : {"alice 101", "bob <101> & co", "alice 102", "bob 103"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
    // One "Note:" heading per printed note, and four notes are expected.
    EXPECT_EQ(page.count(QStringLiteral("<b>Note:</b>")), 4);
    // The font handed to the browser in open() appears in the page's markup.
    EXPECT_TRUE(page.contains(QStringLiteral("<font face=\"DejaVu Sans\" size=2>")));
    EXPECT_TRUE(printed);
    EXPECT_EQ(asked, 1) << "no default printer: the print dialog";
    EXPECT_GE(pdfPageCount(home.file("notes.pdf")), 1);
    // A text PDF: the notes' words are in it.
    const QString text = pdfText(home.file("notes.pdf")).simplified();
    // A null text means the PDF could not be read as text at all.
    ASSERT_FALSE(text.isNull()) << "pdftotext is missing (tools/install-deps.sh installs it)";
    EXPECT_TRUE(text.contains("bob <101> & co")) << text.toStdString();
    EXPECT_TRUE(hooks.messages().empty()) << hooks.messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(NotesBrowserWindowTest, PrinterWithNothingToPrintSaysSoAndKeepsCloseOn)
{
    PdfPrinterSource pdf(home.file("direct.pdf"));
    // A request made directly, without the browser: carol on exam one, questions 101 and 102.
    notesreport::NotesReportRequest request;
    request.examPath = db.onePath;
    request.userCode = db.carol; // no notes in Exam One
    request.questCodes = {101, 102};
    {
        // Scoped so that this printer is destroyed before the second run begins.
        frmNotePrinter printer(request);
        printer.show();
        ASSERT_TRUE(waitFor([&] { return printer.reportDone(); }, kWait));
        EXPECT_TRUE(printer.noQuestions());
        EXPECT_EQ(hooks.messageTexts(), QStringList{"No Questions available"});
        // With nothing to print, Close stays enabled while Print is disabled and the page stays
        // empty.
        EXPECT_TRUE(printer.Command2->isEnabled());
        EXPECT_FALSE(printer.Command1->isEnabled());
        EXPECT_TRUE(printer.pageHtml().isEmpty());
    }

    // The next run starts afresh; with a default printer it prints unasked.
    hooks.clear();
    // With a default printer set to write a PDF file, Print prints without showing the dialog, so
    // asked stays 0.
    pdf.defaultPrinter = true;
    // The program's shared printer, set up here before the second printer window is created.
    QPrinter& programs = PagePrinter::program().printer();
    programs.setOutputFormat(QPrinter::PdfFormat);
    programs.setOutputFileName(home.file("direct.pdf"));
    request.userCode = db.alice;
    frmNotePrinter printer(request);
    printer.show();
    ASSERT_TRUE(waitFor([&] { return printer.reportDone(); }, kWait));
    EXPECT_FALSE(printer.noQuestions());
    ASSERT_TRUE(printer.www1->waitForLoad(kWait));
    printer.Command1->click();
    ASSERT_TRUE(waitFor([&] { return !printer.printing(); }, kWait));
    EXPECT_EQ(pdf.asked, 0);
    EXPECT_GE(pdfPageCount(home.file("direct.pdf")), 1);
    EXPECT_TRUE(hooks.messages().empty());
}

} // namespace
