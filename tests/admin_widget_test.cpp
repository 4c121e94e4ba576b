/*
 * Drives the admin preferences window end to end over a real system database and exam files in a
 * temporary home: the user settings tab, the administrative settings tab, attaching and detaching
 * exams, and how every command behaves while another program holds a database locked. AdminWindow
 * resets the startup state, logs in as the administrator, adds Admin, ann and bob, attaches two
 * exams, registers a third whose file does not exist, and gives ann the right to EXA. runWindow
 * shows the window modally and runs each test body from a zero-delay timer inside the modal loop.
 * RecordingUiHooks records every message and answers questions from a queue, and settle lets
 * queued handlers run after each simulated click, key or tick.
 */
#include "admin/AdminTexts.h"
#include "admin/links/UnloadMainWindowLink.h"
#include "admin/windows/frmAdminPref.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "foundation/SystemDatabase.h"
#include "foundation/UserRights.h"
#include "foundation/windows/frmDBSel.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "tests/support/EventWaits.h"
#include "tests/support/ExamDbFixture.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/TempHome.h"
#include "tests/support/TempSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QKeyEvent>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The lists read through their models: the texts of a column, the texts of
// the ticked rows.
QStringList texts(const QAbstractItemView* list, int column = 0)
{
    // Reads the display text of each row in the given column through the view's model, so the same
    // helper serves tree widgets, table widgets and model-backed lists.
    QStringList out;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, column).data().toString();
    return out;
}

QStringList ticked(const QAbstractItemView* list)
{
    QStringList out;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            out << model->index(row, 0).data().toString();
    return out;
}

// Reads column 0 of a grid: logins in the user grid, and exam codes when given the login form's
// exam grid.
QStringList logins(const QAbstractItemView* grid)
{
    return texts(grid, 0);
}

// The administrator picks a row of the user list.
void pickRow(QAbstractItemView* grid, int row)
{
    // Changing the current index is what the window reacts to when the administrator picks a row;
    // no mouse event is sent.
    grid->setCurrentIndex(grid->model()->index(row, 0));
}

// "add edit delete save cancel login" as 1/0.
std::string buttons(const frmAdminPref& w)
{
    // The order matches the ProfileButtons cases, with Command1 as cancel and the login box last,
    // so "111000" means add, edit and delete on and the rest off.
    std::string out;
    for (const QWidget* control :
         {static_cast<QWidget*>(w.cmdAdd), static_cast<QWidget*>(w.cmdEdit), static_cast<QWidget*>(w.cmdDelete),
          static_cast<QWidget*>(w.cmdOK), static_cast<QWidget*>(w.Command1), static_cast<QWidget*>(w.txtLogID)})
        out += control->isEnabled() ? '1' : '0';
    return out;
}

// The administrator's tick on a list item, and the queued handler it runs.
void tick(QTreeWidgetItem* item, bool on)
{
    // Setting the check state makes the window's handler run as if the administrator clicked the
    // box; the settle that follows gives its queued part time to run before the test looks.
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    settle(20);
}

// The same on a row of a list with a model, as the view sets it.
void tick(QAbstractItemView* list, int row, bool on)
{
    // Goes through setData with the check-state role, the path a view takes when a box is clicked.
    list->model()->setData(list->model()->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    settle(20);
}

class AdminWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Startup state is reset before the fixture is made so globals left by an earlier test do
        // not leak in. The logged-in user is the administrator with user code "0".
        resetStartupState();
        fixture = std::make_unique<ExamDbFixture>(home);
        gLogin.gAppName = QStringLiteral("Ziduver Test");
        gLogin.gLoginId = QStringLiteral("ADMIN");
        gLogin.gUserCode = QStringLiteral("0");
        system = fixture->openSystem();
        SystemDatabase rows(system);
        admin = rows.addUser({QStringLiteral("Admin"), QStringLiteral("ADMIN")});
        ann = rows.addUser({QStringLiteral("ann"), QStringLiteral("pa"), QStringLiteral("Ann")});
        bob = rows.addUser({QStringLiteral("bob"), QStringLiteral("pb"), QStringLiteral("Bob")});
        // The exam names sort the other way round from the codes ("Alpha" is EXB), so the test can
        // tell a list ordered by description (EXB, EXA) from one ordered by code (EXA, EXB).
        examA = attach("EXA", "Zeta exam", QStringLiteral("Data/a/a.qzr"));
        examB = attach("EXB", "Alpha exam", QStringLiteral("Data/b/b.qzr"));
        // EXG is registered but its file is never created; the permission list is expected to
        // leave it out.
        rows.addExam(home.file(QStringLiteral("Data/g/gone.qzr")), QStringLiteral("EXG"), QStringLiteral("Gone"));
        QString error;
        // ann's right to EXA is written through the same Gen_UpdateRights the window uses; the
        // assertion stops the test here if that write fails.
        ASSERT_TRUE(Gen_UpdateRights(ann, true, examA, QStringLiteral("EXA"), error, QStringLiteral("ann")));
    }
    // The file chooser is static on frmAdminPref, so a stub left by one test would otherwise
    // answer the next test's dialogs.
    void TearDown() override { frmAdminPref::setFileChooser({}); }

    // Creates the exam file and registers it in the system database under its code and name, then
    // returns its path.
    QString attach(const char* code, const char* name, const QString& relative)
    {
        ExamDbOptions options;
        options.examCode = QString::fromLatin1(code);
        options.examName = QString::fromLatin1(name);
        const QString path = fixture->createExam(relative, options);
        SystemDatabase(system).addExam(path, options.examCode, options.examName);
        return path;
    }
    QStringList rightsOf(int user)
    {
        QStringList out;
        for (const db::Row& row : system.query(QStringLiteral("SELECT Bue_Exam, Bue_HaveRight FROM Bq_User_vs_Exams "
                                                              "WHERE Bue_User = ? ORDER BY Bue_Exam"),
                                               {user}))
            out << row.text(0) + QLatin1Char('=') + row.text(1);
        return out;
    }
    // The stub returns the fixed path and ignores its three arguments, standing in for the file
    // dialog.
    void chooseFile(const QString& path)
    {
        frmAdminPref::setFileChooser([path](QWidget*, const QString&, const QString&) { return path; });
    }

    // Runs the window modally as the program does; the body works in it, and
    // the window is closed afterwards if it is still open.
    void runWindow(const std::function<void(frmAdminPref&)>& body)
    {
        // ran is set only when the body returns, so a body cut short by an ASSERT leaves it false
        // and the check after showModal reports it.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            frmAdminPref* window = frmAdminPref::current();
            if (!window) {
                ADD_FAILURE() << "the window did not load: " << ui.messageTexts().join('|').toStdString();
                return;
            }
            // The destructor runs whenever the timer lambda leaves, including through a failed
            // ASSERT, so the modal loop always ends and showModal returns.
            struct CloseAfter {
                frmAdminPref* w;
                ~CloseAfter()
                {
                    // Only closes the window if the body has not already closed it, as the Close
                    // button does in some tests.
                    if (frmAdminPref::current() == w && w->isVisible())
                        w->done(QDialog::Rejected);
                }
            } closeAfter{window};
            body(*window);
            ran = true;
        });
        // Blocks in the modal loop; the single-shot timer above fires inside it.
        frmAdminPref::showModal(nullptr);
        EXPECT_TRUE(ran);
        settle(20);
        // After the modal loop ends the window must be unloaded, so the next runWindow opens a
        // fresh one.
        EXPECT_EQ(frmAdminPref::current(), nullptr) << "unloaded once it closes";
    }

    // home is declared first so it outlives the fixture and settings that use files under it; the
    // fixture is made in SetUp, after the startup state is reset.
    TempHome home;
    TempSettings settings;
    RecordingUiHooks ui;
    std::unique_ptr<ExamDbFixture> fixture;
    db::Connection system;
    int admin = 0, ann = 0, bob = 0;
    QString examA, examB;
};

