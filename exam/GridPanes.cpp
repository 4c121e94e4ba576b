/*
 * Places the grid panes of the three interactive answer kinds below the question page and applies
 * their buttons' rules. PaneGrid holds one grid's rows of three cells, its current row, the
 * selected flags, column widths and outline levels, and it checks every index it is given.
 * GridPanes' builders clear and fill grdLeft, grdRight and grdAnswers from ExamBank rows and chain
 * their positions from left to right. The builders also set PaneKind, and the add and remove
 * handlers read it later to choose between tree and select-and-place rules.
 */
#include "exam/GridPanes.h"

#include "foundation/ExamBank.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kPaneHeight = 3000;
constexpr int kPaneLeft = 450;
const QString kNode = QStringLiteral("G");
const QString kLeaf = QStringLiteral("SG");

// The panes' width: a share of the view's width, rounded to a whole number
// half to even, times 14.
int paneWidth(int viewWidth, double factor)
{
    // Example: a view width of 1000 with factor 0.4 gives 400, so the pane is 5600 wide; 1001
    // gives 400.4, which rounds to 400 and also gives 5600.
    return int(std::nearbyint(viewWidth * factor)) * 14;
}

int rightEdge(const QRect& r)
{
    return r.x() + r.width();
}

// A row's cells, each text whole: an exam text may hold a tab.
QStringList cells(const QString& a, const QString& b)
{
    return {a, b};
}

QStringList cells(const QString& a, const QString& b, const QString& c)
{
    return {a, b, c};
}

} // namespace

// ---- PaneGrid ----

void PaneGrid::setRows(int count)
{
    // Kept rows keep their cells and selected flags. A current row that falls outside the grid is
    // dropped, so clear() always leaves no current row.
    m_rows.resize(size_t(std::max(0, count)), rowOf(QStringList()));
    if (m_row >= rows())
        m_row = -1;
}

void PaneGrid::setRow(int row)
{
    // Clearing every flag first keeps a single selected row. Only setSelected can leave several
    // rows selected, or deselect the current one.
    for (Row& r : m_rows)
        r.selected = false;
    if (row < 0 || row >= rows()) {
        m_row = -1;
        return;
    }
    m_row = row;
    m_rows[size_t(row)].selected = true;
}

bool PaneGrid::isSelected(int row) const
{
    return row >= 0 && row < rows() && m_rows[size_t(row)].selected;
}

void PaneGrid::setSelected(int row, bool selected)
{
    checkRow(row);
    m_rows[size_t(row)].selected = selected;
}

void PaneGrid::checkRow(int row) const
{
    if (row < 0 || row >= rows())
        throw std::out_of_range("Subscript out of range");
}

QString PaneGrid::text(int row, int col) const
{
    checkRow(row);
    // The same column check is repeated in setText and setColWidth, because checkRow covers only
    // rows.
    if (col < 0 || col >= kCols)
        throw std::out_of_range("Subscript out of range");
    return m_rows[size_t(row)].cells[col];
}

void PaneGrid::setText(int row, int col, const QString& value)
{
    checkRow(row);
    if (col < 0 || col >= kCols)
        throw std::out_of_range("Subscript out of range");
    m_rows[size_t(row)].cells[col] = value;
}

PaneGrid::Row PaneGrid::rowOf(const QStringList& cells)
{
    Row row;
    row.cells = cells;
    // Pads or cuts the list to exactly kCols cells, so text() can index any column of any row.
    // Example: cells(a, b) becomes [a, b, ""].
    while (row.cells.size() > kCols)
        row.cells.removeLast();
    while (row.cells.size() < kCols)
        row.cells.append(QString());
    return row;
}

void PaneGrid::addRow(const QStringList& cells)
{
    m_rows.push_back(rowOf(cells));
}

void PaneGrid::addRow(const QStringList& cells, int at)
{
    // `at` equal to rows() is allowed and appends. The current row index is not shifted here, so
    // it then counts from the new row's position.
    if (at < 0 || at > rows())
        throw std::out_of_range("Subscript out of range");
    m_rows.insert(m_rows.begin() + at, rowOf(cells));
}

