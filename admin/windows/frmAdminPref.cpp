/*
 * Runs the administrator's preferences dialog as one instance, created afresh for each showModal
 * call and discarded once it closes. The constructor builds three panels in a stacked layout and
 * connects every control to a handler wrapped in guarded, which logs any thrown std::exception,
 * shows it, and keeps it from spreading. Form_Load fills the lists through one system-database
 * connection held in m_conn; it opens on demand and is dropped only after the window closes. While
 * a long loop runs, setBusy disables the listed parts, and both reject and closeEvent refuse to
 * close. After an attach whose change-exam question was answered Yes, showModal unloads the main
 * window and brings up the login window.
 */
#include "admin/windows/frmAdminPref.h"

#include "admin/AdminTexts.h"
#include "admin/UserLists.h"
#include "admin/links/UnloadMainWindowLink.h"
#include "foundation/DebugLog.h"
#include "foundation/HotKeySettings.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "foundation/UiHooks.h"
#include "foundation/UserRights.h"
#include "foundation/windows/WidgetSkinning.h"
#include "foundation/windows/frmDBSel.h"
#include "platform/ui/DefaultInstance.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// The chooser is a function-local static, so one chooser serves every instance and outlives the
// window that set it. By default it opens the platform file dialog with no starting folder and
// returns "" when cancelled.
frmAdminPref::FileChooser& frmAdminPref::fileChooser()
{
    // An existing file only: the chosen database is opened, never created.
    static FileChooser chooser = [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    return chooser;
}

void frmAdminPref::setFileChooser(FileChooser chooser)
{
    // Every later Browse, including in windows loaded after this call, uses the replacement until
    // it is set again.
    fileChooser() = std::move(chooser);
}

frmAdminPref* frmAdminPref::current()
{
    return DefaultInstance<frmAdminPref>::find();
}

void frmAdminPref::showModal(QWidget* owner)
{
    frmAdminPref& window = DefaultInstance<frmAdminPref>::get();
    // The parent and modality are set on each run, because the instance may be new and must sit
    // over the given owner before exec.
    window.setParent(owner, Qt::Dialog);
    window.setWindowModality(Qt::ApplicationModal);
    // A failing Form_Load has already been logged and shown by guarded; the window is then never
    // run, but the connection is still dropped and the instance discarded below.
    bool loaded = false;
    window.guarded("Form_Load", [&window, &loaded] {
        window.Form_Load();
        loaded = true;
    });
    if (loaded) {
        gGuard.gExamWindowActive = false;
        window.exec();
    }
    // The flag is read before discard, because the window object is not used after that call.
    const bool changeExam = window.m_changeExam;
    // The connection held since Form_Load is released here, before the instance goes, so no open
    // connection is left behind with it.
    window.m_conn.reset();
    DefaultInstance<frmAdminPref>::discard(&window);
    if (changeExam) {
        // The user logs in again and can pick the new exam.
        UnloadMainWindowLink::open();
        frmDBSel& login = frmDBSel::instance();
        login.Relogin = QStringLiteral("Yes");
        login.show();
        login.raise();
        login.activateWindow();
    }
}

frmAdminPref::frmAdminPref() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmAdminPref"));
    setMouseTracking(true);

    tabPreference = new QTabBar(this);
    tabPreference->setObjectName(QStringLiteral("tabPreference"));
    tabPreference->addTab(QStringLiteral("User Settings"));
    tabPreference->addTab(QStringLiteral("Administrative Settings"));
    tabPreference->addTab(QStringLiteral("Attach New Exam"));

    fraUserSettings = new QFrame(this);
    fraUserSettings->setObjectName(QStringLiteral("fraUserSettings"));
    fraAdminSettings = new QFrame(this);
    fraAdminSettings->setObjectName(QStringLiteral("fraAdminSettings"));
    fraAttachExam = new QFrame(this);
    fraAttachExam->setObjectName(QStringLiteral("fraAttachExam"));

    // Command11, flexUser and the other controls used below are created by these builders, so they
    // must run before m_busyParts is filled, the event filters go in and connectHandlers runs.
    buildUserPanel();
    buildSettingsPanel();
    buildAttachPanel();

    lblIndicater = new QLabel(QStringLiteral("Preference Indicator"), this);
    lblIndicater->setObjectName(QStringLiteral("lblIndicater"));
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    // fraAdminSettings is not in this list, so the progress bar on that panel stays enabled and
    // keeps moving while the other parts are disabled.
    m_busyParts << tabPreference << fraUserSettings << fraAttachExam << Command2;

    // One panel at a time in a stack: the window's least size is that of
    // its largest panel from the start, so a switch of tabs never grows it.
    m_panels = new QStackedLayout;
    for (QFrame* panel : {fraUserSettings, fraAdminSettings, fraAttachExam})
        m_panels->addWidget(panel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabPreference);
    layout->addLayout(m_panels, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblIndicater, 1);
    bottom->addWidget(Command2);
    layout->addLayout(bottom);

    for (QWidget* hinted : {static_cast<QWidget*>(Command11), static_cast<QWidget*>(Command2)})
        hinted->installEventFilter(this);
    connectHandlers();
    // The first addTab already made index 0 current before any connection existed, so no
    // currentChanged will come for it; the handlers are called directly to show the starting
    // panels.
    tabPreference_Click(0);
    stabUser_Click(0);
    // This runs last so that minimumSizeHint already counts every panel and the bottom row.
    sizeToScreen();
}