// Walks the user settings tab: the initial view, a refused and then an accepted Add, Edit and
// Cancel, and the two kinds of Delete.
TEST_F(AdminWindow, UserSettingsTab)
{
    runWindow([this](frmAdminPref& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Ziduver Test - Admin Preferences"));
        EXPECT_TRUE(w.fraUserSettings->isVisible());
        EXPECT_FALSE(w.fraAdminSettings->isVisible());
        EXPECT_EQ(logins(w.flexUser), (QStringList{"ann", "bob"})) << "the administrator is never listed";
        // Column 2 of the user grid is hidden.
        EXPECT_TRUE(w.flexUser->isColumnHidden(2));
        EXPECT_EQ(w.txtLogID->text(), QStringLiteral("ann")) << "row 1 is shown";
        EXPECT_EQ(w.txtConfirmPass->text(), QStringLiteral("pa"));
        EXPECT_EQ(texts(w.grdPermission), (QStringList{"EXA", "EXB"})) << "by code, the missing file left out";
        EXPECT_EQ(ticked(w.grdPermission), QStringList{"EXA"});
        // The user list on the attach tab shows each user as "First name[ login ]".
        EXPECT_EQ(texts(w.grdUserList), (QStringList{"Ann[ ann ]", "Bob[ bob ]"}));
        EXPECT_EQ(buttons(w), "111000");

        w.stabUser->setCurrentIndex(1);
        EXPECT_TRUE(w.fraGrantDeny->isVisible());
        EXPECT_FALSE(w.fraEditUser->isVisible());
        w.stabUser->setCurrentIndex(0);

        w.cmdAdd->click();
        EXPECT_EQ(buttons(w), "000111");
        EXPECT_TRUE(w.txtFirstName->text().isEmpty());
        EXPECT_TRUE(ticked(w.grdPermission).isEmpty());
        // " ANN " matches the stored ann once trimmed and in any case; the refusal clears only the
        // login box and the window stays in Add mode.
        w.txtLogID->setText(QStringLiteral(" ANN "));
        w.txtFirstName->setText(QStringLiteral("Other"));
        w.txtPassWord->setText(QStringLiteral("x"));
        w.txtConfirmPass->setText(QStringLiteral("x"));
        w.cmdOK->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{"Login ID already exists"});
        EXPECT_TRUE(w.txtLogID->text().isEmpty());
        EXPECT_EQ(w.saveMode(), QStringLiteral("Add"));

        ui.clear();
        // The first name "Other" is still in its box from the refused attempt, so only login and
        // passwords change here.
        w.txtLogID->setText(QStringLiteral(" cara "));
        w.txtPassWord->setText(QStringLiteral("pw"));
        w.txtConfirmPass->setText(QStringLiteral("PW"));
        w.cmdOK->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{"Passwords does not match. Confirm it.\r\n"});
        w.txtConfirmPass->setText(QStringLiteral("pw"));
        // Row 1 of the permission list is EXB (the list is ordered by code), so cara is stored
        // with EXA=0 and EXB=1.
        w.grdPermission->topLevelItem(1)->setCheckState(0, Qt::Checked);
        ui.clear();
        w.cmdOK->click();
        EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join('|').toStdString();
        EXPECT_EQ(logins(w.flexUser), (QStringList{"ann", "bob", "cara"}));
        EXPECT_EQ(w.txtLogID->text(), QStringLiteral("cara"));
        EXPECT_EQ(buttons(w), "111000");
        // After a successful Add the mode switches to "EDIT" and the new user is the one shown.
        EXPECT_EQ(w.saveMode(), QStringLiteral("EDIT"));
        EXPECT_EQ(texts(w.grdUserList).size(), 3);
        const int cara = SystemDatabase(system).profileByLogin(QStringLiteral("cara"))->code;
        EXPECT_EQ(rightsOf(cara), (QStringList{"EXA=0", "EXB=1"}));

        // Picking a row shows that user; Edit and Cancel.
        pickRow(w.flexUser, 1);
        EXPECT_EQ(w.txtLogID->text(), QStringLiteral("bob"));
        w.cmdEdit->click();
        // During an edit the login box is off, unlike Add's "000111".
        EXPECT_EQ(buttons(w), "000110");
        w.txtFirstName->setText(QStringLiteral("Robert"));
        w.chkDefault->setChecked(true);
        w.cmdOK->click();
        EXPECT_EQ(SystemDatabase(system).profileOf(bob)->firstName, QStringLiteral("Robert"));
        // Ticking the default box on bob's edit makes him the default user, which is why the first
        // Delete below is refused.
        EXPECT_EQ(SystemDatabase(system).defaultUser()->login, QStringLiteral("bob"));
        w.cmdEdit->click();
        w.Command1->click();
        EXPECT_EQ(buttons(w), "111000");

        // The default user cannot go; an ordinary user goes with his rights
        // and his rows in every exam.
        ui.clear();
        w.cmdDelete->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{"Default user cannot be deleted!"});
        pickRow(w.flexUser, 0);
        ui.clear();
        // The answer is queued before the click so the confirmation asked during the delete gets
        // Yes.
        ui.answerNext(ResultYes);
        w.cmdDelete->click();
        // Two messages are expected: the confirmation, then the report of the purge of the exam
        // databases.
        ASSERT_EQ(ui.messages().size(), 2u) << ui.messageTexts().join('|').toStdString();
        EXPECT_EQ(
            ui.messages()[0].text,
            QStringLiteral("Delete user Ann\r\nThis will clear the user history also.\r\nDo you want to continue?"));
        EXPECT_EQ(ui.messages()[0].style, YesNo);
        EXPECT_EQ(ui.messages()[1].text, QStringLiteral("User tables updated in attached exams"));
        EXPECT_EQ(logins(w.flexUser), (QStringList{"bob", "cara"}));
        EXPECT_EQ(texts(w.grdUserList), (QStringList{"Robert[ bob ]", "Other[ cara ]"}));
        EXPECT_TRUE(rightsOf(ann).isEmpty());
        EXPECT_FALSE(w.prgUpdateUsers->isVisible());
        EXPECT_EQ(db::Connection::openFile(examA).scalar(QStringLiteral("SELECT count(*) FROM Qe_User")).toInt(), 2)
            << "the purge kept the copies of the users that are left";
        EXPECT_TRUE(w.cmdAdd->isEnabled());
    });
}

