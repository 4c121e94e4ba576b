/*
 * Shows the notes browser window: a tree of exams, categories and chapters, the notes of the
 * chosen node beside it, a user list for the administrator, and the export options. Construction
 * takes the viewer from the login once and builds the widgets. Form_Load then fills the user list
 * and the tree, reports every read failure in one message, and lists the first exam's notes. The
 * tree's items sit in m_items in the same order as the nodes in m_nodes, and each item stores its
 * node's index, which nodeOf checks before any listing. Every listing goes through ShowNotes,
 * which keeps its query in m_query for the export; refreshNotes repeats it after a user change or
 * an edit saved in frmEditNote.
 */
#include "notes/windows/frmViewNote.h"

#include "foundation/DebugLog.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "foundation/UiHooks.h"
#include "foundation/windows/WidgetSkinning.h"
#include "notes/KeptNotes.h"
#include "notes/NotesGridModel.h"
#include "notes/NotesReport.h"
#include "notes/windows/frmEditNote.h"
#include "notes/windows/frmNotePrinter.h"
#include "platform/ui/WholeTextTips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Grid column widths in pixels; the date gets what its "dd/mm/yyyy" needs
// in the program's font.
constexpr int kQuestCodeWidth = 47;
constexpr int kDateWidth = 84;
constexpr int kNotesWidth = 165;
// Used by the layout and by the constructor's width sum, so the two agree.
constexpr int kListsSpacing = 8; // between the tree and the notes

} // namespace

frmViewNote::frmViewNote(QWidget* owner, const QString& printFontFace)
    : QDialog(owner), m_viewer(notesbrowser::viewerOfLogin()), m_printFontFace(printFontFace)
{
    // buildControls must come first: Form_Load fills the combo, tree and grid it creates, and the
    // width sum below reads the layout it sets.
    buildControls();
    Form_Load();
    // The tree as wide as its names where the screen has room (the window
    // grows with it); narrower, a cut name reads whole as its tip. The notes
    // keep their share (3 to the tree's 2) beside a wide tree: the window
    // grows for them too, as far as the screen allows.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int room = screen->availableGeometry().width();
        // The tree takes the width contentWidthOf gives for it, but at most two fifths of the
        // screen's usable width.
        const int tree = std::min(contentWidthOf(grdChapters), room * 2 / 5);
        grdChapters->setMinimumWidth(tree);
        const QMargins margins = layout()->contentsMargins();
        // The lists share their row 2 to 3, so the whole row is the tree's width times 5/2, plus
        // the margins and the spacing between the lists. Example: a 300-pixel tree gives 750 + 12
        // + 12 + 8 = 782.
        const int wanted = tree * 5 / 2 + margins.left() + margins.right() + kListsSpacing;
        // The window grows to the wanted width, capped by the screen, but never shrinks: with 782
        // wanted on a 1920-wide screen, it goes from 640 to 782.
        resize(std::max(width(), std::min(room, wanted)), height());
    }
}