void PaneGrid::removeItem(int row)
{
    checkRow(row);
    m_rows.erase(m_rows.begin() + row);
    // Example with five rows and current row 2: removing row 1 makes row 1 current, the same item;
    // removing row 2 keeps index 2, the next item; removing the last row of an emptied grid gives
    // setRow(-1), so there is no current row.
    if (row < m_row)
        --m_row;
    else if (row == m_row)
        setRow(std::min(m_row, rows() - 1));
}

int PaneGrid::colWidth(int col) const
{
    // Reading an unknown column gives -1, where setColWidth throws.
    return col >= 0 && col < kCols ? m_widths[size_t(col)] : -1;
}

void PaneGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= kCols)
        throw std::out_of_range("Subscript out of range");
    m_widths[size_t(col)] = width;
}

int PaneGrid::outlineLevel(int row) const
{
    checkRow(row);
    return m_rows[size_t(row)].outline;
}

void PaneGrid::setOutlineLevel(int row, int level)
{
    checkRow(row);
    m_rows[size_t(row)].outline = level;
}

// ---- GridPanes ----

GridPanes::GridPanes()
{
    // The places grid is only for select and place; BuildSelectAndPlacePanes shows it.
    grdAnswers.visible = false;
    hideTreeButtons();
}

void GridPanes::hideTreeButtons()
{
    cmdAddTree.visible = false;
    cmdTrRemove.visible = false;
}

QString GridPanes::onlyItemsText(int count)
{
    return QStringLiteral("Only ") + QString::number(count) + QStringLiteral(" items could be added here.");
}

void GridPanes::placeLeftGrid(const Area& area, double widthFactor)
{
    // The grid starts 250 units below the question page's container. Every other pane takes its
    // top from here, so this must run before placeRightGrid.
    grdLeft.geometry =
        QRect(kPaneLeft, area.viewTop + area.pictureHeight + 250, paneWidth(area.viewWidth, widthFactor), kPaneHeight);
    grdLeft.visible = true;
}

void GridPanes::placeRightGrid(int left)
{
    // Copies the left grid's top and width, so both grids line up only when placeLeftGrid ran
    // first for the same question.
    grdRight.geometry = QRect(left, grdLeft.geometry.y(), grdLeft.geometry.width(), kPaneHeight);
    grdRight.visible = true;
}

bool GridPanes::ShowOrderdListAnswers(ExamBank& bank, int questCode, const Area& area)
{
    const std::vector<ExamBank::InteractiveItem> items = bank.interactiveItems(questCode);
    // The check comes before any clear, so a question without rows leaves the previous panes as
    // they were.
    if (items.empty())
        return false;
    grdLeft.clear();
    grdRight.clear();
    placeLeftGrid(area, 0.4);
    // The move buttons sit 30 right of the left grid and 150 below its top. Example: left at 450
    // with width 5600 ends at 6050, so the frame is at 6080, and the right grid starts 100 past
    // the frame's right side.
    frameMoveBtn.geometry.moveTo(rightEdge(grdLeft.geometry) + 30, grdLeft.geometry.y() + 150);
    placeRightGrid(rightEdge(grdLeft.geometry) + frameMoveBtn.geometry.width() + 100);
    // The order buttons stand beside the user's order, level with the move buttons.
    frameUpDown.geometry.moveTo(rightEdge(grdRight.geometry) + 10, frameMoveBtn.geometry.y());
    // The sequence column is kept for the answer but never shown.
    grdLeft.setColWidth(0, 1500);
    grdLeft.setColWidth(1, 0);
    // Each row keeps the item's rightSeq in the hidden second column.
    for (const ExamBank::InteractiveItem& item : items)
        grdLeft.addRow(cells(item.leftItem, QString::number(item.rightSeq)));
    return true;
}