// The user's key press on a list. Key events go to the list itself: the view
// handles them, its viewport not.
void pressKey(QAbstractItemView* list, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString())
{
    // Focus is given first so the view treats the keys as its own; sendEvent delivers each event
    // at once, and settle lets the window's reaction run.
    list->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(list, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(list, &release);
    settle(20);
}

// Space on an item: ticks or unticks an item that takes input.
void pressSpaceOn(QAbstractItemView* list, int index)
{
    // Moves the current row to the item, then sends Space with its text, as a keyboard press
    // would.
    list->setCurrentIndex(list->model()->index(index, 0));
    pressKey(list, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
}

// A stored user's login cannot be edited, and a tick in the rights list is
// always what is stored: the boxes take input only between Add or Edit and
// Save or Cancel.
TEST_F(AdminWindow, StoredLoginIsLockedAndRightsTakeInputOnlyWhileASaveCanFollow)
{
    // Checks that the login box and the rights list take input only between Add or Edit and Save
    // or Cancel.
    runWindow([this](frmAdminPref& w) {
        EXPECT_FALSE(w.txtLogID->isEnabled());
        w.cmdAdd->click();
        EXPECT_TRUE(w.txtLogID->isEnabled());
        w.Command1->click();
        EXPECT_EQ(w.txtLogID->text(), QStringLiteral("ann"));
        EXPECT_FALSE(w.txtLogID->isEnabled()) << "Add then Cancel shows a stored user: his login is locked";
        w.cmdEdit->click();
        EXPECT_FALSE(w.txtLogID->isEnabled()) << "an edit never changes a login";
        w.Command1->click();

        // Ticked on the Grant/Deny tab without Edit: refused, nothing stored.
        w.stabUser->setCurrentIndex(1);
        ASSERT_TRUE(w.fraGrantDeny->isVisible());
        EXPECT_EQ(ticked(w.grdPermission), QStringList{"EXA"});
        // Space on row 1 (EXB) outside an edit must leave the ticks as they are.
        pressSpaceOn(w.grdPermission, 1);
        EXPECT_EQ(ticked(w.grdPermission), QStringList{"EXA"}) << "the list takes no tick outside an edit";
        // Switching to bob and back reloads ann from the database, so the ticks shown afterwards
        // are the stored ones.
        pickRow(w.flexUser, 1);
        pickRow(w.flexUser, 0);
        EXPECT_EQ(ticked(w.grdPermission), QStringList{"EXA"});
        EXPECT_EQ(rightsOf(ann), QStringList{"EXA=1"});

        // Edit, tick, Save: stored and shown again after switching users.
        w.cmdEdit->click();
        pressSpaceOn(w.grdPermission, 1);
        EXPECT_EQ(ticked(w.grdPermission), (QStringList{"EXA", "EXB"}));
        w.cmdOK->click();
        EXPECT_EQ(rightsOf(ann), (QStringList{"EXA=1", "EXB=1"}));
        // After the save the list is shut again: Space on row 0 must not untick EXA.
        pressSpaceOn(w.grdPermission, 0);
        EXPECT_EQ(ticked(w.grdPermission), (QStringList{"EXA", "EXB"})) << "after the save the list is shut again";
        pickRow(w.flexUser, 1);
        pickRow(w.flexUser, 0);
        EXPECT_EQ(ticked(w.grdPermission), (QStringList{"EXA", "EXB"}));

        // Edit, tick, Cancel: the tick goes with the cancel.
        w.cmdEdit->click();
        // Unticking EXA during an edit shows in the list, then Cancel restores the stored ticks
        // and nothing is written.
        pressSpaceOn(w.grdPermission, 0);
        EXPECT_EQ(ticked(w.grdPermission), QStringList{"EXB"});
        w.Command1->click();
        EXPECT_EQ(ticked(w.grdPermission), (QStringList{"EXA", "EXB"}));
        EXPECT_EQ(rightsOf(ann), (QStringList{"EXA=1", "EXB=1"}));
    });
}

// With more users than the lists read at once, keys and ticks reach the
// users far down: Ctrl+End shows the last user, and Space on the last row of an
// exam's users writes his right.
TEST_F(AdminWindow, KeysAndTicksReachTheLastOfManyUsers)
{
    {
        // The 600 users go in under one transaction, committed before the window opens.
        SystemDatabase rows(system);
        db::Transaction transaction(system);
        for (int i = 1; i <= 600; ++i)
            rows.addUser({QStringLiteral("m%1").arg(i), QStringLiteral("pw"), QStringLiteral("Many %1").arg(i)});
        transaction.commit();
    }
    const int last = SystemDatabase(system).profileByLogin(QStringLiteral("m600"))->code;
    runWindow([&](frmAdminPref& w) {
        // 602 rows: ann, bob and the 600 new users, the administrator not being listed.
        ASSERT_EQ(w.flexUser->model()->rowCount(), 602);
        pressKey(w.flexUser, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(w.txtLogID->text(), QStringLiteral("m600"));
        EXPECT_EQ(w.txtFirstName->text(), QStringLiteral("Many 600"));
        pressKey(w.flexUser, Qt::Key_Up);
        EXPECT_EQ(w.txtLogID->text(), QStringLiteral("m599"));
        // Page Up must move the current row away from m599; how far depends on the page size, so
        // only the change is checked.
        pressKey(w.flexUser, Qt::Key_PageUp);
        EXPECT_NE(w.txtLogID->text(), QStringLiteral("m599"));
        pressKey(w.flexUser, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(w.txtLogID->text(), QStringLiteral("ann"));

        // Tab 2 is the attach tab, which shows EXB first as the exams are listed by description.
        w.tabPreference->setCurrentIndex(2);
        ASSERT_EQ(w.lblExamCode->text(), QStringLiteral("EXB"));
        EXPECT_TRUE(ticked(w.grdUserList).isEmpty());
        ui.answerNext(ResultYes);
        // Row 601 is m600: rows 0 and 1 are ann and bob, so m1 to m600 fill rows 2 to 601.
        pressSpaceOn(w.grdUserList, 601);
        EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromLatin1(adminText::UpdateRightQuestion)});
        EXPECT_EQ(rightsOf(last), QStringList{"EXB=1"});
        EXPECT_EQ(ticked(w.grdUserList), QStringList{"Many 600[ m600 ]"});
        EXPECT_EQ(w.txtLogID->text(), QStringLiteral("m600")) << "the user is shown";
    });
}

// Switching tabs never resizes the window, and it stays on the screen.
TEST_F(AdminWindow, KeepsItsSizeOnTheScreenWhateverTabIsShown)
{
    // Switches through every tab twice in an order that revisits each one, checking the window
    // size after each switch.
    runWindow([](frmAdminPref& w) {
        settle(20);
        // The size is taken after the window has settled, so the first layout pass is not counted
        // as a resize.
        const QSize size = w.size();
        const QRect screen = w.screen()->availableGeometry();
        for (int round = 0; round < 2; ++round) {
            for (int tab : {1, 2, 0, 2, 1, 0}) {
                w.tabPreference->setCurrentIndex(tab);
                settle(10);
                EXPECT_EQ(w.size(), size) << "tab " << tab;
            }
            for (int tab : {1, 0}) {
                w.stabUser->setCurrentIndex(tab);
                settle(10);
                EXPECT_EQ(w.size(), size) << "user tab " << tab;
            }
        }
        // frameGeometry includes the window frame, so the whole window must lie within the
        // screen's available area.
        EXPECT_TRUE(screen.contains(w.frameGeometry()))
            << w.frameGeometry().width() << "x" << w.frameGeometry().height() << " on " << screen.width() << "x"
            << screen.height();
        // Every panel fits without squeezing its controls below their least size.
        for (QWidget* panel : {static_cast<QWidget*>(w.fraUserSettings), static_cast<QWidget*>(w.fraAdminSettings),
                               static_cast<QWidget*>(w.fraAttachExam)}) {
            EXPECT_GE(panel->height(), panel->minimumSizeHint().height()) << panel->objectName().toStdString();
            EXPECT_GE(panel->width(), panel->minimumSizeHint().width()) << panel->objectName().toStdString();
        }
    });
}

TEST_F(AdminWindow, AdministrativeSettingsTab)
{
    // A registration row is added with its flag set; the user mode buttons are expected to show
    // multi-user.
    SystemDatabase(system).addRegistration(true);
    // The hot key code and enabled flag set here are what the cheat-key combo and check box must
    // show on opening.
    gAdmin = {QStringLiteral("33"), true};
    runWindow([this](frmAdminPref& w) {
        w.tabPreference->setCurrentIndex(1);
        EXPECT_TRUE(w.fraAdminSettings->isVisible());
        EXPECT_EQ(w.cmbCheatKey->count(), 7);
        EXPECT_EQ(w.cmbCheatKey->itemText(6), QStringLiteral("F3 Key"));
        EXPECT_EQ(w.cmbCheatKey->currentIndex(), 3) << "the key in force is shown";
        EXPECT_TRUE(w.chkEnableCheatKey->isChecked());
        EXPECT_EQ(w.lblCurrebtDB->text(), gStartup.gSysDbPath);
        EXPECT_EQ(w.txtOldPass->text(), QStringLiteral("ADMIN"));
        EXPECT_TRUE(w.optMultiUse->isChecked());

        w.cmbCheatKey->setCurrentIndex(1);
        w.chkEnableCheatKey->setChecked(false);
        w.cmdCheatKeySet->click();
        // The chosen key is expected both in gAdmin and in the settings file, together with the
        // disabled flag.
        EXPECT_EQ(gAdmin.gHotKey, QStringLiteral("144"));
        EXPECT_FALSE(gAdmin.gCheatKeyEnabled);
        EXPECT_TRUE(settings.fileText().contains(QStringLiteral("HotKey=144")));
        EXPECT_TRUE(settings.fileText().contains(QStringLiteral("CheatKeyEnabled=False")));

        w.txtNewPass->setText(QStringLiteral("abc"));
        w.txtConfirmPassAdmin->setText(QStringLiteral("abd"));
        w.cmdSavePassWord->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{"Invalid Password. try again"});
        // The two boxes differ only in case and surrounding spaces; they are accepted and "NEW" is
        // stored for the administrator only.
        w.txtNewPass->setText(QStringLiteral(" new "));
        w.txtConfirmPassAdmin->setText(QStringLiteral(" NEW "));
        w.cmdSavePassWord->click();
        EXPECT_EQ(ui.messages().size(), 1u);
        // The save button turns off after a successful save and, per the check after the purge,
        // stays off.
        EXPECT_FALSE(w.cmdSavePassWord->isEnabled());
        EXPECT_EQ(gLogin.gUserPassword, QStringLiteral("NEW"));
        EXPECT_EQ(SystemDatabase(system).passwordOf(QStringLiteral("Admin")), QStringLiteral("NEW"));
        EXPECT_EQ(SystemDatabase(system).passwordOf(QStringLiteral("ann")), QStringLiteral("pa"));

        ui.clear();
        const QString other = home.file(QStringLiteral("Other.QZR"));
        chooseFile(other);
        w.Command4->click();
        // A file whose name differs from the expected system database name is refused and the
        // current path is kept.
        EXPECT_EQ(ui.messageTexts(), QStringList{"Please select Ziduver.QZR"});
        EXPECT_EQ(w.lblCurrebtDB->text(), gStartup.gSysDbPath);
        w.Command5->click();
        EXPECT_EQ(w.shapeIndicater->property("FillColor").value<QColor>(), QColor(255, 0, 0));
        // Choosing the fixture's own system database is accepted and shown as the current path.
        chooseFile(fixture->systemDbPath());
        ui.clear();
        w.Command4->click();
        EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join('|').toStdString();
        EXPECT_EQ(w.lblCurrebtDB->text(), fixture->systemDbPath());

        ui.clear();
        w.cmdUpdateExamUsers->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{"User tables updated in attached exams"});
        EXPECT_FALSE(w.prgUpdateUsers->isVisible());
        // After the purge the progress bar is hidden but left at 100, and the purge button is on
        // again.
        EXPECT_EQ(w.prgUpdateUsers->value(), 100);
        EXPECT_TRUE(w.cmdUpdateExamUsers->isEnabled());
        EXPECT_FALSE(w.cmdSavePassWord->isEnabled()) << "a button off before the purge stays off";
        EXPECT_GT(ui.processEventsCalls(), 0) << "the window stays responsive during the purge";

        // Single user without a default user: refused on Close, the window
        // closes all the same.
        ui.clear();
        // With no default user stored, switching to single user is expected to fail after the Yes,
        // while Close still shuts the window.
        w.optSglUse->setChecked(true);
        ui.answerNext(ResultYes);
        w.Command2->click();
        EXPECT_EQ(ui.messageTexts(),
                  (QStringList{"Do you want to change to Single User System",
                               "Change to Single user failed!\r\nNo default user selected"}));
        EXPECT_FALSE(w.isVisible());
    });
    // The refused switch leaves the multi-user flag as it was.
    EXPECT_EQ(SystemDatabase(system).multiUserFlag(), true);
}

