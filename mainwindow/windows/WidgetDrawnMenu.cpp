/*
 * Paints a menu bar as a strip of five captioned pictures whose pull-downs open on hover or from
 * the keyboard, with a second-level list for web links that have sub-links. The strip is a child
 * of its parent, but both lists (Picture1 for pull-downs, Picture2 for sub-lists) are children of
 * the parent's window, so they can reach below the strip and are placed in window coordinates. Row
 * widgets are made on first need and reused; each opening sets their captions, states and places
 * from pullDownRows. While a pull-down is open, the menu filters every application event. It
 * closes itself on outside presses, on deactivation or hiding, and when a modal window opens, and
 * it takes the arrow, Enter and Escape keys. Leaving any part starts a short timer, after which
 * the pointer's position decides. m_open, m_keyTop, m_lastRow and m_inSubList hold the state these
 * paths share.
 */
#include "mainwindow/windows/WidgetDrawnMenu.h"

#include "foundation/SharedState.h"
#include "platform/ui/FilteredObject.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <algorithm>
#include <exception>

namespace {

// Room kept at a row's right end for the sub-list icon; the icon itself is drawn 4 pixels
// narrower.
constexpr int kIconRoom = 22;
constexpr int kListMinWidth = 170;
constexpr int kListMaxWidth = 420;

// A setting that parseMenuColour cannot read falls back to the given palette colour.
QColor colourOr(const QString& setting, const QColor& fallback)
{
    if (const std::optional<MenuRgb> rgb = parseMenuColour(setting))
        return QColor(rgb->red, rgb->green, rgb->blue);
    return fallback;
}

const QString kLinksUnread = QStringLiteral("The web links could not be read.");

} // namespace

// ---- the menu ----

WidgetDrawnMenu* WidgetDrawnMenu::attach(QWidget* stripParent, const QPoint& topLeft, DrawnMenuSetup setup)
{
    // Parented to stripParent, which deletes it along with itself; the caller gets it already
    // placed and shown.
    auto* menu = new WidgetDrawnMenu(stripParent, std::move(setup));
    menu->move(topLeft);
    menu->show();
    return menu;
}

WidgetDrawnMenu::WidgetDrawnMenu(QWidget* stripParent, DrawnMenuSetup setup)
    : QWidget(stripParent), m_host(stripParent->window()), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("DrawnMenu"));
    // Tab focus only, so clicking the strip does not take the keyboard from the focused control.
    setFocusPolicy(Qt::TabFocus);
    // A blank face keeps the inherited font.
    if (!m_setup.look.fontFace.trimmed().isEmpty()) {
        QFont face = font();
        face.setFamily(m_setup.look.fontFace.trimmed());
        setFont(face);
    }
    m_foreColour = colourOr(m_setup.look.foreColor, palette().color(QPalette::WindowText));
    m_selectedColour = colourOr(m_setup.look.foreColorSelected, palette().color(QPalette::Highlight));
    m_picture = m_setup.pullDownPicture;
    m_arrow = m_setup.rowIcon;

    for (int i = 0; i < kPullDownCount; ++i) {
        auto* picture =
            new WidgetMenuPicture(QString::fromLatin1(kTopCaptions[size_t(i)]), QLatin1Char(kTopKeys[size_t(i)]), this);
        picture->setObjectName(QStringLiteral("image5_%1").arg(i));
        picture->setColours(m_foreColour, m_selectedColour);
        // Hovering a top picture opens its pull-down at once and makes it the keyboard's top as
        // well.
        picture->onHover = [this, i] {
            m_keyTop = i;
            ShowSubMenu(i);
        };
        // Filtered so that eventFilter sees each picture's Leave events.
        picture->installEventFilter(this);
        image5[size_t(i)] = picture;
    }
    layOutStrip();
    installEventFilter(this);

    // The keys of a menu bar, wherever the focus is in the window.
    for (int i = 0; i < kPullDownCount; ++i) {
        auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(kTopKeys[size_t(i)])), this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, i] { openFromKeyboard(i); });
    }
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    // F10 closes an open menu, or opens the first pull-down with its first enabled row
    // highlighted.
    connect(f10, &QShortcut::activated, this, [this] {
        if (m_open >= 0)
            hideMenu();
        else
            openFromKeyboard(0);
    });

    // Both lists share one background picture, start hidden and are filtered for Leave like the
    // strip.
    Picture1 = new WidgetMenuList(m_picture, m_host);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFont(font());
    Picture1->hide();
    Picture1->installEventFilter(this);
    Picture2 = new WidgetMenuList(m_picture, m_host);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFont(font());
    Picture2->hide();
    Picture2->installEventFilter(this);

    // A Leave only starts this timer, and closeIfPointerLeft then checks where the pointer is, so
    // crossing from the strip into a list does not close the menu.
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(kCloseDelayMs);
    connect(&m_closeTimer, &QTimer::timeout, this, &WidgetDrawnMenu::closeIfPointerLeft);
}

