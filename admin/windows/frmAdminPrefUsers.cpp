// The user panel of the administration window: the user list, the profile
// and the rights per exam.
#include "admin/AdminTexts.h"
#include "admin/ExamRights.h"
#include "admin/UserAccounts.h"
#include "admin/UserLists.h"
#include "admin/windows/frmAdminPref.h"
#include "foundation/DatabaseProblem.h"
#include "foundation/DebugLog.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "foundation/SystemDatabase.h"
#include "foundation/UiHooks.h"
#include "platform/ui/WholeTextTips.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Creates a line edit owned by parent, named after its control, that accepts at most maxLength
// characters. Password boxes show masked characters instead of the typed text.
QLineEdit* textBox(const char* name, int maxLength, QWidget* parent, bool password = false)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    if (password)
        box->setEchoMode(QLineEdit::Password);
    return box;
}

// Turning auto-default off keeps a focused button from becoming the dialog's default, so Enter
// does not press it just because it has focus.
QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Joins the lines of the delete confirmation.
const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

// Lays out the user list on the left and the profile and rights pages on the right. The two sides
// share the width in a 2:3 ratio.
void frmAdminPref::buildUserPanel()
{
    auto* listGroup = new QGroupBox(QStringLiteral("List of Users"), fraUserSettings);
    flexUser = new QTableView(listGroup);
    flexUser->setObjectName(QStringLiteral("flexUser"));
    // The model gets a function that returns connection() each time rather than a connection, so
    // it reads through whatever connection is current, also after reopenConnection. Read errors go
    // to the handler from logListRead, tagged "ShowUsers".
    m_userGrid =
        new UserGridModel([this]() -> db::Connection& { return connection(); }, logListRead("ShowUsers"), flexUser);
    flexUser->setModel(m_userGrid);
    // The code column stays in the model, where user() and rowOf() find users by it, but is never
    // shown.
    flexUser->setColumnHidden(UserGridModel::colCode, true);
    flexUser->verticalHeader()->hide();
    flexUser->setSelectionBehavior(QAbstractItemView::SelectRows);
    flexUser->setSelectionMode(QAbstractItemView::SingleSelection);
    flexUser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flexUser->horizontalHeader()->setStretchLastSection(false);
    // Column 1 takes all the spare width; the last column keeps its fitted size.
    flexUser->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Only kFittedRows rows are measured when column widths are fitted to their contents, so
    // fitting costs the same however many users there are.
    flexUser->horizontalHeader()->setResizeContentsPrecision(kFittedRows);
    FitTextsWithTips(flexUser);
    cmdAdd = button(QStringLiteral("&Add"), "cmdAdd", listGroup);
    cmdEdit = button(QStringLiteral("&Edit"), "cmdEdit", listGroup);
    cmdDelete = button(QStringLiteral("&Delete"), "cmdDelete", listGroup);
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete})
        listButtons->addWidget(b);
    auto* listLayout = new QVBoxLayout(listGroup);
    listLayout->addWidget(flexUser, 1);
    listLayout->addLayout(listButtons);

    auto* userSide = new QWidget(fraUserSettings);
    stabUser = new QTabBar(userSide);
    stabUser->setObjectName(QStringLiteral("stabUser"));
    stabUser->addTab(QStringLiteral("Edit User Profile"));
    stabUser->addTab(QStringLiteral("Grant/Deny Permission"));

    fraEditUser = new QFrame(userSide);
    fraEditUser->setObjectName(QStringLiteral("fraEditUser"));
    // Logins hold at most 15 characters and passwords at most 10; validation works on what these
    // boxes allow.
    txtLogID = textBox("txtLogID", 15, fraEditUser);
    txtPassWord = textBox("txtPassWord", 10, fraEditUser, true);
    txtConfirmPass = textBox("txtConfirmPass", 10, fraEditUser, true);
    txtFirstName = textBox("txtFirstName", 50, fraEditUser);
    txtMidName = textBox("txtMidName", 50, fraEditUser);
    txtLastName = textBox("txtLastName", 50, fraEditUser);
    txtEMail = textBox("txtEMail", 50, fraEditUser);
    txtAdd1 = textBox("txtAdd1", 50, fraEditUser);
    txtAdd2 = textBox("txtAdd2", 50, fraEditUser);
    txtState = textBox("txtState", 50, fraEditUser);
    txtZip = textBox("txtZip", 10, fraEditUser);
    txtPhone = textBox("txtPhone", 15, fraEditUser);
    // Only Add opens the login box: an edit never changes a login.
    txtLogID->setEnabled(false);
    chkDefault = new QCheckBox(QStringLiteral("Default User"), fraEditUser);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    cmdOK = button(QStringLiteral("&Save"), "cmdOK", fraEditUser);
    Command1 = button(QStringLiteral("Cance&l"), "Command1", fraEditUser);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Login ID"), txtLogID);
    form->addRow(QStringLiteral("Password"), txtPassWord);
    form->addRow(QStringLiteral("Confirm Password"), txtConfirmPass);
    form->addRow(QStringLiteral("First Name"), txtFirstName);
    form->addRow(QStringLiteral("Middle Name"), txtMidName);
    form->addRow(QStringLiteral("Last Name"), txtLastName);
    form->addRow(QStringLiteral("E-mail "), txtEMail);
    form->addRow(QStringLiteral("Address"), txtAdd1);
    form->addRow(QString(), txtAdd2);
    form->addRow(QStringLiteral("State"), txtState);
    form->addRow(QStringLiteral("Zip"), txtZip);
    form->addRow(QStringLiteral("Phone"), txtPhone);
    auto* profileButtons = new QHBoxLayout;
    profileButtons->addWidget(chkDefault);
    profileButtons->addStretch(1);
    profileButtons->addWidget(cmdOK);
    profileButtons->addWidget(Command1);
    auto* profileLayout = new QVBoxLayout(fraEditUser);
    profileLayout->addLayout(form);
    profileLayout->addLayout(profileButtons);

    fraGrantDeny = new QFrame(userSide);
    fraGrantDeny->setObjectName(QStringLiteral("fraGrantDeny"));
    grdPermission = new QTreeWidget(fraGrantDeny);
    grdPermission->setObjectName(QStringLiteral("grdPermission"));
    grdPermission->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Exam Name"), QStringLiteral("Path")});
    grdPermission->setRootIsDecorated(false);
    FitTextsWithTips(grdPermission);
    auto* grantLayout = new QVBoxLayout(fraGrantDeny);
    grantLayout->addWidget(grdPermission);

    auto* sideLayout = new QVBoxLayout(userSide);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(stabUser);
    // A stack, as the window's panels: switching never changes the size.
    m_userPanels = new QStackedLayout;
    m_userPanels->addWidget(fraEditUser);
    m_userPanels->addWidget(fraGrantDeny);
    sideLayout->addLayout(m_userPanels, 1);

    auto* panel = new QHBoxLayout(fraUserSettings);
    panel->addWidget(listGroup, 2);
    panel->addWidget(userSide, 3);
}