// Walks the attach tab: the exam list, detaching, an immediate rights tick, and attaching a new
// exam through a symbolic link, ending in the program's change-exam path.
TEST_F(AdminWindow, AttachNewExamTab)
{
    // EXA is the exam logged in, which the detach below must refuse.
    gLogin.gExamCode = QStringLiteral("EXA");
    // The login form's exam grid is filled with EXB and EXA so the test can see the detach and the
    // attach reach it.
    QTableWidget* loginGrid = frmDBSel::instance().grdExamList;
    loginGrid->setRowCount(0);
    for (const char* code : {"EXB", "EXA"})
        frmDBSel::instance().addExamRow({QString::fromLatin1(code), QString(), QString()});
    int mainWindowUnloads = 0;
    // The counter shows that accepting "Change Exam now?" unloads the main window exactly once.
    UnloadMainWindowLink::wire([&mainWindowUnloads] { ++mainWindowUnloads; });
    ExamDbOptions fresh;
    fresh.examCode = QStringLiteral("NEW");
    fresh.examName = QStringLiteral("New exam");
    const QString newExam = fixture->createExam(QStringLiteral("network/share/new.qzr"), fresh);

    runWindow([&](frmAdminPref& w) {
        w.tabPreference->setCurrentIndex(2);
        EXPECT_TRUE(w.fraAttachExam->isVisible());
        EXPECT_EQ(texts(w.grdListExams), (QStringList{"EXB", "EXA"})) << "by description, all ticked";
        EXPECT_EQ(ticked(w.grdListExams).size(), 2);
        EXPECT_EQ(w.lblExamCode->text(), QStringLiteral("EXB")) << "the first exam is shown";
        EXPECT_TRUE(ticked(w.grdUserList).isEmpty()) << "nobody has the right to EXB";
        EXPECT_FALSE(w.cmdSetUserRights->isEnabled());

        // The exam logged in cannot be detached; a declined detach keeps
        // the exam; a detach removes it everywhere.
        tick(w.grdListExams->topLevelItem(1), false);
        EXPECT_EQ(ui.messageTexts(), QStringList{"Cannot delete current exam"});
        EXPECT_EQ(ticked(w.grdListExams).size(), 2);
        ui.clear();
        ui.answerNext(ResultNoOrCancel);
        tick(w.grdListExams->topLevelItem(0), false);
        EXPECT_EQ(
            ui.messageTexts(),
            QStringList{"This will remove the exam from base ziduver database.\r\nDo you want to dettach EXB exam?"});
        EXPECT_EQ(ticked(w.grdListExams).size(), 2);
        ui.answerNext(ResultYes);
        // With Yes, EXB leaves the attach list, the permission list and the login grid, and EXA
        // becomes the exam shown.
        tick(w.grdListExams->topLevelItem(0), false);
        EXPECT_EQ(texts(w.grdListExams), QStringList{"EXA"});
        EXPECT_EQ(texts(w.grdPermission), QStringList{"EXA"});
        EXPECT_EQ(logins(loginGrid), QStringList{"EXA"});
        EXPECT_EQ(w.lblExamCode->text(), QStringLiteral("EXA"));
        EXPECT_EQ(ticked(w.grdUserList), QStringList{"Ann[ ann ]"});

        // A tick on a shown exam writes at once.
        ui.clear();
        ui.answerNext(ResultYes);
        // Row 1 is bob; on an exam already attached the tick asks once, then writes his right at
        // once.
        tick(w.grdUserList, 1, true);
        EXPECT_EQ(ui.messageTexts(), QStringList{"Do you want to update user permissions for the selected exam?"});
        EXPECT_EQ(rightsOf(bob), QStringList{"EXA=1"});
        EXPECT_EQ(w.txtLogID->text(), QStringLiteral("bob")) << "the user is shown";

        // Browse and attach with some users unticked. A link chosen is
        // attached as the real file it names.
        ui.clear();
        const QString link = QFileInfo(newExam).dir().filePath(QStringLiteral("shortcut.qzr"));
        // QFile::link makes a symbolic link to the new exam, so the chooser returns the link and
        // the window must resolve it to the real file.
        ASSERT_TRUE(QFile::link(newExam, link));
        chooseFile(link);
        w.Command11->click();
        EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join('|').toStdString();
        EXPECT_EQ(w.txtNewDataPath->text(), QFileInfo(newExam).canonicalFilePath());
        EXPECT_EQ(w.lblExamCode->text(), QStringLiteral("NEW"));
        EXPECT_EQ(w.lblExamDesc->text(), QStringLiteral("New exam"));
        // Both users start ticked for an exam waiting to be attached.
        EXPECT_EQ(ticked(w.grdUserList).size(), 2);
        EXPECT_TRUE(w.cmdSetUserRights->isEnabled());
        // The Select All button toggles: this click clears every tick and the button text returns
        // to "Select &All".
        w.cmdSelectAll->click();
        EXPECT_TRUE(ticked(w.grdUserList).isEmpty());
        EXPECT_EQ(w.cmdSelectAll->text(), QStringLiteral("Select &All"));
        // With nobody ticked the attach is refused and the button stays on.
        w.cmdSetUserRights->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{"No user has been given permission to write  exam"});
        EXPECT_TRUE(w.cmdSetUserRights->isEnabled());
        w.cmdSelectAll->click();
        // Unticking bob while the exam waits only changes the list; its rights are written by the
        // attach below.
        tick(w.grdUserList, 1, false);
        EXPECT_EQ(ui.messages().size(), 1u) << "a tick while an exam waits asks nothing";
        ui.clear();
        ui.answerNext(ResultYes);
        w.cmdSetUserRights->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{"Finished attaching the exam. Change Exam now?"});
    });
    // ann keeps EXA and gets NEW=1; bob gets a NEW=0 row as he was unticked.
    EXPECT_EQ(rightsOf(ann), (QStringList{"EXA=1", "NEW=1"}));
    EXPECT_EQ(rightsOf(bob), (QStringList{"EXA=1", "NEW=0"}));
    EXPECT_EQ(fixture->attachedExams().size(), 3);
    EXPECT_TRUE(fixture->attachedExams().contains(QStringLiteral("NEW|") + QFileInfo(newExam).canonicalFilePath()));
    EXPECT_EQ(logins(loginGrid), (QStringList{"EXA", "NEW"}));
    EXPECT_EQ(mainWindowUnloads, 1);
    EXPECT_TRUE(frmDBSel::instance().isVisible()) << "the user logs in again";
    EXPECT_EQ(frmDBSel::instance().Relogin, QStringLiteral("Yes"));
    // The login form is hidden so it does not stay shown into the next window.
    frmDBSel::instance().hide();

    // The same file again is refused; the window opens afresh.
    runWindow([&](frmAdminPref& w) {
        ui.clear();
        chooseFile(newExam);
        w.Command11->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{"Database already attached"});
    });
    // The unload link is cleared so the counting lambda, which refers to a local, is not called
    // after this test.
    UnloadMainWindowLink::wire({});
}

