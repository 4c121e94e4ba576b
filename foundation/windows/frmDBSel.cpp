/*
 * The login window: the constructor builds fixed-size widgets, then Form_Load reads the general
 * settings, skins the window, lays it out for single- or multi-user mode, discovers the exams and
 * fills the list. The buttons, a double click or Enter in the list, and Enter in the password box
 * all lead to cmdLogin_Click; the Login button does so only while no login is done. cmdLogin_Click
 * takes the chosen row's exam from data stored in its first cell, fills the shared login state,
 * checks the login and, once accepted, hides this window and opens the main window. Whether a
 * login is done is kept only as the password box's background colour: setLoginDoneMarker sets it,
 * loginDone reads it and showAsAtStart resets it. Each showing runs Form_Activate, and closing the
 * window ends the program.
 */
#include "foundation/windows/frmDBSel.h"

#include "foundation/ConnectionString.h"
#include "foundation/DebugLog.h"
#include "foundation/ExamDiscovery.h"
#include "foundation/LoginRules.h"
#include "foundation/Messages.h"
#include "foundation/ProgramEnd.h"
#include "foundation/ProgramFolder.h"
#include "foundation/Settings.h"
#include "foundation/SharedState.h"
#include "foundation/Startup.h"
#include "foundation/links/MainWindowLink.h"
#include "foundation/windows/WidgetSkinning.h"
#include "platform/ui/DefaultInstance.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Writes only when the debug setting is exactly 1; the log date is appended after the text.
void debugLine(const QString& text)
{
    if (gStartup.gDebug == 1)
        WriteLog(text + logDate());
}

// Fixed window size; the list, picture and button positions are all computed from these two
// values.
constexpr int kWidth = 500;
constexpr int kHeight = 400;
// The login-done colour; loginDone compares the password box's Base colour with it exactly.
const QColor kLoginDoneColour(0, 0, 255);

} // namespace

frmDBSel& frmDBSel::instance()
{
    return DefaultInstance<frmDBSel>::get();
}

bool frmDBSel::exists()
{
    return DefaultInstance<frmDBSel>::find() != nullptr;
}

// Form_Load runs before the window is shown, so a load that fails never shows it; show() then
// triggers showEvent and so Form_Activate.
bool frmDBSel::showLogin()
{
    frmDBSel& window = instance();
    if (!window.Form_Load())
        return false;
    window.show();
    window.raise();
    window.activateWindow();
    return true;
}

void frmDBSel::showForChangeExam(const QString& login, const QString& password)
{
    show();
    raise();
    activateWindow();
    // After the showing, whose activation refills the boxes in single-user
    // mode; cmdLogin_Click makes them editable again.
    txtUser->setText(login);
    txtPassWord->setText(password);
    // The boxes stay read-only until cmdLogin_Click makes them editable again, even if that login
    // is refused.
    txtUser->setReadOnly(true);
    txtPassWord->setReadOnly(true);
}

void frmDBSel::showAsAtStart()
{
    // Undoes what showForChangeExam left behind, so the user can type a new login.
    txtUser->setReadOnly(false);
    txtPassWord->setReadOnly(false);
    txtUser->setEnabled(true);
    txtPassWord->setEnabled(true);
    txtPassWord->clear();
    // The login-done marker goes: the Login button logs in again.
    txtPassWord->setPalette(QPalette());
    show();
    raise();
    activateWindow();
}