// Lists every line edit that the clear and enable loops walk, including boxes of the window's
// other panels (administrator password, current database, exam being attached). Each caller skips
// some of them by pointer, so a box added here is cleared by blankScreen and enabled by Add unless
// it is added to their exclusions.
QList<QLineEdit*> frmAdminPref::textBoxes() const
{
    return {txtLogID,     txtPassWord,    txtConfirmPass, txtFirstName, txtMidName,
            txtLastName,  txtEMail,       txtAdd1,        txtAdd2,      txtState,
            txtZip,       txtPhone,       txtOldPass,     txtNewPass,   txtConfirmPassAdmin,
            lblCurrebtDB, txtNewDataPath, lblExamCode,    lblExamDesc};
}

bool frmAdminPref::usersListed() const
{
    // Every row selection and profile load is guarded by this, so nothing indexes an empty list.
    return m_userGrid->rowCount() > 0;
}

void frmAdminPref::selectUserRow(int row)
{
    // m_quietRowChange is true only while the selection moves, and its earlier value comes back
    // afterwards even if an exception is thrown. Callers that want the row's profile shown call
    // flexUser_RowColChange themselves.
    const QScopedValueRollback quiet(m_quietRowChange, true);
    // The visible login column is targeted, not the hidden code column.
    flexUser->setCurrentIndex(m_userGrid->index(row, UserGridModel::colLogin));
}