// The attach panel's boxes only show the exam (a box keeps 32767
// characters): the exam is attached, and its rights written, under its code
// as its row holds it, however long.
TEST_F(AdminWindow, AnExamIsAttachedUnderItsCodeAsItsRowHoldsIt)
{
    // A no-op unload keeps the change-exam step harmless here.
    UnloadMainWindowLink::wire([] {});
    ExamDbOptions options;
    // The code is longer than a box can hold, so any copy taken from a box would be cut short.
    options.examCode = QString(32767, QLatin1Char('C')) + QStringLiteral("LONG");
    options.examName = QStringLiteral("Long exam");
    const QString path = fixture->createExam(QStringLiteral("network/long/long.qzr"), options);
    runWindow([&](frmAdminPref& w) {
        w.tabPreference->setCurrentIndex(2);
        chooseFile(path);
        w.Command11->click();
        ASSERT_TRUE(w.cmdSetUserRights->isEnabled()) << ui.messageTexts().join('|').toStdString();
        // Declining the change-exam question keeps the window's ending simple; the exam is
        // attached either way.
        ui.answerNext(ResultNoOrCancel);
        w.cmdSetUserRights->click();
    });
    EXPECT_EQ(system.scalar(QStringLiteral("SELECT Be_Exam_Code FROM Bq_Exam WHERE be_path = ?"), {path}).toString(),
              options.examCode);
    // The long code sorts before "EXA" because its first letter, 'C', comes before 'E'.
    EXPECT_EQ(rightsOf(ann), (QStringList{options.examCode + QStringLiteral("=1"), "EXA=1"}));
    UnloadMainWindowLink::wire({});
}

