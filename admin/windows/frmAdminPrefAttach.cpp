// The attach panel of the administration window: attaching exam databases
// from any folder, the rights to an attached exam, and detaching.
#include "admin/AdminTexts.h"
#include "admin/ExamAttach.h"
#include "admin/ExamRights.h"
#include "admin/UserLists.h"
#include "admin/windows/frmAdminPref.h"
#include "foundation/DebugLog.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "foundation/SystemDatabase.h"
#include "foundation/UiHooks.h"
#include "foundation/windows/frmDBSel.h"
#include "platform/ui/WholeTextTips.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* shownBox(const char* name, QWidget* parent)
{
    // These boxes only show values that the code sets, so they are read-only, and a tip shows any
    // text too long to fit.
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    ShowWholeTextTip(box);
    return box;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // With autoDefault off, Enter in the dialog does not press these buttons.
    b->setAutoDefault(false);
    return b;
}

// An exam row keeps its code, description and path in these three data roles of column 0, apart
// from the texts it shows.
constexpr int kExamCodeRole = Qt::UserRole;
constexpr int kExamDescriptionRole = Qt::UserRole + 1;
constexpr int kExamPathRole = Qt::UserRole + 2;

// Codes are compared trimmed, so " X1 " matches "X1". The first match is returned, or null when no
// row has the code, including when code is empty and no row holds an empty code.
QTreeWidgetItem* itemWithCode(QTreeWidget* list, const QString& code)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, kExamCodeRole).toString().trimmed() == code.trimmed())
            return list->topLevelItem(i);
    return nullptr;
}

void setTick(QTreeWidgetItem* item, bool ticked)
{
    // Blocking the tree's signals keeps itemChanged from firing, so this tick never starts the
    // detach handler.
    const QSignalBlocker block(item->treeWidget());
    item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void debugStep(const QString& step, const char* procedure)
{
    // Debug steps are written only when gDebug is exactly 1.
    if (gStartup.gDebug == 1)
        WriteLog(step + QStringLiteral(" : ") + QLatin1String(procedure) + QStringLiteral(" : frmAdminPref ")
                 + logDate());
}

} // namespace

void frmAdminPref::setExamItem(QTreeWidgetItem* item, const SystemDatabase::AttachedExam& exam)
{
    // The data roles are what examOfItem and itemWithCode read back; the three column texts are
    // only shown.
    item->setData(0, kExamCodeRole, exam.code);
    item->setData(0, kExamDescriptionRole, exam.description);
    item->setData(0, kExamPathRole, exam.path);
    item->setText(0, exam.code);
    item->setText(1, exam.description);
    item->setText(2, exam.path);
}

SystemDatabase::AttachedExam frmAdminPref::examOfItem(const QTreeWidgetItem* item)
{
    // An item without these roles yields three empty strings.
    return {item->data(0, kExamCodeRole).toString(), item->data(0, kExamDescriptionRole).toString(),
            item->data(0, kExamPathRole).toString()};
}