frmDBSel::frmDBSel() : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDBSel"));
    setFixedSize(kWidth, kHeight);

    // The picture covers the whole window; layoutForMode lowers it so it stays behind every other
    // control.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, kWidth, kHeight);
    Picture1->setScaledContents(true);

    Label1 = new QLabel(QStringLiteral("Double Click to Select an Exam"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(17, 160, 300, 20);

    auto* userCaption = new QLabel(QStringLiteral("&Login"), this);
    userCaption->setObjectName(QStringLiteral("lblUserCaption"));
    userCaption->setGeometry(60, 114, 90, 26);
    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    txtUser->setGeometry(150, 114, 220, 26);
    txtUser->setFont(QFont(QStringLiteral("Verdana"), 10));
    // The '&' in the caption gives an Alt shortcut that moves focus to the buddy box.
    userCaption->setBuddy(txtUser);

    auto* passwordCaption = new QLabel(QStringLiteral("&Password"), this);
    passwordCaption->setObjectName(QStringLiteral("lblPasswordCaption"));
    passwordCaption->setGeometry(60, 148, 90, 26);
    txtPassWord = new QLineEdit(this);
    txtPassWord->setObjectName(QStringLiteral("txtPassWord"));
    txtPassWord->setGeometry(150, 148, 220, 26);
    txtPassWord->setFont(QFont(QStringLiteral("Verdana"), 10));
    txtPassWord->setEchoMode(QLineEdit::Password);
    passwordCaption->setBuddy(txtPassWord);

    // Starts with one empty row; Form_Load sets the row count to 0 before filling it.
    grdExamList = new QTableWidget(1, 3, this);
    grdExamList->setObjectName(QStringLiteral("grdExamList"));
    grdExamList->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Exam"), QStringLiteral("Path")});
    grdExamList->verticalHeader()->hide();
    grdExamList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdExamList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdExamList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdExamList->horizontalHeader()->setStretchLastSection(false);
    grdExamList->setAlternatingRowColors(true);

    image1 = new QPushButton(QStringLiteral("Login"), this);
    image1->setObjectName(QStringLiteral("image1"));
    Command1 = new QPushButton(QStringLiteral("&Start"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Image3 = new QPushButton(QStringLiteral("E&xit"), this);
    Image3->setObjectName(QStringLiteral("Image3"));
    // Buttons are right-aligned, 100 apart: x = 500 - 300 - 17 = 183 for Login, 283 for Start and
    // 383 for Exit, each 92 wide at y = 354.
    image1->setGeometry(kWidth - 3 * 100 - 17, kHeight - 46, 92, 30);
    Command1->setGeometry(kWidth - 2 * 100 - 17, kHeight - 46, 92, 30);
    Image3->setGeometry(kWidth - 100 - 17, kHeight - 46, 92, 30);

    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(17, kHeight - 42, 20, 22);
    LBLNetWork = new QLabel(QStringLiteral("From Network"), this);
    LBLNetWork->setObjectName(QStringLiteral("LBLNetWork"));
    LBLNetWork->setGeometry(40, kHeight - 42, 130, 22);
    Check1->setAutoFillBackground(true);

    connect(image1, &QPushButton::clicked, this, &frmDBSel::Image1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmDBSel::Command1_Click);
    connect(Image3, &QPushButton::clicked, this, &frmDBSel::Image3_Click);
    // The row and column arguments are dropped because the login reads the list's current row.
    connect(grdExamList, &QTableWidget::cellDoubleClicked, this, [this] { grdExamList_DblClick(); });
    // Enter in the password box or in the list reaches eventFilter, which logs in.
    txtPassWord->installEventFilter(this);
    grdExamList->installEventFilter(this);
    // Enter in the login box only moves focus to the password box.
    connect(txtUser, &QLineEdit::returnPressed, txtPassWord, qOverload<>(&QWidget::setFocus));

    setTabOrder(txtUser, txtPassWord);
    setTabOrder(txtPassWord, grdExamList);
    setTabOrder(grdExamList, image1);
    setTabOrder(image1, Command1);
    setTabOrder(Command1, Image3);
}

bool frmDBSel::Form_Load()
{
    debugLine(QStringLiteral("Entered frmDBSel ! : Form_load : "));
    // Each step that fails is reported and the load goes on with the next.
    auto step = [this](const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& error) {
            WriteLog(QStringLiteral("Load problem! : Form_load : frmDBSel: ") + QString::fromUtf8(error.what())
                     + logDate());
            ShowMessage(loadProblemText(error), gLogin.gAppName, OneButton, this);
        }
    };

    step([] { gLogin.gIconPath = ReadSetting(QStringLiteral("SetupInfo/GeneralSettings/IconPath")).trimmed(); });
    step([] { gLogin.gAppName = ReadSetting(QStringLiteral("SetupInfo/GeneralSettings/AppName")); });
    step([] { gLogin.gEngineType = ReadSetting(QStringLiteral("SetupInfo/GeneralSettings/EngineType")); });
    step([] { gLogin.gEngineVersion = ReadSetting(QStringLiteral("SetupInfo/GeneralSettings/EngineVersion")); });
    // Outside any step, so the title is copied even when reading AppName failed.
    gLogin.gAppTitle = gLogin.gAppName;
    step([] { gStartup.gSkinFile = ReadSetting(QStringLiteral("SetupInfo/GeneralSettings/ActiveSkinFile")); });
    step([] {
        const QString value = ReadSetting(QStringLiteral("SetupInfo/GeneralSettings/ShowAdminPref"));
        // A value convertCInt cannot read becomes a reported step failure.
        if (!convertCInt(value, gLogin.gShowAdminPref))
            throw std::runtime_error("Type mismatch (ShowAdminPref)");
    });
    // Runs unconditionally, so an empty or unread setting still becomes "/"; for example
    // "skin.xml" becomes "/skin.xml".
    gStartup.gSkinFile = QStringLiteral("/") + gStartup.gSkinFile;
    // A missing skin file or icon is reported like any failed step, and the
    // window goes on plain.
    for (const QString& file : skinWindow(this))
        step([&file] { throw MissingFileError(MissingFileError::Skin, file); });
    debugLine(QStringLiteral("Read basic settings and loaded skin file : frmDBSel "));

    // layoutForMode throws only after the layout is done, so a missing background still leaves the
    // controls placed.
    step([this] { layoutForMode(); });
    debugLine(QStringLiteral("Setting screen: frmDBSel "));
    setWindowTitle(gLogin.gAppName);

    grdExamList->setRowCount(0);
    // The code and path columns are hidden, and the exam column stretches to fill the width. Its
    // starting width is 5500 / 15 + 90 = 366 + 90 = 456 in integer division.
    grdExamList->setColumnWidth(0, 0);
    grdExamList->setColumnWidth(1, 5500 / 15 + 90);
    grdExamList->setColumnHidden(0, true);
    grdExamList->setColumnHidden(2, true);
    grdExamList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    debugLine(QStringLiteral("Reading registry info: frmDBSel "));
    // Discovery fills m_session. NoExamAttached ends the load without a message from this window;
    // Failed tells the user the data folder is empty.
    const DiscoveryResult discovery = ReadRegCurrentDB(m_session);
    if (discovery == DiscoveryResult::NoExamAttached)
        return false;
    if (discovery == DiscoveryResult::Failed) {
        debugLine(QStringLiteral("Data Folder empty. Cannot Proceed! : Form_load : frmDBSel "));
        ShowMessage(QString::fromLatin1(loginText::DataFolderEmpty), gLogin.gAppName, OneButton, this);
        return false;
    }
    debugLine(QStringLiteral("ReadRegCurrentDB Successful! : Form_load : frmDBSel "));
    // Fills the login box with the last user; a failure there is only logged.
    ReadRegistaryTOFillForm();
    debugLine(QStringLiteral("ReadRegistaryTOFillForm Completed! : Form_load : frmDBSel "));
    if (!ReadDataDir())
        return false;
    debugLine(QStringLiteral("Data Reading completed Successfully! : Form_load : frmDBSel "));
    debugLine(QStringLiteral("Skin File loaded! : Form_load : frmDBSel "));
    return true;
}

void frmDBSel::layoutForMode()
{
    // The background picture is chosen by mode and read from the icon path setting's folder.
    const QString picture =
        gStartup.gMultiUser ? QStringLiteral("/LoginBgMultUser.jpg") : QStringLiteral("/LoginBgSglUser.jpg");
    Picture1->lower();
    Label1->hide();
    const bool multi = gStartup.gMultiUser;
    // Multi-user mode shows the login controls. Single-user mode hides them and the list grows
    // upward instead: y 107, height 221 against y 186, height 143, and both end at y 329.
    for (QWidget* control :
         {static_cast<QWidget*>(txtPassWord), static_cast<QWidget*>(txtUser), static_cast<QWidget*>(image1),
          static_cast<QWidget*>(Check1), static_cast<QWidget*>(LBLNetWork)})
        control->setVisible(multi);
    for (const char* name : {"lblUserCaption", "lblPasswordCaption"})
        findChild<QLabel*>(QLatin1String(name))->setVisible(multi);
    if (multi)
        grdExamList->setGeometry(17, 186, kWidth - 34, 143);
    else
        grdExamList->setGeometry(17, 107, kWidth - 34, 221);
    // Last, so that a missing picture leaves the layout done.
    const QString pictureFile = programFile(gLogin.gIconPath + picture);
    // A null pixmap means the file was missing or could not be read as an image.
    const QPixmap background(pictureFile);
    if (background.isNull())
        throw MissingFileError(MissingFileError::Picture, pictureFile);
    Picture1->setPixmap(background);
}

void frmDBSel::ReadRegistaryTOFillForm()
{
    try {
        txtUser->setText(lastUserLogin());
    } catch (const std::exception&) {
        debugLine(QStringLiteral("Error opening sysinfo ! : ReadRegistaryTOFillForm : frmDBSel "));
    }
}

bool frmDBSel::ReadDataDir()
{
    debugLine(QStringLiteral("Entering: ReadDataDir : frmDBSel "));
    // The wait cursor is restored exactly once on each path, success or exception.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Each listed exam is inserted for the default user's code before its row is added.
        const int defaultUserCode = clearDefaultUser();
        const std::vector<ListedExam> exams = listedExams(m_session);
        for (const ListedExam& exam : exams) {
            InsertForDefaultUSer(defaultUserCode, exam.code);
            if (gStartup.gDebug == 1)
                WriteLog(QStringLiteral("Filling Grid: ReadDataDir : frmDBSel ") + logDate() + QStringLiteral(": ")
                         + exam.description);
            addExamRow(exam);
        }
        // Selects the first row so a login without a click has a current row.
        if (grdExamList->rowCount() > 0)
            grdExamList->selectRow(0);
        QApplication::restoreOverrideCursor();
        debugLine(QStringLiteral("Completed :ReadDataDir: frmDBSel "));
        return true;
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        if (gStartup.gDebug == 1)
            WriteLog(QString::fromUtf8(error.what()) + QStringLiteral(" : ReadDataDir : frmDBSel ") + logDate());
        ShowMessage(loadProblemText(error), gLogin.gAppName, OneButton, this);
        return false;
    }
}

// Runs Form_Activate at each showing, including those made by showForChangeExam and showAsAtStart.
void frmDBSel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void frmDBSel::Form_Activate()
{
    debugLine(QStringLiteral("Enter Form_Activate: frmDBSel "));
    // In single-user mode the default login and password overwrite the boxes at every showing, and
    // focus goes to the list.
    if (!gStartup.gMultiUser) {
        txtPassWord->setText(gStartup.gDefaultPassword);
        txtUser->setText(gStartup.gDefaultLoginId);
        grdExamList->setFocus();
    } else if (txtUser->text().isEmpty()) {
        txtUser->setFocus();
    } else {
        txtPassWord->setFocus();
    }
    debugLine(QStringLiteral("Reached here! : Form_Activate : frmDBSel "));
}

bool frmDBSel::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled; the password-box log line is written for every key, not only
    // Enter.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == txtPassWord) {
            debugLine(QStringLiteral("Logining into the system : txtPassword_KeyPress : frmDBSel "));
            if (enter) {
                cmdLogin_Click();
                // Returning true consumes the Enter so the box itself never sees it.
                return true;
            }
        } else if (watched == grdExamList && enter) {
            grdExamList_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmDBSel::Image1_Click()
{
    debugLine(QStringLiteral("Logining into the system : Image1_Click : frmDBSel "));
    // Once a login is done the Login button does nothing; Start and the list still log in.
    if (!loginDone())
        cmdLogin_Click();
}

void frmDBSel::Command1_Click()
{
    debugLine(QStringLiteral("Calling login :cmdLogin_Click: frmDBSel "));
    cmdLogin_Click();
}

void frmDBSel::grdExamList_DblClick()
{
    debugLine(QStringLiteral("Logining into the system : grdExamList_DblClick: frmDBSel "));
    cmdLogin_Click();
}

void frmDBSel::Image3_Click()
{
    // Goes through closeEvent, which ends the program.
    close();
}

void frmDBSel::closeEvent(QCloseEvent* event)
{
    debugLine(QStringLiteral("Unloading form : form_unload: frmDBSel "));
    event->accept();
    // Closing the login window ends the whole program; the windows closed
    // on the way ask nothing.
    setProgramEnding(true);
    // closeAllWindows runs after the ending flag is set, then quit ends the event loop.
    QApplication::closeAllWindows();
    QApplication::quit();
}

namespace {

// Roles under which the first cell keeps the exam as it was listed; examOfRow reads them back.
constexpr int kExamCodeRole = Qt::UserRole;
constexpr int kExamDescriptionRole = Qt::UserRole + 1;
constexpr int kExamPathRole = Qt::UserRole + 2;

} // namespace

void frmDBSel::addExamRow(const ListedExam& exam)
{
    const int row = grdExamList->rowCount();
    grdExamList->insertRow(row);
    auto* first = new QTableWidgetItem(exam.code);
    first->setData(kExamCodeRole, exam.code);
    first->setData(kExamDescriptionRole, exam.description);
    first->setData(kExamPathRole, exam.path);
    grdExamList->setItem(row, 0, first);
    grdExamList->setItem(row, 1, new QTableWidgetItem(exam.description));
    grdExamList->setItem(row, 2, new QTableWidgetItem(exam.path));
}

ListedExam frmDBSel::examOfRow(int row) const
{
    // A row without a first item gives an empty exam.
    const QTableWidgetItem* first = grdExamList->item(row, 0);
    if (!first)
        return {};
    return {first->data(kExamCodeRole).toString(), first->data(kExamDescriptionRole).toString(),
            first->data(kExamPathRole).toString()};
}

int frmDBSel::examRow(const QString& code) const
{
    // First match wins; both sides are trimmed, so " A1 " matches "A1".
    for (int row = 0; row < grdExamList->rowCount(); ++row)
        if (examOfRow(row).code.trimmed() == code.trimmed())
            return row;
    return -1;
}

void frmDBSel::removeExamRow(const QString& code)
{
    // Does nothing when the code is not listed.
    if (const int row = examRow(code); row >= 0)
        grdExamList->removeRow(row);
}

// The login-done marker is the password box's background: blue once a
// login has succeeded, for the rest of the run.
void frmDBSel::setLoginDoneMarker()
{
    QPalette palette = txtPassWord->palette();
    palette.setColor(QPalette::Base, kLoginDoneColour);
    palette.setColor(QPalette::Text, Qt::white);
    txtPassWord->setPalette(palette);
}

bool frmDBSel::loginDone() const
{
    return txtPassWord->palette().color(QPalette::Base) == kLoginDoneColour;
}

void frmDBSel::refuse(const QString& message)
{
    ShowMessage(message, gLogin.gAppName, OneButton, this);
}

void frmDBSel::cmdLogin_Click()
{
    debugLine(QStringLiteral("Enter Login Click event : cmdLogin_Click : frmDBSel "));
    // Editable again at every attempt, before any check can refuse it.
    txtUser->setReadOnly(false);
    txtPassWord->setReadOnly(false);

    // Refuses when there is no current row or the list is empty.
    if (grdExamList->currentRow() < 0 || grdExamList->rowCount() == 0) {
        debugLine(QStringLiteral("No valid exams in the data folder exam to proceed: cmdLogin_Click : frmDBSel "));
        refuse(QString::fromLatin1(loginText::NoExam));
        return;
    }

    // The shared state is written before the checks, as the rest of the
    // program has always found it after a refused login.
    gLogin.gUserCode = QStringLiteral("0");
    const ListedExam chosen = examOfRow(grdExamList->currentRow());
    gLogin.gExamCode = chosen.code;
    gLogin.gExamDesc = chosen.description;
    gLogin.gExamDbPath = chosen.path;
    // The login is trimmed and upper-cased; the password is upper-cased but not trimmed.
    gLogin.gLoginId = txtUser->text().trimmed().toUpper();
    gLogin.gUserPassword = txtPassWord->text().toUpper();
    // The connection string is built from the trimmed exam path and the database password in the
    // startup state.
    gLogin.gExamConnStr = connectionString(gLogin.gExamDbPath.trimmed(), gStartup.gDbPassword);

    const LoginDecision decision = checkLogin(gLogin.gLoginId, gLogin.gUserPassword, gLogin.gExamCode);
    // A bad password clears the password box and refocuses it. The other refusals keep the typed
    // text, but they record the user code the check returned.
    switch (decision.outcome) {
    case LoginOutcome::Accepted:
        break;
    case LoginOutcome::BadAdminPassword:
    case LoginOutcome::BadUserOrPassword:
        refuse(decision.message);
        txtPassWord->clear();
        txtPassWord->setFocus();
        return;
    case LoginOutcome::NoRight:
    case LoginOutcome::DatabaseError:
    case LoginOutcome::NoExamSelected:
        gLogin.gUserCode = decision.userCode;
        refuse(decision.message);
        return;
    }
    // Reached only for Accepted; the bad-password cases leave the user code at "0".
    gLogin.gUserCode = decision.userCode;
    txtPassWord->clear();

    try {
        // A failure to record the last user is only logged; the login goes on.
        recordLastUser(gLogin.gLoginId);
    } catch (const std::exception& error) {
        WriteLog(QString::fromUtf8(error.what()) + QStringLiteral(" : cmdLogin_Click : frmDBSel ") + logDate());
    }
    // The marker is set before hiding, so loginDone is true when the window is shown again.
    setLoginDoneMarker();

    // Hidden, not closed: closing this window would end the program.
    hide();
    MainWindowLink::open(gLogin.gExamDesc);
    debugLine(QStringLiteral("Finished this module: cmdLogin_Click : frmDBSel "));
}