// Another program holding the system database: every command of the user
// panel says what could not be done, on which file and why in the program's
// words, stores nothing, and keeps what the administrator typed, so the same
// command goes through once the file is free. A failed detach leaves the
// exam in every list, as it is still attached.
TEST_F(AdminWindow, UnderAnotherProgramsLockUserCommandsSayWhyAndKeepWhatWasTyped)
{
    // EXA is made the current exam and the login grid filled, so the failed detach can be checked
    // against every list.
    gLogin.gExamCode = QStringLiteral("EXA");
    QTableWidget* loginGrid = frmDBSel::instance().grdExamList;
    loginGrid->setRowCount(0);
    for (const char* code : {"EXA", "EXB"})
        frmDBSel::instance().addExamRow({QString::fromLatin1(code), QString(), QString()});
    // The text every failure message must end with, naming the system database file.
    const QString why = QStringLiteral("\r\nThe system database ") + fixture->systemDbPath()
        + QStringLiteral(" is in use by another program.\r\nClose the other program that uses it, then try again.");
    // A second connection to the same file plays the other program.
    db::Connection other = db::Connection::openFile(fixture->systemDbPath());
    // Takes an exclusive lock on the file for the length of run and releases it after; the UI log
    // is cleared first, so only the messages of that run are returned.
    const auto locked = [&](const std::function<void()>& run) {
        ui.clear();
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        run();
        other.exec(QStringLiteral("ROLLBACK"));
        return ui.messageTexts();
    };
    runWindow([&](frmAdminPref& w) {
        // Add: the new user's boxes stay filled, and Save again stores him.
        w.cmdAdd->click();
        w.txtLogID->setText(QStringLiteral("cara"));
        w.txtFirstName->setText(QStringLiteral("Cara"));
        w.txtPassWord->setText(QStringLiteral("pw"));
        w.txtConfirmPass->setText(QStringLiteral("pw"));
        // Save under the lock fails with the message, keeps the boxes filled and adds no user; the
        // next Save, with the lock gone, stores cara.
        EXPECT_EQ(locked([&] { w.cmdOK->click(); }), QStringList{QStringLiteral("The user could not be saved.") + why});
        EXPECT_EQ(w.txtLogID->text(), QStringLiteral("cara"));
        EXPECT_EQ(w.txtFirstName->text(), QStringLiteral("Cara"));
        EXPECT_EQ(w.txtPassWord->text(), QStringLiteral("pw"));
        EXPECT_EQ(logins(w.flexUser), (QStringList{"ann", "bob"}));
        EXPECT_FALSE(SystemDatabase(system).profileByLogin(QStringLiteral("cara")));
        ui.clear();
        w.cmdOK->click();
        EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join('|').toStdString();
        EXPECT_EQ(logins(w.flexUser), (QStringList{"ann", "bob", "cara"}));

        // Edit.
        pickRow(w.flexUser, 0);
        w.cmdEdit->click();
        w.txtFirstName->setText(QStringLiteral("Annie"));
        // The edited first name stays in its box while the stored one is unchanged; Cancel then
        // leaves edit mode.
        EXPECT_EQ(locked([&] { w.cmdOK->click(); }), QStringList{QStringLiteral("The user could not be saved.") + why});
        EXPECT_EQ(w.txtFirstName->text(), QStringLiteral("Annie"));
        EXPECT_EQ(SystemDatabase(system).profileOf(ann)->firstName, QStringLiteral("Ann"));
        w.Command1->click();

        // Delete.
        pickRow(w.flexUser, 1);
        EXPECT_EQ(locked([&] { w.cmdDelete->click(); }),
                  QStringList{QStringLiteral("The user could not be deleted.") + why});
        EXPECT_EQ(logins(w.flexUser), (QStringList{"ann", "bob", "cara"}));
        EXPECT_TRUE(SystemDatabase(system).profileOf(bob));

        // A tick on a shown exam: back as stored.
        w.tabPreference->setCurrentIndex(2);
        ASSERT_EQ(w.lblExamCode->text(), QStringLiteral("EXB"));
        const QStringList tickedBefore = ticked(w.grdUserList);
        // The question is answered Yes, then the write fails; the ticks return to what they were
        // and bob has no rights row.
        EXPECT_EQ(locked([&] {
                      ui.answerNext(ResultYes);
                      tick(w.grdUserList, 1, true);
                  }),
                  (QStringList{QString::fromLatin1(adminText::UpdateRightQuestion),
                               QStringLiteral("The right could not be saved.") + why}));
        EXPECT_EQ(ticked(w.grdUserList), tickedBefore);
        EXPECT_EQ(rightsOf(bob), QStringList{});

        // Detach.
        const QStringList detachMessages = locked([&] {
            ui.answerNext(ResultYes);
            tick(w.grdListExams->topLevelItem(0), false);
        });
        ASSERT_EQ(detachMessages.size(), 2);
        EXPECT_TRUE(
            detachMessages[1].startsWith(QStringLiteral("The exam could not be detached.\r\nThe system database ")
                                         + fixture->systemDbPath() + QStringLiteral(" is in use by another program.")))
            << detachMessages[1].toStdString();
        // The exam stays ticked and listed in the attach list, the permission list and the login
        // grid, and the fixture still counts three attached exams.
        EXPECT_EQ(texts(w.grdListExams), (QStringList{"EXB", "EXA"}));
        EXPECT_EQ(ticked(w.grdListExams).size(), 2);
        EXPECT_EQ(texts(w.grdPermission), (QStringList{"EXA", "EXB"}));
        EXPECT_EQ(logins(loginGrid), (QStringList{"EXA", "EXB"}));
        EXPECT_EQ(fixture->attachedExams().size(), 3);
    });
}