void frmAdminPref::buildAttachPanel()
{
    Command11 = button(QStringLiteral("&Browse"), "Command11", fraAttachExam);
    txtNewDataPath = shownBox("txtNewDataPath", fraAttachExam);
    lblExamCode = shownBox("lblExamCode", fraAttachExam);
    lblExamDesc = shownBox("lblExamDesc", fraAttachExam);

    PicAttach = new QFrame(fraAttachExam);
    PicAttach->setObjectName(QStringLiteral("PicAttach"));
    PicAttach->setFrameShape(QFrame::Box);
    auto* warning = new QLabel(QString::fromLatin1(adminText::IncompleteExam), PicAttach);
    warning->setObjectName(QStringLiteral("lblAttachWarning"));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* warningLayout = new QVBoxLayout(PicAttach);
    warningLayout->addWidget(warning);
    // The warning stays hidden until FillAttachInfo shows it for an exam that is not Ready.
    // cmdSetUserRights_Click also refuses to attach while it is visible.
    PicAttach->hide();

    auto* details = new QGridLayout;
    details->addWidget(new QLabel(QStringLiteral("Exam DB"), fraAttachExam), 0, 0);
    details->addWidget(txtNewDataPath, 0, 1);
    details->addWidget(Command11, 0, 2);
    details->addWidget(new QLabel(QStringLiteral("Exam Code"), fraAttachExam), 1, 0);
    details->addWidget(lblExamCode, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("Description"), fraAttachExam), 2, 0);
    details->addWidget(lblExamDesc, 2, 1);
    details->addWidget(PicAttach, 3, 0, 1, 3);

    grdUserList = new QTreeView(fraAttachExam);
    grdUserList->setObjectName(QStringLiteral("grdUserList"));
    // The model reaches the database through a lambda rather than a stored reference, so it always
    // uses the window's current connection, including one opened by reopenConnection.
    m_userTicks = new UserTickModel([this]() -> db::Connection& { return connection(); }, logListRead("RefillUserList"),
                                    grdUserList);
    grdUserList->setModel(m_userTicks);
    grdUserList->setRootIsDecorated(false);
    // One row height for all: the list never measures rows it does not show.
    grdUserList->setUniformRowHeights(true);
    // The header measures only kFittedRows rows when it fits column widths, and the tips show any
    // text that is cut short.
    grdUserList->header()->setResizeContentsPrecision(kFittedRows);
    FitTextsWithTips(grdUserList);
    // The toggle recognises exactly its two captions; the list starts ticked.
    cmdSelectAll = button(QStringLiteral("DeSelect &All"), "cmdSelectAll", fraAttachExam);
    cmdSetUserRights = button(QStringLiteral("A&ttach"), "cmdSetUserRights", fraAttachExam);
    // Both buttons stay off until a browsed exam turns out Ready and at least one user is listed.
    cmdSelectAll->setEnabled(false);
    cmdSetUserRights->setEnabled(false);
    auto* userButtons = new QHBoxLayout;
    userButtons->addWidget(cmdSelectAll);
    userButtons->addStretch(1);
    userButtons->addWidget(cmdSetUserRights);

    auto* examsGroup = new QGroupBox(QStringLiteral("List of Exams "), fraAttachExam);
    grdListExams = new QTreeWidget(examsGroup);
    grdListExams->setObjectName(QStringLiteral("grdListExams"));
    grdListExams->setHeaderLabels(
        {QStringLiteral("Exam Code"), QStringLiteral("Exam Name"), QStringLiteral("Exam Path")});
    grdListExams->setRootIsDecorated(false);
    FitTextsWithTips(grdListExams);
    auto* examsLayout = new QVBoxLayout(examsGroup);
    examsLayout->addWidget(grdListExams);

    auto* left = new QVBoxLayout;
    left->addLayout(details);
    left->addWidget(grdUserList, 1);
    left->addLayout(userButtons);
    auto* panel = new QHBoxLayout(fraAttachExam);
    panel->addLayout(left, 1);
    panel->addWidget(examsGroup, 1);
}