// procedure is captured as a pointer, so it must outlive the handler; a string literal, as in
// buildUserPanel, does. Every error is logged, but while a message is pending or open, further
// errors are only logged. For example, thirty unreadable rows in one paint give thirty log lines
// and one message.
std::function<void(const std::exception&)> frmAdminPref::logListRead(const char* procedure)
{
    return [this, procedure](const std::exception& error) {
        WriteLog(describeError(error) + QStringLiteral(" : AdminPref:") + QLatin1String(procedure) + QStringLiteral(":")
                 + logDate());
        // Told once the drawing is over; one message at a time, however
        // many rows a paint found unreadable.
        if (m_listReadTold)
            return;
        // The flag is set before the message is queued, so errors that arrive before it appears
        // are only logged.
        m_listReadTold = true;
        const QString text =
            commandFailureText(QStringLiteral("The list of users could not be read."), DatabaseFile::system(), error);
        // Queued, the message is shown from the event loop after the current paint returns, not
        // inside it. The flag clears only once the modal message is closed.
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                ShowMessage(text, gLogin.gAppName, OneButton, this);
                m_listReadTold = false;
            },
            Qt::QueuedConnection);
    };
}

// A state left empty leaves its control as it is.
void frmAdminPref::applyButtons(const ProfileButtonStates& states)
{
    // Pairs each control with its state from states.
    const std::pair<QWidget*, std::optional<bool>> controls[] = {
        {cmdAdd, states.add}, {cmdEdit, states.edit},    {cmdDelete, states.remove},
        {cmdOK, states.save}, {Command1, states.cancel}, {txtLogID, states.loginBox}};
    for (const auto& [control, enabled] : controls)
        if (enabled)
            control->setEnabled(*enabled);
    // The rights grid is editable exactly when Save is enabled.
    if (states.save)
        openRights(*states.save);
}

void frmAdminPref::openRights(bool open)
{
    // Kept so that items FillPermissionGrid creates later get the same flags.
    m_rightsOpen = open;
    // Blocked so that the flag changes emit no item-changed signals.
    const QSignalBlocker block(grdPermission);
    for (int i = 0; i < grdPermission->topLevelItemCount(); ++i)
        setRightsItemFlags(grdPermission->topLevelItem(i));
}

void frmAdminPref::setRightsItemFlags(QTreeWidgetItem* item) const
{
    // Shut items are drawn greyed; the list itself still scrolls.
    const Qt::ItemFlags input = Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    // Only the checkable and enabled flags change; any other flags of the item are kept.
    item->setFlags(m_rightsOpen ? item->flags() | input : item->flags() & ~input);
}

void frmAdminPref::FillUserSettingsOnformLoad()
{
    // The grid is filled even when there are no users, so the exams are listed with every tick
    // off.
    ShowUsers();
    FillPermissionGrid();
    if (usersListed()) {
        selectUserRow(0);
        // selectUserRow only moves the selection, so the first user's profile and rights are
        // loaded here.
        flexUser_RowColChange();
    }
}