void frmAdminPref::sizeToScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a 1024x768 area is assumed.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Room for the frame the window system adds; never below what the
    // largest panel needs.
    const QSize least = minimumSizeHint();
    // For an available area of 800x600 the size is min(820, 776) by min(560, 552), so 776x552,
    // unless the panels need more. A 1366x728 area gives 820x560.
    const QSize size(std::max(least.width(), std::min(820, available.width() - 24)),
                     std::max(least.height(), std::min(560, available.height() - 48)));
    resize(size);
    // The window's centre is placed 12 px above the area's centre. For 820x560 on 0,0,1366,728
    // (centre 682,363), it moves to 272,71.
    move(available.center() - QPoint(size.width() / 2, size.height() / 2 + 12));
}

void frmAdminPref::connectHandlers()
{
    // The two tab bars only switch panels, so they are connected without guarded.
    connect(tabPreference, &QTabBar::currentChanged, this, &frmAdminPref::tabPreference_Click);
    connect(stabUser, &QTabBar::currentChanged, this, &frmAdminPref::stabUser_Click);
    connect(Command2, &QPushButton::clicked, this, [this] { guarded("Command2_Click", [this] { Command2_Click(); }); });

    connect(cmdAdd, &QPushButton::clicked, this, [this] { guarded("cmdAdd_Click", [this] { cmdAdd_Click(); }); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { guarded("cmdEdit_Click", [this] { cmdEdit_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { guarded("cmdOK_Click", [this] { cmdOK_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { guarded("Command1_Click", [this] { Command1_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this,
            [this] { guarded("cmdDelete_Click", [this] { cmdDelete_Click(); }); });
    connect(flexUser, &QTableView::doubleClicked, this,
            [this] { guarded("flexUser_DblClick", [this] { flexUser_DblClick(); }); });
    connect(flexUser->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // m_quietRowChange is set while the window moves the row itself, so that move does not run
        // the handler again.
        if (!m_quietRowChange)
            guarded("flexUser_RowColChange", [this] { flexUser_RowColChange(); });
    });
    connect(cmdSelectAll, &QPushButton::clicked, this,
            [this] { guarded("cmdSelectAll_Click", [this] { cmdSelectAll_Click(); }); });

    connect(Command11, &QPushButton::clicked, this,
            [this] { guarded("Command11_Click", [this] { Command11_Click(); }); });
    connect(cmdSetUserRights, &QPushButton::clicked, this,
            [this] { guarded("cmdSetUserRights_Click", [this] { cmdSetUserRights_Click(); }); });
    connect(grdListExams, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        guarded("grdListExams_ItemClick", [this, item] { grdListExams_ItemClick(item); });
    });
    // Only the administrator's own tick changes reach these: the window's
    // own ticks are made with signals blocked, and the user list's model
    // names only a tick set from the view. The work runs once the item's
    // change has returned: it refills the list the item is in.
    connect(grdListExams, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Only column 0 turning unticked starts a detach; a tick turning on does nothing. The exam
        // code is captured rather than the item, because the queued handler finds the item again
        // by code, and refilling the list deletes items.
        if (column != 0 || item->checkState(0) == Qt::Checked)
            return;
        const QString code = examOfItem(item).code;
        QMetaObject::invokeMethod(
            this, [this, code] { guarded("grdListExams_ItemCheck", [this, code] { grdListExams_ItemCheck(code); }); },
            Qt::QueuedConnection);
    });
    // Queued like the exam ticks, so the model has finished its own change before a message box or
    // database write follows.
    connect(m_userTicks, &UserTickModel::userTicked, this, [this](int code) {
        QMetaObject::invokeMethod(
            this, [this, code] { guarded("grdUserList_ItemCheck", [this, code] { grdUserList_ItemCheck(code); }); },
            Qt::QueuedConnection);
    });

    connect(cmdCheatKeySet, &QPushButton::clicked, this,
            [this] { guarded("cmdCheatKeySet_Click", [this] { cmdCheatKeySet_Click(); }); });
    connect(cmdSavePassWord, &QPushButton::clicked, this,
            [this] { guarded("cmdSavePassWord_Click", [this] { cmdSavePassWord_Click(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { guarded("Command4_Click", [this] { Command4_Click(); }); });
    connect(Command5, &QPushButton::clicked, this, [this] { guarded("Command5_Click", [this] { Command5_Click(); }); });
    connect(cmdUpdateExamUsers, &QPushButton::clicked, this,
            [this] { guarded("cmdUpdateExamUsers_Click", [this] { cmdUpdateExamUsers_Click(); }); });
}

// Only std::exception is caught; anything else still passes on. The log line holds the error, the
// procedure name and the date, and a message box owned by this window tells the user.
bool frmAdminPref::guarded(const char* procedure, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        WriteLog(describeError(error) + QStringLiteral(" : AdminPref:") + QLatin1String(procedure) + QStringLiteral(":")
                 + logDate());
        ShowMessage(adminFailureText(procedure, error), gLogin.gAppName, OneButton, this);
        return false;
    }
}

db::Connection& frmAdminPref::connection()
{
    // A connection is opened when there is none or when the held one has closed. Callers get a
    // reference that holds only until the next reopen or reset.
    if (!m_conn || !m_conn->isOpen())
        m_conn.emplace(db::Connection::open(gStartup.gSysConnStr));
    return *m_conn;
}

void frmAdminPref::reopenConnection()
{
    // The old connection is closed before the new one replaces it, so at most one is open.
    // Form_Load and the detach use this to start from a fresh connection.
    if (m_conn && m_conn->isOpen())
        m_conn->close();
    m_conn.emplace(db::Connection::open(gStartup.gSysConnStr));
}

void frmAdminPref::Form_Load()
{
    BusyPointer busy;
    lblCurrebtDB->setText(gStartup.gSysDbPath);
    setWindowTitle(gLogin.gAppName + QStringLiteral(" - Admin Preferences"));
    skinWindow(this);

    // The choices are filled before the stored key's index is chosen, so that index points at a
    // filled entry.
    cmbCheatKey->clear();
    for (const HotKeyChoice& choice : hotKeyChoices())
        cmbCheatKey->addItem(QString::fromLatin1(choice.name));
    // The stored key shows as chosen, so Set keeps it.
    cmbCheatKey->setCurrentIndex(hotKeyIndex(gAdmin.gHotKey.toInt()));
    chkEnableCheatKey->setChecked(gAdmin.gCheatKeyEnabled);

    // The connection is renewed before any list reads through it.
    reopenConnection();
    RefillUserList();
    FillUserSettingsOnformLoad();
    FillExistingExamsInList();
    // The profile buttons are set after the lists are filled, because usersListed depends on what
    // they hold.
    applyButtons(profileButtonsAfter(ProfileStep::Load, usersListed(), false));
    txtOldPass->setText(GetAdminPassword(connection()));
    showStoredUserMode();
}

void frmAdminPref::tabPreference_Click(int index)
{
    // Index 1 shows the admin settings and index 2 the attach panel; any other index, including -1
    // when no tab is current, shows the user settings.
    m_panels->setCurrentWidget(index == 1 ? fraAdminSettings : index == 2 ? fraAttachExam : fraUserSettings);
}

void frmAdminPref::stabUser_Click(int index)
{
    // Index 1 shows the grant and deny panel; every other index shows the profile editor.
    m_userPanels->setCurrentWidget(index == 1 ? fraGrantDeny : fraEditUser);
}

void frmAdminPref::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking, turned on in the constructor, delivers moves without a button pressed. Any
    // move over the dialog itself puts back the default text that the hover filter replaced.
    lblIndicater->setText(QStringLiteral("Preference Indicator"));
    QDialog::mouseMoveEvent(event);
}

bool frmAdminPref::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        if (watched == Command11)
            lblIndicater->setText(QStringLiteral("Attach New Exam Database"));
        else if (watched == Command2)
            lblIndicater->setText(QStringLiteral("Close Settings."));
    }
    // The filter only changes the indicator text and never consumes an event, so the buttons still
    // get their Enter events.
    return QDialog::eventFilter(watched, event);
}

void frmAdminPref::setBusy(bool busy)
{
    // m_busy is what reject and closeEvent check while the loop runs.
    m_busy = busy;
    // Every button goes off with its panel or group, and comes back in the
    // state it had; the progress bar goes on moving.
    for (QWidget* part : m_busyParts)
        part->setEnabled(!busy);
}

void frmAdminPref::letEventsRun()
{
    // A long loop calls this between steps, so the progress bar repaints and clicks are handled;
    // the disabled parts and the refused close keep those events from starting new work.
    uiHooks().processEvents();
}

// Escape also arrives here, so while busy it is ignored as well.
void frmAdminPref::reject()
{
    // Not while a long loop runs: it holds the window's connection.
    if (!m_busy)
        QDialog::reject();
}

void frmAdminPref::closeEvent(QCloseEvent* event)
{
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