void GridPanes::BuildTreePanes(ExamBank& bank, int questCode, const Area& area)
{
    const std::optional<ExamBank::QuestionHead> head = bank.questionHead(questCode);
    // A missing question head gives kind 0, and the add and remove handlers then do nothing.
    PaneKind = head ? head->interactiveCode : 0;
    const std::vector<ExamBank::InteractiveItem> items = bank.interactiveItems(questCode);
    grdLeft.clear();
    grdRight.clear();
    placeLeftGrid(area, 0.4);
    // The tree buttons stand 200 right of the tree, with the remove button 10 below the add
    // button.
    cmdAddTree.geometry.moveTo(rightEdge(grdLeft.geometry) + 200, grdLeft.geometry.y() + 150);
    cmdTrRemove.geometry.moveTo(cmdAddTree.geometry.x(), cmdAddTree.geometry.y() + cmdAddTree.geometry.height() + 10);
    cmdAddTree.visible = true;
    cmdTrRemove.visible = true;
    // The gap is measured with the move frame's width even though that frame is not placed here.
    placeRightGrid(rightEdge(grdLeft.geometry) + frameMoveBtn.geometry.width() + 100);
    // A question without rows has no root to show.
    if (items.empty())
        return;
    // The root is a one-cell row, so its second column is empty. It never counts as a node "G",
    // and leaves cannot be added under it.
    grdLeft.addRow({items.front().rootText});
    for (const ExamBank::InteractiveItem& item : items) {
        if (!item.rightItem.isEmpty())
            grdRight.addRow(cells(item.rightItem, QString::number(item.rightSeq)));
        if (!item.leftItem.isEmpty()) {
            // A node's third column holds its leftSeq. cmdAddTree_Click copies it into each leaf
            // placed under the node.
            grdLeft.addRow(cells(item.leftItem, kNode, QString::number(item.leftSeq)));
            grdLeft.setOutlineLevel(grdLeft.rows() - 1, 2);
        }
    }
}

void GridPanes::BuildSelectAndPlacePanes(ExamBank& bank, int questCode, const Area& area)
{
    const std::optional<ExamBank::QuestionHead> head = bank.questionHead(questCode);
    PaneKind = head ? head->interactiveCode : 0;
    const std::vector<ExamBank::InteractiveItem> items = bank.interactiveItems(questCode);
    grdLeft.clear();
    grdRight.clear();
    grdAnswers.clear();
    // This kind takes 0.3 of the width, against 0.4 for the others, because three grids and the
    // buttons share the row.
    placeLeftGrid(area, 0.3);
    for (const ExamBank::InteractiveItem& item : items)
        if (!item.leftItem.isEmpty())
            grdLeft.addRow({item.leftItem});
    // The places grid gets one empty place per item, in the same order.
    grdAnswers.setRows(grdLeft.rows());
    grdAnswers.geometry =
        QRect(rightEdge(grdLeft.geometry) + 100, grdLeft.geometry.y(), grdLeft.geometry.width(), kPaneHeight);
    grdAnswers.visible = true;
    cmdAddTree.geometry.moveTo(rightEdge(grdAnswers.geometry) + 15, grdAnswers.geometry.y() + 150);
    cmdTrRemove.geometry.moveTo(cmdAddTree.geometry.x(), cmdAddTree.geometry.y() + cmdAddTree.geometry.height() + 10);
    cmdAddTree.visible = true;
    cmdTrRemove.visible = true;
    // The chain runs left grid, then 100 to the places, 15 to the buttons and 100 to the pieces.
    placeRightGrid(rightEdge(cmdAddTree.geometry) + 100);
    for (const ExamBank::InteractiveItem& item : items)
        if (!item.rightItem.isEmpty())
            grdRight.addRow(cells(item.rightItem, QString::number(item.rightSeq)));
}