void frmViewNote::buildControls()
{
    setObjectName(QStringLiteral("frmViewNote"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    cmbUser = new QComboBox(this);
    cmbUser->setObjectName(QStringLiteral("cmbUser"));

    grdChapters = new QTreeWidget(this);
    grdChapters->setObjectName(QStringLiteral("grdChapters"));
    grdChapters->setHeaderHidden(true);
    grdChapters->setColumnCount(1);
    ShowWholeTextTips(grdChapters);

    m_grid = new NotesGridModel(this);
    grdViewNotes = new QTableView(this);
    grdViewNotes->setObjectName(QStringLiteral("grdViewNotes"));
    grdViewNotes->setModel(m_grid);
    grdViewNotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdViewNotes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdViewNotes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdViewNotes->setWordWrap(false);
    grdViewNotes->verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels, so they follow the program's font.
    grdViewNotes->verticalHeader()->setDefaultSectionSize(grdViewNotes->fontMetrics().height() + 6);
    grdViewNotes->horizontalHeader()->setStretchLastSection(false);
    grdViewNotes->setColumnWidth(NotesGridModel::colQuestCode, kQuestCodeWidth);
    grdViewNotes->setColumnWidth(NotesGridModel::colDate, kDateWidth);
    grdViewNotes->setColumnWidth(NotesGridModel::colNotes, kNotesWidth);
    // The notes take the width the grid has left; a note cut short reads
    // whole as its tip.
    grdViewNotes->horizontalHeader()->setSectionResizeMode(NotesGridModel::colNotes, QHeaderView::Stretch);
    ShowWholeTextTips(grdViewNotes);
    // Only the columns before colNoteId show; the note id and every later column stay in the model
    // but are hidden.
    for (int column = NotesGridModel::colNoteId; column < NotesGridModel::columnCount_; ++column)
        grdViewNotes->setColumnHidden(column, true);

    fraExportOptions = new QGroupBox(QStringLiteral("Export Options"), this);
    fraExportOptions->setObjectName(QStringLiteral("fraExportOptions"));
    chkPrintQA = new QCheckBox(QStringLiteral("Correct Answer(s)"), fraExportOptions);
    chkPrintQA->setObjectName(QStringLiteral("chkPrintQA"));
    chkExplanaton = new QCheckBox(QStringLiteral("Explanation"), fraExportOptions);
    chkExplanaton->setObjectName(QStringLiteral("chkExplanaton"));
    auto* options = new QHBoxLayout(fraExportOptions);
    options->addWidget(chkPrintQA);
    options->addWidget(chkExplanaton);
    options->addStretch();

    cmdViewCurrent = new QPushButton(QStringLiteral("Export Notes"), this);
    cmdViewCurrent->setObjectName(QStringLiteral("cmdViewCurrent"));
    cmdExit = new QPushButton(QStringLiteral("&Close"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Neither button becomes a default that the Enter key would press.
    for (QPushButton* button : {cmdViewCurrent, cmdExit})
        button->setAutoDefault(false);

    // The previous item is ignored; a change to no item reaches grdChapters_NodeClick as null,
    // which lists nothing.
    connect(grdChapters, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { grdChapters_NodeClick(current); });
    connect(cmbUser, &QComboBox::currentIndexChanged, this, &frmViewNote::cmbUser_Change);
    connect(grdViewNotes, &QTableView::doubleClicked, this, &frmViewNote::grdViewNotes_DblClick);
    connect(cmdViewCurrent, &QPushButton::clicked, this, &frmViewNote::cmdViewCurrent_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmViewNote::cmdExit_Click);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(kListsSpacing);
    // These 2 and 3 stretch factors are the share the constructor's 5/2 sum relies on.
    lists->addWidget(grdChapters, 2);
    lists->addWidget(grdViewNotes, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fraExportOptions, 1);
    bottom->addWidget(cmdViewCurrent, 0, Qt::AlignBottom);
    bottom->addWidget(cmdExit, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(2);
    layout->addWidget(cmbUser, 0, Qt::AlignLeft);
    layout->addLayout(lists, 1);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    cmbUser->setMinimumWidth(200);
    resize(640, 460);
}

void frmViewNote::showBrowser(QWidget* owner, const QString& printFontFace)
{
    // On the heap: an owner that goes while the window is open takes it along.
    QPointer<frmViewNote> window = new frmViewNote(owner, printFontFace);
    window->exec();
    // When the owner took the window along during exec, the pointer is null here and the delete
    // does nothing.
    delete window.data();
}

void frmViewNote::Form_Load()
{
    setWindowTitle(gLogin.gAppName + QStringLiteral(" - View Notes"));
    skinWindow(this);
    // Problems are gathered from the user list and the tree, shown once, then cleared so no later
    // message repeats them.
    m_problems.clear();
    if (m_viewer.admin) {
        cmbUser->show();
        FillUsersInCombo();
    } else {
        cmbUser->hide();
    }
    FillCategoryinTreeView();
    // What could not be read is said, not shown as no notes.
    if (!m_problems.isEmpty())
        ShowMessage(m_problems.join(QStringLiteral("\r\n\r\n")), gLogin.gAppName, OneButton, this);
    m_problems.clear();
    if (!m_items.empty()) {
        // Signals are blocked while the first exam is chosen and the user list is reset, so no
        // listing runs before both choices are in place; the one listing is made at the end.
        const QSignalBlocker blocker(grdChapters);
        grdChapters->setCurrentItem(m_items.front());
        m_items.front()->setExpanded(true);
    }
    // This check skips the hidden combo of anyone but the administrator.
    if (cmbUser->isVisibleTo(this) && cmbUser->count() > 0) {
        const QSignalBlocker blocker(cmbUser);
        cmbUser->setCurrentIndex(0);
    }
    // The grid starts empty, so an empty tree, where nothing could be read, shows no rows.
    m_grid->setRows({});
    if (!m_items.empty())
        grdChapters_NodeClick(m_items.front());
}

void frmViewNote::FillUsersInCombo()
{
    // Blocked so that clearing and refilling lists no notes for a half-filled choice.
    const QSignalBlocker blocker(cmbUser);
    cmbUser->clear();
    for (const notesbrowser::UserEntry& user : notesbrowser::FillUsersInCombo(&m_problems))
        cmbUser->addItem(user.login, user.code ? QVariant(*user.code) : QVariant());
}

void frmViewNote::FillCategoryinTreeView()
{
    BusyPointer busy;
    for (const notesbrowser::ListedExam& exam : notesbrowser::treeExams(m_viewer, &m_problems))
        FillExamsChaptersCategoriesInTree(exam.path, exam.name);
}

void frmViewNote::FillExamsChaptersCategoriesInTree(const QString& path, const QString& examName)
{
    // The new nodes start at first; when the exam cannot be read, nothing is appended and both
    // loops add no items.
    const size_t first = m_nodes.size();
    notesbrowser::FillExamsChaptersCategoriesInTree(m_nodes, path, examName, m_viewer.password, &m_problems);
    const QSignalBlocker blocker(grdChapters);
    for (size_t i = first; i < m_nodes.size(); ++i) {
        const notesbrowser::TreeNode& node = m_nodes[i];
        // Parents are appended before their children and items are made in node order, so
        // m_items[node.parent] already exists and m_items stays index for index with m_nodes.
        auto* item =
            node.parent < 0 ? new QTreeWidgetItem(grdChapters) : new QTreeWidgetItem(m_items[size_t(node.parent)]);
        item->setText(0, node.text);
        // The node's index in m_nodes, read back by nodeOf.
        item->setData(0, kNodeRole, int(i));
        if (node.parent < 0) {
            QFont bold = item->font(0);
            bold.setBold(true);
            item->setFont(0, bold);
        }
        m_items.push_back(item);
    }
    // Nodes are expanded as added.
    for (size_t i = first; i < m_items.size(); ++i)
        m_items[i]->setExpanded(true);
}

std::optional<int> frmViewNote::chosenUserCode() const
{
    const QVariant code = cmbUser->currentData();
    if (!code.isValid())
        return std::nullopt;
    return code.toInt();
}

QTreeWidgetItem* frmViewNote::selectedNode() const
{
    return grdChapters->currentItem();
}

const notesbrowser::TreeNode* frmViewNote::nodeOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    bool ok = false;
    const int index = item->data(0, kNodeRole).toInt(&ok);
    // An item is taken only when its stored index is in range and points back to this very item;
    // any other item lists nothing.
    if (!ok || index < 0 || size_t(index) >= m_nodes.size() || m_items[size_t(index)] != item)
        return nullptr;
    return &m_nodes[size_t(index)];
}

void frmViewNote::ShowNotes(const notesbrowser::TreeNode& node)
{
    BusyPointer busy;
    if (QTreeWidgetItem* selected = selectedNode())
        selected->setExpanded(true);
    // The query is kept: the export takes its user filter from the last listing, not from the
    // combo as it reads now.
    m_query = notesbrowser::notesQuery(m_viewer, node, chosenUserCode());
    QStringList problems;
    // Read errors are shown at once, and the grid then holds no rows.
    m_grid->setRows(notesbrowser::ShowNotes(m_query, m_viewer.password, &problems));
    if (!problems.isEmpty())
        ShowMessage(problems.join(QStringLiteral("\r\n\r\n")), gLogin.gAppName, OneButton, this);
}

void frmViewNote::refreshNotes()
{
    // Lists again for the current node with the current user choice; with no node selected nothing
    // happens.
    grdChapters_NodeClick(selectedNode());
}

void frmViewNote::grdChapters_NodeClick(QTreeWidgetItem* node)
{
    const notesbrowser::TreeNode* chosen = nodeOf(node);
    if (!chosen)
        return;
    ShowNotes(*chosen);
    node->setExpanded(true);
}

void frmViewNote::cmbUser_Change()
{
    refreshNotes();
}

void frmViewNote::grdViewNotes_DblClick()
{
    const int row = grdViewNotes->currentIndex().row();
    // A double click with no current row, or on a row past the model's rows, opens nothing.
    if (row < 0 || size_t(row) >= m_grid->rows().size())
        return;
    // The listed note as read, not its cells' texts.
    const notesbrowser::NoteRow& listed = m_grid->rows()[size_t(row)];
    const notesbrowser::TreeNode* node = nodeOf(selectedNode());
    frmEditNote::Note note;
    note.nodeText = node ? node->text : QString();
    note.examPath = listed.path.trimmed();
    // The administrator lists other exams than the one logged into.
    note.examCode = keptnotes::examCodeOfPath(note.examPath);
    note.noteId = listed.noteId;
    note.questCode = listed.questCode;
    note.userCode = listed.userCode;
    note.text = listed.text;

    QPointer<frmEditNote> editor = new frmEditNote(this);
    editor->setNote(note);
    // Each save in the editor lists the notes again, so the grid shows the changed text; the row
    // reference above is not used after exec.
    editor->setRefresh([this] { refreshNotes(); });
    editor->exec();
    // As in showBrowser, an editor already deleted with its owner leaves a null pointer, and the
    // delete does nothing.
    delete editor.data();
}

void frmViewNote::cmdViewCurrent_Click()
{
    // With no rows listed, the export stops with a message and a log line.
    if (m_grid->rowCount() < 1) {
        ShowMessage(QStringLiteral("Notes not available"), gLogin.gAppName, OneButton, this);
        WriteLog(QStringLiteral("Notes Not Available :cmdViewCurrent_Click:FrmViewNote: ") + logDateTime());
        return;
    }
    // The user filter comes from m_query, the listing these rows came from: none for "<All>".
    notesreport::NotesReportRequest request = notesreport::exportRequest(m_grid->rows(), m_query.filter.userCode);
    // Answers are on unless the box is fully unchecked, while the explanation needs a full check.
    request.answers = chkPrintQA->checkState() != Qt::Unchecked;
    request.explanation = chkExplanaton->checkState() == Qt::Checked;
    request.fontFace = m_printFontFace;
    frmNotePrinter::showPrinter(request, this);
}

void frmViewNote::cmdExit_Click()
{
    // Close goes through reject, as Escape does.
    reject();
}