WidgetDrawnMenu::~WidgetDrawnMenu()
{
    // Removes the application-wide filter so no event reaches a destroyed menu.
    setWatching(false);
}

QWidget* WidgetDrawnMenu::owner() const
{
    return m_host ? m_host->window() : nullptr;
}

void WidgetDrawnMenu::layOutStrip()
{
    // The pictures sit side by side at their hinted widths, each one row high, and the strip is
    // fixed to their total width.
    int x = 0;
    for (WidgetMenuPicture* picture : image5) {
        const QSize size = picture->sizeHint();
        picture->setGeometry(x, 0, size.width(), kMenuRowHeight);
        x += size.width();
    }
    setFixedSize(x, kMenuRowHeight);
}

WidgetMenuRow* WidgetDrawnMenu::makeRow(int index, WidgetMenuList* list, std::vector<WidgetMenuRow*>& rows, bool main)
{
    // Rows up to index are created and kept for later openings; each pull-down row gets its icon
    // at the same moment, so imgSubmenu has an entry for every lblMenu index.
    while (int(rows.size()) <= index) {
        const int i = int(rows.size());
        auto* row = new WidgetMenuRow(i, list);
        row->setObjectName((main ? QStringLiteral("lblMenu_%1") : QStringLiteral("lblSubMenu_%1")).arg(i));
        row->setColours(m_foreColour, m_selectedColour);
        row->hide();
        if (main) {
            row->onHover = [this](int r) { lblMenu_MouseMove(r); };
            row->onClick = [this](int r) { lblMenu_Click(r); };
            auto* icon = new QLabel(list);
            icon->setObjectName(QStringLiteral("imgSubmenu_%1").arg(i));
            // A click on the icon is a click on its row.
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            icon->setAlignment(Qt::AlignCenter);
            if (!m_arrow.isNull())
                icon->setPixmap(m_arrow.scaled(12, 12, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            else
                icon->setText(QStringLiteral("\u25B8"));
            icon->hide();
            imgSubmenu.push_back(icon);
        } else {
            row->onHover = [this](int r) { lblSubMenu_MouseMove(r); };
            row->onClick = [this](int r) { lblSubMenu_Click(r); };
        }
        rows.push_back(row);
    }
    return rows[size_t(index)];
}

int WidgetDrawnMenu::listWidth(const QStringList& captions, int iconRoom) const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& caption : captions)
        widest = std::max(widest, metrics.horizontalAdvance(caption));
    // The widest caption plus indent, icon room and an 18-pixel margin, held between 170 and 420:
    // a 500-pixel caption still gives 420, and an empty list gives 170.
    return std::clamp(widest + WidgetMenuRow::kTextIndent + iconRoom + 18, kListMinWidth, kListMaxWidth);
}

