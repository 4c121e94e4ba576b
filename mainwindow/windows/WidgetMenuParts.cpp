/*
 * Three painted widgets make up a drawn menu: a caption along the top (WidgetMenuPicture), the
 * rows of an open list (WidgetMenuRow), and the list panel behind those rows (WidgetMenuList). The
 * caption and the rows only draw the state their owner gives them through setChosen, setHovered,
 * setColours and setText. They report the pointer back only through the onHover and onClick
 * callbacks, each called only when it is set. A row passes its own index to those callbacks, so
 * one handler can serve every row. The list panel paints its picture strip by strip, or the base
 * colour, with an edge round it, and keeps pointer moves and presses from reaching the window
 * beneath.
 */
#include "mainwindow/windows/WidgetMenuParts.h"

#include "mainwindow/MenuRows.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// ---- the top pictures ----

WidgetMenuPicture::WidgetMenuPicture(const QString& caption, QChar key, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_shownCaption(caption)
{
    // The first match of key is found ignoring case, and an '&' goes before it. For example, the
    // caption "File" with key 'f' gives "&File", so the F is drawn underlined. When key is not in
    // the caption, the caption is shown with no mark.
    const qsizetype at = caption.indexOf(key, 0, Qt::CaseInsensitive);
    if (at >= 0)
        m_shownCaption.insert(at, QLatin1Char('&'));
    setCursor(Qt::PointingHandCursor);
    // Tracking lets mouseMoveEvent arrive with no button held, so hovering is reported as the
    // pointer moves.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void WidgetMenuPicture::setColours(const QColor& normal, const QColor& selected)
{
    m_normal = normal;
    m_selected = selected;
    update();
}

void WidgetMenuPicture::setChosen(bool chosen)
{
    // Skips the repaint when nothing changes.
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    update();
}

QSize WidgetMenuPicture::sizeHint() const
{
    QFont bold = font();
    bold.setBold(true);
    // Measures the bold font because paintEvent draws in bold, and uses m_caption because the '&'
    // is not drawn. The width is the caption's advance plus 28, and never less than 64: an advance
    // of 30 gives 64, and one of 50 gives 78.
    return {std::max(64, QFontMetrics(bold).horizontalAdvance(m_caption) + 28), kMenuRowHeight};
}

void WidgetMenuPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont face = font();
    face.setBold(true);
    face.setUnderline(m_chosen);
    painter.setFont(face);
    painter.setPen(m_chosen ? m_selected : m_normal);
    // TextShowMnemonic draws the '&' as an underline under the next letter instead of drawing it.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, m_shownCaption);
}

void WidgetMenuPicture::enterEvent(QEnterEvent*)
{
    // Entering, moving over and left-pressing the caption all do the same thing, a call to
    // onHover, because the caption has no click callback.
    if (onHover)
        onHover();
}

void WidgetMenuPicture::mouseMoveEvent(QMouseEvent*)
{
    if (onHover)
        onHover();
}

void WidgetMenuPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onHover)
        onHover();
}

// ---- the rows ----

WidgetMenuRow::WidgetMenuRow(int index, QWidget* parent) : QWidget(parent), m_index(index)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void WidgetMenuRow::setText(const QString& text)
{
    m_text = text;
    update();
}

void WidgetMenuRow::setColours(const QColor& normal, const QColor& selected)
{
    m_normal = normal;
    m_selected = selected;
    update();
}

void WidgetMenuRow::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

QColor WidgetMenuRow::foreColour() const
{
    // A disabled row takes the palette's disabled text colour, whatever its hover state.
    if (!isEnabled())
        return palette().color(QPalette::Disabled, QPalette::WindowText);
    return m_hovered ? m_selected : m_normal;
}

void WidgetMenuRow::setIconRoom(int pixels)
{
    m_iconRoom = pixels;
    update();
}

void WidgetMenuRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont face = font();
    face.setUnderline(m_hovered && isEnabled());
    painter.setFont(face);
    painter.setPen(foreColour());
    // The text starts kTextIndent from the left and stops m_iconRoom + 4 pixels short of the right
    // edge. A row 200 wide with 16 pixels of icon room loses 20 pixels on the right.
    const QRect area = rect().adjusted(kTextIndent, 0, -m_iconRoom - 4, 0);
    // Text too long for the area ends in an ellipsis instead of running under the icon room.
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(face).elidedText(m_text, Qt::ElideRight, area.width()));
}

void WidgetMenuRow::enterEvent(QEnterEvent*)
{
    // Disabled rows report no hover, so they never become the hovered row.
    if (isEnabled() && onHover)
        onHover(m_index);
}

void WidgetMenuRow::mouseMoveEvent(QMouseEvent*)
{
    if (isEnabled() && onHover)
        onHover(m_index);
}

void WidgetMenuRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The click fires on release, and only while the pointer is still inside the row, so pressing
    // and then dragging off the row cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled() && onClick)
        onClick(m_index);
}

void WidgetMenuRow::changeEvent(QEvent* event)
{
    // The colour and underline depend on isEnabled, so the row repaints when that changes; the
    // event still goes on to QWidget.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

// ---- the lists ----

WidgetMenuList::WidgetMenuList(const QPixmap& picture, QWidget* parent) : QWidget(parent), m_picture(picture)
{
    // Tracking sends pointer moves to mouseMoveEvent even with no button held, so they are
    // accepted here as well.
    setMouseTracking(true);
}

bool WidgetMenuList::hasPicture() const
{
    // The picture is used only when it is loaded and at least kMenuPictureMinHeight tall;
    // otherwise paintEvent fills with the base colour.
    return !m_picture.isNull() && m_picture.height() >= kMenuPictureMinHeight;
}

void WidgetMenuList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (hasPicture()) {
        // DrawMenu: each strip copied across the list's full width.
        for (const StripCopy& copy : menuStripCopies(height()))
            painter.drawPixmap(QRect(0, copy.targetY, width(), kMenuStripHeight), m_picture,
                               QRect(0, copy.sourceY, m_picture.width(), kMenuStripHeight));
    } else {
        painter.fillRect(rect(), palette().color(QPalette::Base));
    }
    // An edge all round: the list lies over the window, whose texts would
    // otherwise seem to go on its rows.
    painter.setPen(palette().color(QPalette::Mid));
    // Shrinking by one pixel keeps the right and bottom lines inside the widget, where drawRect
    // would otherwise leave them off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void WidgetMenuList::mouseMoveEvent(QMouseEvent* event)
{
    // Accepting stops the event here, so it does not reach the window under the list.
    event->accept();
}

void WidgetMenuList::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}