// Another program holding the system database while an exam of the attach
// tab is clicked: the message names the file, why and what to do, and the
// panel keeps the exam it showed with its users and their ticks, never an
// empty list; the next click, with the file free, shows the exam clicked.
TEST_F(AdminWindow, AnExamClickedWhileAnotherProgramHoldsTheSystemDatabaseKeepsTheListAndSaysWhy)
{
    runWindow([&](frmAdminPref& w) {
        w.tabPreference->setCurrentIndex(2);
        ASSERT_EQ(w.lblExamCode->text(), QStringLiteral("EXB"));
        const QStringList users{"Ann[ ann ]", "Bob[ bob ]"};
        ASSERT_EQ(texts(w.grdUserList), users);
        QTreeWidgetItem* exa = w.grdListExams->topLevelItem(1);
        ASSERT_EQ(exa->text(0), QStringLiteral("EXA"));
        ui.clear();
        {
            // The lock lasts only for this block; the message check below runs after it is
            // released.
            const OtherProgramLock lock(fixture->systemDbPath());
            w.grdListExams->setCurrentItem(exa);
            // Emitting itemClicked runs the window's click handler directly, as a mouse click on
            // EXA would.
            emit w.grdListExams->itemClicked(exa, 0);
            settle(20);
            EXPECT_EQ(texts(w.grdUserList), users) << "never an empty list";
            // The ticks kept are EXB's, where nobody has a right, not ann's tick on EXA.
            EXPECT_TRUE(ticked(w.grdUserList).isEmpty()) << "the ticks of the exam shown";
        }
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{QStringLiteral("The users' rights to the exam could not be read.\r\nThe system database ")
                              + fixture->systemDbPath()
                              + QStringLiteral(" is in use by another program.\r\nClose the other program that uses "
                                               "it, then try again.")});
        // Both the exam shown and the list's current item go back to EXB.
        EXPECT_EQ(w.lblExamCode->text(), QStringLiteral("EXB"));
        EXPECT_EQ(w.grdListExams->currentItem()->text(0), QStringLiteral("EXB"));

        ui.clear();
        // With the lock gone, the same click shows EXA and ann's tick.
        emit w.grdListExams->itemClicked(exa, 0);
        EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join('|').toStdString();
        EXPECT_EQ(w.lblExamCode->text(), QStringLiteral("EXA"));
        EXPECT_EQ(ticked(w.grdUserList), QStringList{"Ann[ ann ]"});
    });
}