void WidgetDrawnMenu::ShowSubMenu(int pullDown)
{
    // Nothing happens when the pull-down is already open, the index is bad, the host is gone, or
    // the call comes while an error report is showing.
    if (pullDown == m_open || pullDown < 0 || pullDown >= kPullDownCount || !m_host || m_opening)
        return;
    hideSubList();
    // Every row starts hidden and enabled; the row set gives each its state.
    for (size_t i = 0; i < lblMenu.size(); ++i) {
        lblMenu[i]->setEnabled(true);
        lblMenu[i]->setHovered(false);
        lblMenu[i]->hide();
        imgSubmenu[i]->hide();
    }

    std::vector<WebLinkRow> links;
    // Links are read from the database at each opening of pull-down 3; an empty result stops later
    // openings from reading them or listing any.
    if (pullDown == 3 && m_setup.inputs.hasWebLinks) {
        try {
            links = FillWebLinksMenu(gLogin.gExamConnStr);
            if (links.empty())
                m_setup.inputs.hasWebLinks = false;
        } catch (const std::exception& error) {
            // The pull-down still opens with its commands; the links stay
            // offered, so the next opening reads them again.
            const QPointer<WidgetDrawnMenu> alive(this);
            // m_opening makes ShowSubMenu ignore calls made while the report runs, and alive
            // notices if the menu was destroyed meanwhile; either case returns before members are
            // touched.
            m_opening = true;
            reportCommandError(kLinksUnread, error, owner());
            if (!alive)
                return;
            m_opening = false;
            if (!m_host)
                return;
        }
    }
    m_rows = pullDownRows(pullDown, m_setup.inputs, links);

    QStringList captions;
    bool anyIcon = false;
    for (const MenuRow& row : m_rows) {
        captions << row.caption;
        anyIcon = anyIcon || row.iconVisible;
    }
    // Every row gets the same width, with icon room only when some row shows an icon.
    const int width = listWidth(captions, anyIcon ? kIconRoom : 0);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        WidgetMenuRow* label = makeRow(int(i), Picture1, lblMenu, true);
        label->setText(m_rows[i].caption);
        label->setEnabled(m_rows[i].enabled);
        label->setIconRoom(m_rows[i].iconVisible ? kIconRoom : 0);
        label->setGeometry(0, int(i) * kMenuRowHeight, width, kMenuRowHeight);
        label->show();
        QLabel* icon = imgSubmenu[i];
        icon->setGeometry(width - kIconRoom, int(i) * kMenuRowHeight, kIconRoom - 4, kMenuRowHeight);
        icon->setVisible(m_rows[i].iconVisible);
        icon->raise();
    }

    const QWidget* picture = image5[size_t(pullDown)];
    // The list opens just below the chosen picture, in the host window's coordinates.
    const QPoint origin = picture->mapTo(m_host.data(), QPoint(0, picture->height()));
    Picture1->setGeometry(origin.x(), origin.y(), width, menuListHeight(int(m_rows.size())));
    for (int i = 0; i < kPullDownCount; ++i)
        image5[size_t(i)]->setChosen(i == pullDown);
    m_open = pullDown;
    m_keyTop = pullDown;
    Picture1->show();
    Picture1->raise();
    Picture1->update();
    // The application-wide filter starts only once a pull-down is open.
    setWatching(true);
}

void WidgetDrawnMenu::openFromKeyboard(int pullDown)
{
    if (pullDown < 0 || pullDown >= kPullDownCount)
        return;
    // ShowSubMenu can refuse, for example during an error report; then nothing is highlighted.
    if (pullDown != m_open)
        ShowSubMenu(pullDown);
    if (m_open != pullDown)
        return;
    hideSubList();
    // A row the mouse already highlighted is kept; otherwise the first enabled row is highlighted.
    const bool rowChosen = m_lastRow >= 0 && m_lastRow < int(m_rows.size()) && lblMenu[size_t(m_lastRow)]->hovered();
    if (!rowChosen)
        moveRow(1);
}

void WidgetDrawnMenu::hideSubList()
{
    Picture2->hide();
    for (WidgetMenuRow* row : lblSubMenu)
        row->setHovered(false);
    m_subRows.clear();
    m_subListRow = -1;
    m_inSubList = false;
}

void WidgetDrawnMenu::hideMenu()
{
    m_closeTimer.stop();
    hideSubList();
    Picture1->hide();
    for (WidgetMenuRow* row : lblMenu)
        row->setHovered(false);
    for (WidgetMenuPicture* picture : image5)
        picture->setChosen(hasFocus() && picture == image5[size_t(m_keyTop)]);
    m_open = -1;
    setWatching(false);
}

void WidgetDrawnMenu::lblMenu_MouseMove(int row)
{
    if (m_open < 0 || row < 0 || row >= int(m_rows.size()))
        return;
    // Moving to another row closes the sub-list opened from the previous one.
    if (row != m_lastRow)
        hideSubList();
    if (m_lastRow >= 0 && m_lastRow < int(lblMenu.size()))
        lblMenu[size_t(m_lastRow)]->setHovered(false);
    lblMenu[size_t(row)]->setHovered(true);
    m_lastRow = row;
}

void WidgetDrawnMenu::lblSubMenu_MouseMove(int row)
{
    if (row < 0 || row >= int(m_subRows.size()))
        return;
    if (m_lastSubRow >= 0 && m_lastSubRow < int(lblSubMenu.size()))
        lblSubMenu[size_t(m_lastSubRow)]->setHovered(false);
    lblSubMenu[size_t(row)]->setHovered(true);
    m_lastSubRow = row;
}