void frmAdminPref::ShowUsers()
{
    {
        // The list reads the rows it shows, when it shows them.
        const QScopedValueRollback quiet(m_quietRowChange, true);
        // The block ends before the emptiness check, so m_quietRowChange is back to its earlier
        // value before any box is touched.
        m_userGrid->refill();
    }
    if (!usersListed()) {
        // With no users, the profile boxes are emptied and then shut.
        blankScreen();
        // The exam being attached and the new administrator password keep
        // their boxes.
        for (QLineEdit* box : textBoxes())
            if (box != txtNewDataPath && box != txtConfirmPassAdmin && box != txtNewPass && box != lblExamCode
                && box != lblExamDesc)
                box->setEnabled(false);
    }
}

// The boxes are emptied, and every rights tick is cleared without emitting item signals. The
// default-user box is left as it is.
void frmAdminPref::blankScreen()
{
    // The exam being attached stays with its path, and so do the root
    // database and the administrator's current password.
    for (QLineEdit* box : textBoxes())
        if (box != txtNewDataPath && box != lblCurrebtDB && box != txtOldPass && box != lblExamCode
            && box != lblExamDesc)
            box->clear();
    const QSignalBlocker block(grdPermission);
    for (int i = 0; i < grdPermission->topLevelItemCount(); ++i)
        grdPermission->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

void frmAdminPref::showData(const QString& login)
{
    // The connection is reopened before reading. The mode becomes "EDIT" even when no profile is
    // found below.
    reopenConnection();
    m_saveMode = QStringLiteral("EDIT");
    QString wanted = login;
    // An empty login means the user on the current row.
    if (wanted.isEmpty())
        wanted = m_userGrid->user(flexUser->currentIndex().row()).login;
    if (wanted.isEmpty())
        return;
    SystemDatabase system(connection());
    const std::optional<SystemDatabase::Profile> user = system.profileByLogin(wanted);
    // When the login is not found, the boxes keep whatever they showed.
    if (!user)
        return;
    // Remembered so that Save edits this user by its code.
    m_shownUserCode = user->code;
    txtAdd1->setText(user->address1);
    txtAdd2->setText(user->address2);
    txtFirstName->setText(user->firstName);
    txtLastName->setText(user->lastName);
    txtMidName->setText(user->middleName);
    txtEMail->setText(user->email);
    txtLogID->setText(user->login);
    // A stored user's login is never edited: a changed one would reach the
    // default user and the exam databases' copies but not the user row.
    txtLogID->setEnabled(false);
    txtPassWord->setText(user->password);
    // The stored password fills both boxes, so an unchanged password passes the confirmation
    // check.
    txtConfirmPass->setText(user->password);
    txtZip->setText(user->zip);
    txtState->setText(user->state);
    txtPhone->setText(user->phone);
    chkDefault->setChecked(chkDefaultUser(system, user->login) == 1);
    // The grid is rebuilt unticked first, so the previous user's ticks never remain and exams
    // attached since are listed; then this user's grants are ticked.
    FillPermissionGrid();
    ShowPermissions();
}

void frmAdminPref::cmdAdd_Click()
{
    // The login box is in textBoxes, so Add opens it along with the profile boxes.
    for (QLineEdit* box : textBoxes())
        if (box != txtNewDataPath && box != lblCurrebtDB && box != txtOldPass)
            box->setEnabled(true);
    // blankScreen leaves the default box alone, so a new user starts as not default here.
    chkDefault->setChecked(false);
    m_saveMode = QStringLiteral("ADD");
    // Clears what the loop just enabled, as well as every rights tick.
    blankScreen();
    applyButtons(profileButtonsAfter(ProfileStep::Add, usersListed(), false));
    txtFirstName->setFocus();
}

void frmAdminPref::cmdEdit_Click()
{
    // Reloads the current row's stored profile before the buttons open it for editing.
    flexUser_DblClick();
    applyButtons(profileButtonsAfter(ProfileStep::Edit, usersListed(), false));
}

void frmAdminPref::flexUser_DblClick()
{
    // Reloads the profile each time: any unsaved typing in the boxes is replaced.
    if (usersListed())
        showData(QString());
}

void frmAdminPref::flexUser_RowColChange()
{
    if (usersListed())
        showData(QString());
}

// The boxes are read in the order the profile's fields are listed, and the rights are read in grid
// order, one per exam. The mode decides between an edit of m_shownUserCode and a new user.
void frmAdminPref::cmdOK_Click()
{
    SaveRequest request;
    request.profile = {txtLogID->text(),   txtPassWord->text(), txtConfirmPass->text(), txtFirstName->text(),
                       txtMidName->text(), txtLastName->text(), txtEMail->text(),       txtAdd1->text(),
                       txtAdd2->text(),    txtState->text(),    txtZip->text(),         txtPhone->text()};
    QString message;
    if (!ValdateData(request.profile, message)) {
        // An empty message means there is nothing to tell, and nothing is saved.
        if (!message.isEmpty())
            ShowMessage(message, gLogin.gAppName, OneButton, this);
        return;
    }
    reopenConnection();
    request.editing = m_saveMode == QLatin1String("EDIT");
    request.userCode = m_shownUserCode;
    request.makeDefault = chkDefault->isChecked();
    // Every listed exam goes into the request with its tick, so rights that are not ticked are
    // sent as denied.
    for (int i = 0; i < grdPermission->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = grdPermission->topLevelItem(i);
        const SystemDatabase::AttachedExam exam = examOfItem(item);
        request.rights.push_back({exam.code, exam.path, item->checkState(0) == Qt::Checked});
    }
    SaveOutcome outcome;
    {
        // The busy pointer lasts only for the save; it is gone before any message below appears.
        BusyPointer busy;
        outcome = saveUser(connection(), request);
    }
    switch (outcome.status) {
    case SaveOutcome::Status::Invalid:
        ShowMessage(outcome.message, gLogin.gAppName, OneButton, this);
        return;
    case SaveOutcome::Status::LoginTaken:
        // Any mode other than "EDIT" saves as a new user, so the next Save tries to add again with
        // a new login.
        m_saveMode = QStringLiteral("Add");
        ShowMessage(outcome.message, gLogin.gAppName, OneButton, this);
        txtLogID->clear();
        txtLogID->setFocus();
        return;
    case SaveOutcome::Status::Failed:
        // Nothing was written: the profile stays open for another try.
        if (gStartup.gDebug == 1)
            WriteLog(outcome.message + QStringLiteral(" : cmdOK_Click : frmAdminPref ") + logDate());
        ShowMessage(outcome.message, gLogin.gAppName, OneButton, this);
        return;
    case SaveOutcome::Status::Saved:
        break;
    }
    // After a save the shown user is the saved one, so a second Save edits it instead of adding it
    // again.
    m_saveMode = QStringLiteral("EDIT");
    m_shownUserCode = outcome.userCode;
    txtLogID->setText(outcome.login);
    // For each exam whose copy failed, the failure is shown and that exam's tick is set back to
    // the right actually stored.
    for (const CopyFailure& failure : outcome.copyFailures) {
        ShowMessage(failure.message, gLogin.gAppName, OneButton, this);
        const QSignalBlocker block(grdPermission);
        for (int i = 0; i < grdPermission->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = grdPermission->topLevelItem(i);
            if (examOfItem(item).code == failure.examCode) {
                item->setCheckState(0, failure.storedRight ? Qt::Checked : Qt::Unchecked);
                break;
            }
        }
    }

    ShowUsers();
    // rowOf gives a negative row when the code is not listed; the selection is then left alone.
    if (const int row = m_userGrid->rowOf(outcome.userCode); row >= 0)
        selectUserRow(row);
    RefillUserList();
    FillExistingExamsInList();
    applyButtons(profileButtonsAfter(ProfileStep::SaveDone, usersListed(), true));
}

void frmAdminPref::Command1_Click()
{
    // Text made only of spaces counts as no login.
    const bool loginShown = !txtLogID->text().trimmed().isEmpty();
    if (loginShown)
        txtLogID->setEnabled(false);
    // Discards unsaved edits by reloading the current row's user.
    showData(QString());
    applyButtons(profileButtonsAfter(ProfileStep::Cancel, usersListed(), loginShown));
}

void frmAdminPref::cmdDelete_Click()
{
    // With no current row, row is -1; the confirmation below is then skipped.
    const int row = flexUser->currentIndex().row();
    const SystemDatabase::ListedUser shown = m_userGrid->user(row);
    const QString login = shown.login;
    {
        SystemDatabase system(connection());
        // A refusal stops the delete before the user is asked anything.
        const QString refusal = deleteRefusal(system, login, chkDefault->isChecked());
        if (!refusal.isEmpty()) {
            ShowMessage(refusal, gLogin.gAppName, OneButton, this);
            return;
        }
    }
    if (row >= 0
        && ShowMessage(QStringLiteral("Delete user ") + shown.firstName + kLineEnd
                           + QStringLiteral("This will clear the user history also.") + kLineEnd
                           + QStringLiteral("Do you want to continue?"),
                       gLogin.gAppName, YesNo, this)
            == ResultYes) {
        const int code = shown.code;
        reopenConnection();
        deleteUser(connection(), code);
        // The deleted user also leaves the list of users ticked for an exam being attached.
        DeleteFromUsergridinAttachExam(code);
        cmdUpdateExamUsers_Click();
        ShowUsers();
        if (usersListed()) {
            // After a delete, the first remaining user is selected and shown.
            selectUserRow(0);
            flexUser_RowColChange();
        }
        applyButtons(profileButtonsAfter(ProfileStep::DeleteDone, usersListed(), false));
    }
    // Reached after a delete, a No answer or no current row, but not after a refusal.
    cmdAdd->setEnabled(true);
}

void frmAdminPref::RefillUserList()
{
    // Every user ticked; the list reads the rows it shows, when it shows them.
    m_userTicks->refill();
}

void frmAdminPref::DeleteFromUsergridinAttachExam(int userCode)
{
    m_userTicks->removeUser(userCode);
}

void frmAdminPref::cmdSelectAll_Click()
{
    // The caption holds the state. While it reads "DeSelect &All", every user is unticked and the
    // caption becomes "Select &All"; otherwise every user is ticked and the caption becomes
    // "DeSelect &All".
    const bool deselect = cmdSelectAll->text() == QLatin1String("DeSelect &All");
    m_userTicks->tickAll(!deselect);
    cmdSelectAll->setText(deselect ? QStringLiteral("Select &All") : QStringLiteral("DeSelect &All"));
}

void frmAdminPref::FillPermissionGrid()
{
    // The exams are read inside a lambda, so the SystemDatabase is released before the grid is
    // rebuilt.
    const std::vector<SystemDatabase::AttachedExam> exams = [this] {
        SystemDatabase system(connection());
        return permissionExams(system);
    }();
    const QSignalBlocker block(grdPermission);
    grdPermission->clear();
    for (const SystemDatabase::AttachedExam& exam : exams) {
        auto* item = new QTreeWidgetItem(grdPermission);
        setExamItem(item, exam);
        // New items follow m_rightsOpen, so a grid rebuilt while Save is shut stays read-only.
        setRightsItemFlags(item);
        item->setCheckState(0, Qt::Unchecked);
    }
}

void frmAdminPref::ShowPermissions()
{
    SystemDatabase system(connection());
    // Grants are looked up by the login in the box, so the box must be filled first, as showData
    // does.
    const QStringList granted = grantedExamCodes(system, txtLogID->text());
    const QSignalBlocker block(grdPermission);
    for (const QString& code : granted) {
        for (int i = 0; i < grdPermission->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = grdPermission->topLevelItem(i);
            // Codes match whatever their case; a granted code with no listed exam ticks nothing.
            if (examOfItem(item).code.compare(code, Qt::CaseInsensitive) == 0) {
                item->setCheckState(0, Qt::Checked);
                break;
            }
        }
    }
}