// Rows a list reads only when it draws them (a page beyond the first), while
// another program holds the system database: they say they could not be
// read, and a message names the file, why and what to do.
TEST_F(AdminWindow, RowsDrawnWhileAnotherProgramHoldsTheSystemDatabaseSaySoAndAMessageSaysWhy)
{
    {
        // The 70 extra logins are zero-padded (x01 to x70) so they sort in number order after ann
        // and bob.
        SystemDatabase rows(system);
        db::Transaction transaction(system);
        for (int i = 1; i <= 70; ++i)
            rows.addUser({QStringLiteral("x%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("pw")});
        transaction.commit();
    }
    runWindow([&](frmAdminPref& w) {
        w.tabPreference->setCurrentIndex(2);
        ui.clear();
        QStringList shown;
        {
            const OtherProgramLock lock(fixture->systemDbPath());
            // The rows are read under the lock; rows not yet fetched are read at this moment and
            // cannot be.
            shown = texts(w.grdUserList);
        }
        settle(20);
        // 72 rows: ann, bob and the 70 new users.
        ASSERT_EQ(shown.size(), 72);
        EXPECT_EQ(shown.first(), QStringLiteral("Ann[ ann ]")) << "the page read before stays";
        EXPECT_EQ(shown.last(), QStringLiteral("(could not be read)"));
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{QStringLiteral("The list of users could not be read.\r\nThe system database ")
                              + fixture->systemDbPath()
                              + QStringLiteral(" is in use by another program.\r\nClose the other program that uses "
                                               "it, then try again.")});
    });
}

// The same on the administrative settings: the new password stays typed and
// the chosen user mode keeps the window open; a purge names the exam that
// another program holds.
TEST_F(AdminWindow, UnderAnotherProgramsLockSettingsSayWhyAndKeepWhatWasChosen)
{
    SystemDatabase(system).addRegistration(true);
    const QString why = QStringLiteral(" is in use by another program.\r\nClose the other program that uses it, then "
                                       "try again.");
    // Takes the path to lock, so the same helper can hold an exam file as well as the system
    // database; the other connection is closed when the call returns.
    const auto locked = [&](const QString& path, const std::function<void()>& run) {
        db::Connection other = db::Connection::openFile(path);
        ui.clear();
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        run();
        other.exec(QStringLiteral("ROLLBACK"));
        return ui.messageTexts();
    };
    const QString systemPath = fixture->systemDbPath();
    runWindow([&](frmAdminPref& w) {
        w.tabPreference->setCurrentIndex(1);
        w.txtNewPass->setText(QStringLiteral("new"));
        w.txtConfirmPassAdmin->setText(QStringLiteral("new"));
        // The refused password save keeps the typed password and the button on, and the stored
        // password is unchanged.
        EXPECT_EQ(locked(systemPath, [&] { w.cmdSavePassWord->click(); }),
                  QStringList{QStringLiteral("The administrator's password could not be saved.\r\nThe system database ")
                              + systemPath + why});
        EXPECT_EQ(w.txtNewPass->text(), QStringLiteral("new"));
        EXPECT_TRUE(w.cmdSavePassWord->isEnabled());
        EXPECT_EQ(SystemDatabase(system).passwordOf(QStringLiteral("Admin")), QStringLiteral("ADMIN"));

        // With EXA's file locked, the purge reports that exam by code and path, with the reason.
        EXPECT_EQ(locked(examA, [&] { w.cmdUpdateExamUsers->click(); }),
                  QStringList{QStringLiteral("User tables were not updated in 1 of 3 attached exams:\r\nEXA (") + examA
                              + QStringLiteral("): the file") + why});

        w.optSglUse->setChecked(true);
        // The mode change fails under the lock and, unlike the refusal for a missing default user,
        // the window stays open with the choice kept.
        EXPECT_EQ(locked(systemPath, [&] { w.Command2->click(); }),
                  QStringList{QStringLiteral("The user mode could not be changed.\r\nThe system database ") + systemPath
                              + why});
        EXPECT_TRUE(w.isVisible()) << "the choice stays for another try";
        EXPECT_TRUE(w.optSglUse->isChecked());
        ui.clear();
        // Declining the question without the lock closes the window and leaves the mode as it was.
        ui.answerNext(ResultNoOrCancel);
        w.Command2->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{"Do you want to change to Single User System"});
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(SystemDatabase(system).multiUserFlag(), true);
}

} // namespace