void frmAdminPref::Command11_Click()
{
    const QString chosen =
        fileChooser()(this, QStringLiteral("Select a Network Database"), QStringLiteral("Exam Database (*.qzr *.QZR)"));
    if (chosen.isEmpty())
        return;
    // The exam is attached by its real file: a link the administrator chose
    // is followed here, once, and never by the program afterwards.
    const QString real = QFileInfo(chosen).canonicalFilePath();
    const QString path = real.isEmpty() ? chosen : real;
    debugStep(QStringLiteral("Checking the chosen exam database"), "Command11_Click");
    // The codes of the exams already listed go to the check together with the database.
    QStringList listed;
    for (int i = 0; i < grdListExams->topLevelItemCount(); ++i)
        listed << examOfItem(grdListExams->topLevelItem(i)).code;
    BrowsedExam exam;
    {
        BusyPointer busy;
        SystemDatabase system(connection());
        exam = checkBrowsedExam(system, path, listed);
    }
    // Refused, AlreadyAttached and Invalid return before the path is shown. NoExamRow goes on: the
    // path shows, and FillAttachInfo shows the warning and returns false.
    switch (exam.status) {
    case BrowsedExam::Status::Refused:
        // A file that is no database says nothing of its own.
        if (!exam.problem.isEmpty())
            ShowMessage(exam.problem, gLogin.gAppName, OneButton, this);
        else if (!exam.messageShown)
            ShowMessage(QString::fromLatin1(adminText::InvalidExam), gLogin.gAppName, OneButton, this);
        return;
    case BrowsedExam::Status::AlreadyAttached:
        ShowMessage(QString::fromLatin1(adminText::AlreadyAttached), gLogin.gAppName, OneButton, this);
        return;
    case BrowsedExam::Status::Invalid:
        ShowMessage(QString::fromLatin1(adminText::InvalidExam), gLogin.gAppName, OneButton, this);
        return;
    case BrowsedExam::Status::NoExamRow:
    case BrowsedExam::Status::Ready:
        break;
    }
    txtNewDataPath->setText(path);
    // Only the path is kept at first. The code is filled solely for a Ready exam, and an empty
    // code stops cmdSetUserRights_Click from attaching.
    m_attachShown = {QString(), QString(), path};
    if (FillAttachInfo(exam)) {
        // With no users there is nobody to grant, so both buttons stay off and the list keeps its
        // state.
        const bool anyUser = m_userTicks->rowCount() > 0;
        cmdSelectAll->setEnabled(anyUser);
        cmdSetUserRights->setEnabled(anyUser);
        if (anyUser)
            grdUserList->setEnabled(true);
    }
}

bool frmAdminPref::FillAttachInfo(const BrowsedExam& exam)
{
    lblExamCode->clear();
    lblExamDesc->clear();
    PicAttach->hide();
    // For a non-Ready exam the code and description stay empty and the warning shows, which also
    // blocks the attach.
    if (exam.status != BrowsedExam::Status::Ready) {
        PicAttach->show();
        return false;
    }
    lblExamCode->setText(exam.code);
    lblExamDesc->setText(exam.description);
    m_attachShown.code = exam.code;
    m_attachShown.description = exam.description;
    // Every user gets the right unless the administrator unticks him.
    m_userTicks->tickAll(true);
    // The caption matches the all-ticked list, since the toggle reads its caption to know which
    // way to go.
    cmdSelectAll->setText(QStringLiteral("DeSelect &All"));
    return true;
}

void frmAdminPref::endAttach()
{
    // The attach buttons and user list go off; a failed attach turns them back on, and a listed
    // exam's click turns the list back on.
    grdUserList->setEnabled(false);
    cmdSetUserRights->setEnabled(false);
    cmdSelectAll->setEnabled(false);
}