void WidgetDrawnMenu::showSubList(int row, int parent)
{
    std::vector<WebLinkRow> rows;
    try {
        rows = ShowWebLinksSubMenu(gLogin.gExamConnStr, parent);
    } catch (const std::exception& error) {
        // On a read failure the whole menu closes before the error is reported.
        hideMenu();
        reportCommandError(kLinksUnread, error, owner());
        return;
    }
    hideSubList();
    // A link without sub-links leaves the sub-list closed.
    if (rows.empty())
        return;
    m_subRows = rows;
    QStringList captions;
    for (const WebLinkRow& link : m_subRows)
        captions << link.caption;
    const int width = listWidth(captions, 0);
    for (WidgetMenuRow* label : lblSubMenu)
        label->hide();
    for (size_t i = 0; i < m_subRows.size(); ++i) {
        WidgetMenuRow* label = makeRow(int(i), Picture2, lblSubMenu, false);
        label->setText(m_subRows[i].caption);
        label->setGeometry(0, int(i) * kMenuRowHeight, width, kMenuRowHeight);
        label->show();
    }
    // Level with the clicked row, beside the pull-down (on its left when the
    // window has no room on its right).
    int left = Picture1->geometry().right() - 1;
    // With the pull-down at x 300 and 200 wide, right() is 499 and left is 498. In a 600-wide
    // window, 698 overflows, so the list moves to 300 - 200 + 1 = 101 and overlaps the pull-down's
    // edge by one pixel.
    if (m_host && left + width > m_host->width())
        left = std::max(0, Picture1->x() - width + 1);
    Picture2->setGeometry(left, Picture1->y() + lblMenu[size_t(row)]->y(), width,
                          menuListHeight(int(m_subRows.size())));
    m_subListRow = row;
    Picture2->show();
    Picture2->raise();
    Picture2->update();
}

// ---- closing and the keyboard ----

MenuPointer WidgetDrawnMenu::pointer() const
{
    return pointerAt(QCursor::pos());
}

MenuPointer WidgetDrawnMenu::pointerAt(const QPoint& global) const
{
    auto over = [&global](const QWidget* part) {
        // A hidden part never counts as under the pointer.
        return part->isVisible() && part->rect().contains(part->mapFromGlobal(global));
    };
    return {over(this), over(Picture1), over(Picture2)};
}

void WidgetDrawnMenu::closeIfPointerLeft()
{
    // Runs when the timer fires; the menu stays open if the pointer has reached another of its
    // parts by then.
    if (m_open >= 0 && menuShouldClose(pointer()))
        hideMenu();
}

void WidgetDrawnMenu::setWatching(bool watching)
{
    // Tracking the state keeps the filter from being installed twice or removed when absent;
    // nothing happens without an application object.
    if (watching == m_watching || !qApp)
        return;
    m_watching = watching;
    if (watching)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool WidgetDrawnMenu::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Leave events from the menu's own parts arrive through their own filters even when not
    // watching; they start the close timer only while a pull-down is open.
    if (type == QEvent::Leave
        && (watched == this || watched == Picture1 || watched == Picture2
            || std::find(image5.begin(), image5.end(), watched) != image5.end())) {
        if (m_open >= 0)
            m_closeTimer.start();
        return false;
    }
    // Everything else is handled only while watching with a pull-down open; no event is swallowed
    // here except keys that menuKey takes.
    if (!m_watching || m_open < 0)
        return false;
    QWidget* widget = filteredWidget(watched);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // By where it is: a press the rows leave to their parents reaches
        // the window too.
        if (menuShouldClose(pointerAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint())))
            hideMenu();
        break;
    case QEvent::KeyPress:
        // Only keys typed in the menu's own window are taken, and menuKey's result decides whether
        // the key is consumed.
        if (widget && owner() && widget->window() == owner())
            return menuKey(static_cast<QKeyEvent*>(event)->key());
        break;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // Only the owner window's own deactivation or hiding closes the menu.
        if (widget && widget == owner())
            hideMenu();
        break;
    case QEvent::Show:
        // A modal window opening over the menu.
        if (widget && widget->isWindow() && widget != owner() && widget->isModal())
            hideMenu();
        break;
    default:
        break;
    }
    return false;
}

void WidgetDrawnMenu::moveRow(int step)
{
    if (m_inSubList) {
        const int count = int(m_subRows.size());
        if (count == 0)
            return;
        // Sub-list rows wrap both ways without skipping any: with three rows, up from row 0 gives
        // ((-1 % 3) + 3) % 3 = 2.
        const int next = ((m_lastSubRow + step) % count + count) % count;
        lblSubMenu_MouseMove(next);
        return;
    }
    const int count = int(m_rows.size());
    const bool current = m_lastRow >= 0 && m_lastRow < count && lblMenu[size_t(m_lastRow)]->hovered();
    // With no highlighted row, down starts before the first row and up starts after the last, so
    // the first step lands on row 0 or on the last row.
    int next = current ? m_lastRow : (step > 0 ? -1 : count);
    // Disabled rows are skipped; when every row is disabled, count tries pass and nothing is
    // highlighted.
    for (int tries = 0; tries < count; ++tries) {
        next = ((next + step) % count + count) % count;
        if (m_rows[size_t(next)].enabled) {
            lblMenu_MouseMove(next);
            return;
        }
    }
}