void GridPanes::cmdMove_Click()
{
    if (grdLeft.rows() == 0 || grdLeft.row() < 0)
        return;
    // The user's order can hold no more rows than there are items. Example: with 4 items and 4
    // rows already moved, the message says "Only 4 items could be added here.".
    if (grdRight.rows() < grdLeft.rows()) {
        const QString item = grdLeft.text(grdLeft.row(), 0);
        grdRight.addRow(cells(item, item));
    } else {
        ShowMessage(onlyItemsText(grdLeft.rows()), gLogin.gAppName, OneButton);
    }
}

void GridPanes::cmdBack_Click()
{
    // removeItem makes the next row current, so repeated clicks remove rows one after another.
    if (grdRight.rows() > 0 && grdRight.row() >= 0)
        grdRight.removeItem(grdRight.row());
}

namespace {

// Swaps the two visible cells of two rows.
void swapRows(PaneGrid& grid, int a, int b)
{
    // Only the first two columns travel; a third-column text stays at its position.
    for (int col = 0; col < 2; ++col) {
        const QString held = grid.text(a, col);
        grid.setText(a, col, grid.text(b, col));
        grid.setText(b, col, held);
    }
}

} // namespace

void GridPanes::cmdUp_Click()
{
    const int row = grdRight.row();
    if (grdRight.rows() < 3 || row < 1)
        return;
    swapRows(grdRight, row, row - 1);
    // Moving the current row along keeps the same item current for the next click.
    grdRight.setRow(row - 1);
}

void GridPanes::cmdDown_Click()
{
    const int row = grdRight.row();
    // Example with 3 rows: current row 1 swaps with 2 and row 2 becomes current; current row 2 is
    // last and nothing happens.
    if (row < 0 || row >= grdRight.rows() - 1)
        return;
    swapRows(grdRight, row, row + 1);
    grdRight.setRow(row + 1);
}

int GridPanes::selectedCurrentRow(const PaneGrid& grid)
{
    // A row counts only when it is current and still flagged. isSelected(-1) is false, so a grid
    // without a current row gives -1.
    return grid.isSelected(grid.row()) ? grid.row() : -1;
}

QString GridPanes::currentPiece() const
{
    const int row = selectedCurrentRow(grdRight);
    return row < 0 ? QString() : grdRight.text(row, 0);
}

void GridPanes::moveToNextPlace(PaneGrid& grid, int row)
{
    // The last place wraps to the first. Example: with 3 places, place 2 moves on to place 0.
    grid.setRow(row + 1 < grid.rows() ? row + 1 : 0);
}

void GridPanes::cmdAddTree_Click()
{
    // The piece is only read, so its row stays in the right grid and the same piece can be placed
    // again.
    const QString piece = currentPiece();
    if (piece.isEmpty())
        return;
    if (PaneKind == 2) {
        const int node = selectedCurrentRow(grdLeft);
        if (node >= 0 && grdLeft.text(node, 1) == kNode)
            grdLeft.addRow(cells(grdLeft.text(node, 2), kLeaf, piece), node + 1);
    } else if (PaneKind == 3) {
        const int place = selectedCurrentRow(grdAnswers);
        if (place >= 0) {
            // An occupied place is overwritten.
            grdAnswers.setText(place, 0, piece);
            moveToNextPlace(grdAnswers, place);
        }
    }
}

void GridPanes::cmdTrRemove_Click()
{
    if (PaneKind == 2) {
        const int row = selectedCurrentRow(grdLeft);
        // The root (row 0) always stays.
        if (row < 1)
            return;
        // Only leaves "SG" go; nodes and the root row are refused. After removal the row below
        // becomes current.
        if (grdLeft.text(row, 1) == kLeaf)
            grdLeft.removeItem(row);
        else
            ShowMessage(cannotRemoveNodeText(), gLogin.gAppName, OneButton);
    } else if (PaneKind == 3) {
        const int place = selectedCurrentRow(grdAnswers);
        // An already empty place is left alone, and the current place does not move.
        if (place >= 0 && !grdAnswers.text(place, 0).isEmpty()) {
            grdAnswers.setText(place, 0, QString());
            moveToNextPlace(grdAnswers, place);
        }
    }
}