void frmAdminPref::cmdSetUserRights_Click()
{
    // With no path, nothing was browsed or listed, so the user is told and the panel is closed for
    // input.
    if (m_attachShown.path.isEmpty()) {
        ShowMessage(QString::fromLatin1(adminText::NoExamSelected), gLogin.gAppName, OneButton, this);
        endAttach();
        return;
    }
    // No code means the browsed exam was not Ready, and a visible warning means the same. Both end
    // silently, because the warning already tells why.
    if (m_attachShown.code.isEmpty() || !PicAttach->isHidden()) {
        endAttach();
        return;
    }
    // Everything is disabled before the loop so a second click cannot start another attach.
    endAttach();
    const QString path = m_attachShown.path;
    const QString code = m_attachShown.code.trimmed();
    // The ticks are copied before the loop, so a change made while events run during the attach
    // does not alter this attach.
    const std::vector<AttachUser> users = m_userTicks->ticks();
    debugStep(QStringLiteral("Attaching exam ") + code, "cmdSetUserRights_Click");
    QString errorText;
    AttachResult result;
    setBusy(true);
    {
        // letEventsRun is passed in so AttachDatabase can keep the window painting between steps
        // while setBusy holds off closing.
        BusyPointer busy;
        result = AttachDatabase(connection(), path, code, m_attachShown.description, users, errorText,
                                [this] { letEventsRun(); });
    }
    setBusy(false);
    if (result != AttachResult::Attached) {
        // NoUserGranted has its own text. Other failures show errorText only when it says
        // something, and in every failure case the buttons come back so the administrator can try
        // again.
        if (result == AttachResult::NoUserGranted)
            ShowMessage(QString::fromLatin1(adminText::NoUserGranted), gLogin.gAppName, OneButton, this);
        else {
            debugStep(QStringLiteral("Attach failed: ") + errorText, "cmdSetUserRights_Click");
            if (!errorText.isEmpty())
                ShowMessage(errorText, gLogin.gAppName, OneButton, this);
        }
        cmdSetUserRights->setEnabled(true);
        cmdSelectAll->setEnabled(true);
        grdUserList->setEnabled(true);
        return;
    }
    // The user list is refilled after a successful attach.
    RefillUserList();
    grdUserList->setEnabled(true);

    const QString description = m_attachShown.description.trimmed();
    const QString trimmedPath = path.trimmed();
    {
        // The new exam joins the rights list unticked with signals blocked, so adding it starts no
        // handler; its flags follow whether the rights are open for editing.
        const QSignalBlocker block(grdPermission);
        auto* item = new QTreeWidgetItem(grdPermission);
        setExamItem(item, {code, description, trimmedPath});
        setRightsItemFlags(item);
        item->setCheckState(0, Qt::Unchecked);
    }
    // The login window may not be loaded; when it is, the row is added only if that code is not
    // already there.
    if (frmDBSel::exists()) {
        frmDBSel& login = frmDBSel::instance();
        if (login.examRow(code) < 0)
            login.addExamRow({code, description, trimmedPath});
    }
    // Refilling selects the first listed exam, which also ends the browsed exam's waiting state
    // and clears its buttons.
    FillExistingExamsInList();
    showData(QString());
    debugStep(QStringLiteral("Exam attached ") + code, "cmdSetUserRights_Click");

    // showModal reads m_changeExam after exec returns; accept ends the exec.
    m_changeExam =
        ShowMessage(QString::fromLatin1(adminText::ChangeExamNow), gLogin.gAppName, YesNo, this) == ResultYes;
    accept();
}

void frmAdminPref::FillExistingExamsInList()
{
    // The exams are read before the list is cleared, so a read that throws leaves the old list in
    // place.
    const std::vector<SystemDatabase::AttachedExam> exams = [this] {
        SystemDatabase system(connection());
        return attachedExamList(system);
    }();
    {
        const QSignalBlocker block(grdListExams);
        grdListExams->clear();
        for (const SystemDatabase::AttachedExam& exam : exams) {
            auto* item = new QTreeWidgetItem(grdListExams);
            setExamItem(item, exam);
            // Every attached exam is listed ticked; the administrator removing a tick is what asks
            // for a detach.
            item->setCheckState(0, Qt::Checked);
        }
    }
    // The first row becomes current with signals blocked, and its click handler is then called
    // directly to show it. With no exams, the panel and m_attachShown are emptied instead.
    if (grdListExams->topLevelItemCount() > 0) {
        {
            const QSignalBlocker block(grdListExams);
            grdListExams->setCurrentItem(grdListExams->topLevelItem(0));
        }
        grdListExams_ItemClick(grdListExams->topLevelItem(0));
    } else {
        m_attachShown = {};
        txtNewDataPath->clear();
        lblExamCode->clear();
        lblExamDesc->clear();
    }
}

void frmAdminPref::grdListExams_ItemClick(QTreeWidgetItem* item)
{
    // A null item, or one without an exam code in its data, is ignored.
    if (!item || !item->data(0, kExamCodeRole).isValid())
        return;
    const SystemDatabase::AttachedExam exam = examOfItem(item);
    // Each user's right is read with his row, as the list shows it. Read
    // first: when the system database cannot be read the panel stays with
    // the exam it showed (or the browsed one waiting), and the list with it.
    try {
        // If the read throws, the selection goes back to the row of the exam still shown, or to
        // none when its code is not listed, and the error is passed on for guarded to report.
        m_userTicks->tickAdmittedTo(exam.code.trimmed());
    } catch (...) {
        const QSignalBlocker block(grdListExams);
        grdListExams->setCurrentItem(itemWithCode(grdListExams, m_attachShown.code));
        throw;
    }
    // Showing an attached exam ends the wait of a browsed one: each tick now
    // writes at once.
    cmdSelectAll->setEnabled(false);
    cmdSetUserRights->setEnabled(false);
    PicAttach->hide();
    m_attachShown = exam;
    txtNewDataPath->setText(exam.path);
    lblExamCode->setText(exam.code);
    lblExamDesc->setText(exam.description);
    grdUserList->setEnabled(true);
}