void WidgetDrawnMenu::chooseTop(int index)
{
    // Wraps both ways: -1 becomes 4 and 5 becomes 0.
    m_keyTop = (index % kPullDownCount + kPullDownCount) % kPullDownCount;
    for (int i = 0; i < kPullDownCount; ++i)
        image5[size_t(i)]->setChosen(i == m_keyTop);
}

bool WidgetDrawnMenu::menuKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        // Escape first closes an open sub-list; only the next Escape closes the pull-down, leaving
        // its top picture marked.
        if (m_inSubList || Picture2->isVisible()) {
            hideSubList();
        } else {
            hideMenu();
            chooseTop(m_keyTop);
        }
        return true;
    case Qt::Key_Down:
        moveRow(1);
        return true;
    case Qt::Key_Up:
        moveRow(-1);
        return true;
    case Qt::Key_Right:
        // Right on a highlighted row with a sub-list opens it and moves into it. Otherwise,
        // outside a sub-list, Right opens the next pull-down, wrapping from 4 to 0, with its first
        // enabled row.
        if (!m_inSubList && m_lastRow >= 0 && m_lastRow < int(m_rows.size()) && lblMenu[size_t(m_lastRow)]->hovered()
            && m_rows[size_t(m_lastRow)].iconVisible) {
            lblMenu_Click(m_lastRow);
            if (Picture2->isVisible()) {
                m_inSubList = true;
                lblSubMenu_MouseMove(0);
            }
            return true;
        }
        if (m_inSubList)
            return true;
        ShowSubMenu((m_open + 1) % kPullDownCount);
        moveRow(1);
        return true;
    case Qt::Key_Left:
        if (m_inSubList) {
            hideSubList();
            return true;
        }
        // Left opens the previous pull-down, wrapping from 0 to 4.
        ShowSubMenu((m_open + kPullDownCount - 1) % kPullDownCount);
        moveRow(1);
        return true;
    case Qt::Key_Space:
        // Space is the focused control's own (a tick in the tree) unless the
        // keyboard is on the menu.
        if (!hasFocus())
            return false;
        [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a sub-list, Enter runs the highlighted sub-row; otherwise it runs the highlighted
        // pull-down row and enters the sub-list if one opened.
        if (m_inSubList) {
            lblSubMenu_Click(m_lastSubRow);
            return true;
        }
        if (m_lastRow >= 0 && m_lastRow < int(m_rows.size()) && lblMenu[size_t(m_lastRow)]->hovered()) {
            const bool list = m_rows[size_t(m_lastRow)].iconVisible;
            lblMenu_Click(m_lastRow);
            if (list && Picture2->isVisible()) {
                m_inSubList = true;
                lblSubMenu_MouseMove(0);
            }
        }
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab closes the menu but is passed on, so focus still moves.
        hideMenu();
        return false;
    default:
        return false;
    }
}

void WidgetDrawnMenu::keyPressEvent(QKeyEvent* event)
{
    // The menu closed, the keyboard on a top picture.
    switch (event->key()) {
    // Left and Right move between top pictures without opening; Down, Return, Enter and Space open
    // the marked one with its first enabled row.
    case Qt::Key_Left:
        chooseTop(m_keyTop - 1);
        return;
    case Qt::Key_Right:
        chooseTop(m_keyTop + 1);
        return;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        ShowSubMenu(m_keyTop);
        moveRow(1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void WidgetDrawnMenu::focusInEvent(QFocusEvent* event)
{
    // Taking focus with the menu closed marks the keyboard's top picture.
    if (m_open < 0)
        chooseTop(m_keyTop);
    QWidget::focusInEvent(event);
}

void WidgetDrawnMenu::focusOutEvent(QFocusEvent* event)
{
    if (m_open < 0)
        for (WidgetMenuPicture* picture : image5)
            picture->setChosen(false);
    QWidget::focusOutEvent(event);
}

void WidgetDrawnMenu::mouseMoveEvent(QMouseEvent* event)
{
    // Accepting stops mouse moves and presses from propagating past the strip to its parent
    // widgets.
    event->accept();
}

void WidgetDrawnMenu::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}