void frmAdminPref::grdListExams_ItemCheck(const QString& examCode)
{
    // The item is found again by code, because the list may have been refilled since the tick was
    // queued. Nothing happens if the item is gone or has been ticked again.
    QTreeWidgetItem* item = itemWithCode(grdListExams, examCode);
    if (!item || item->checkState(0) == Qt::Checked)
        return;
    const QString code = examCode.trimmed();
    // The exam in use cannot be detached, so its tick is put back with signals blocked.
    if (isCurrentExam(code)) {
        ShowMessage(QString::fromLatin1(adminText::CurrentExam), gLogin.gAppName, OneButton, this);
        setTick(item, true);
        return;
    }
    if (ShowMessage(QStringLiteral("This will remove the exam from base ziduver database.\r\nDo you want to dettach ")
                        + code + QStringLiteral(" exam?"),
                    gLogin.gAppName, YesNo, this)
        != ResultYes) {
        setTick(item, true);
        return;
    }
    // The lists change only once the detach is stored: a failed one leaves
    // the exam listed everywhere, as it is still attached.
    try {
        // The detach runs on a fresh connection. A failure is logged, the tick is put back, and a
        // message naming the system database path is shown.
        reopenConnection();
        detachExam(connection(), code);
    } catch (const std::exception& error) {
        WriteLog(describeError(error) + QStringLiteral(" : AdminPref:grdListExams_ItemCheck:") + logDate());
        setTick(item, true);
        ShowMessage(detachProblemText(gStartup.gSysDbPath, error), gLogin.gAppName, OneButton, this);
        return;
    }
    // Only after a stored detach are the exam's rows removed from the rights list and the login
    // window, and the exam list is read again.
    DeleteExamFromPermissionList(code);
    FillExistingExamsInList();
}

void frmAdminPref::grdUserList_ItemCheck(int userCode)
{
    // While a browsed exam waits, a tick only marks the user for the attach.
    if (cmdSelectAll->isEnabled())
        return;
    // A user whose row is no longer listed is ignored.
    const int row = m_userTicks->rowOf(userCode);
    if (row < 0)
        return;
    const SystemDatabase::ListedUser user = m_userTicks->user(row);
    // The model already holds the new tick, so granted is the state the administrator asked for.
    const bool granted = m_userTicks->isTicked(row);
    if (ShowMessage(QString::fromLatin1(adminText::UpdateRightQuestion), gLogin.gAppName, YesNo, this) != ResultYes) {
        // Answering No puts the tick back as it was.
        m_userTicks->setTicked(userCode, !granted);
        return;
    }
    const QString login = user.login;
    // The right is changed for the exam the panel shows, by its trimmed path and code.
    const RightChange change = changeRight(connection(), userCode, granted, m_attachShown.path.trimmed(),
                                           m_attachShown.code.trimmed(), login, user.firstName);
    // The tick shows what is stored, also when only the exam's copy failed.
    m_userTicks->setTicked(userCode, change.stored);
    if (!change.ok) {
        // The user's profile is left as shown: reading it again would meet the
        // same failure.
        ShowMessage(change.error, gLogin.gAppName, OneButton, this);
        return;
    }
    // On success, the changed user's profile is shown again, so the profile reflects the stored
    // right.
    showData(login);
}

void frmAdminPref::DeleteExamFromPermissionList(const QString& examCode)
{
    // Deleting the item also removes it from the tree; signals are blocked so no handler runs for
    // it.
    if (QTreeWidgetItem* item = itemWithCode(grdPermission, examCode)) {
        const QSignalBlocker block(grdPermission);
        delete item;
    }
    // Without a loaded login window there is no exam row to remove there.
    if (!frmDBSel::exists())
        return;
    frmDBSel::instance().removeExamRow(examCode);
}
