/*
 * Lets entries be dragged between the lists of one window. A qualifying mouse move builds the drag
 * and waits in exec until it ends; the target list accepts it only if sourceOf recognises the
 * source, then turns the drop height into a row and calls dropped. The lists change no entries
 * themselves.
 */
#include "DragFieldList.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

const QString EntryFormat = QStringLiteral("application/x-tavrin-display-entry");

bool startsDrag(const QMouseEvent *event)
{
    // Compared for equality, so Ctrl together with Shift, or a second button held, starts no drag.
    return event->buttons() == Qt::LeftButton && event->modifiers() == Qt::ShiftModifier;
}

} // namespace

// First visible row 3, height 40 and lines of 16 give 3 + 2 = 5, or 4 when the list holds 4
// entries. The result may equal count, the place after the last entry.
int DropRow(int firstVisibleRow, int y, int lineHeight, int count)
{
    if (lineHeight <= 0)
        return qBound(0, firstVisibleRow, count);
    return qBound(0, firstVisibleRow + y / lineHeight, count);
}

DragFieldList::DragFieldList(QWidget *parent)
    : QListWidget(parent)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::NoDragDrop); // the drags are started here, by rule
}

int DragFieldList::dropRowAt(int y) const
{
    // indexAt gives row -1 where there is no entry, which is raised to 0.
    const int first = count() > 0 ? qMax(0, indexAt(QPoint(1, 1)).row()) : 0;
    const int line = QFontMetrics(window()->font()).height();
    return DropRow(first, y, line, count());
}

void DragFieldList::mouseMoveEvent(QMouseEvent *event)
{
    QListWidgetItem *entry = currentItem();
    if (!startsDrag(event) || !entry || !entry->isSelected()) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    auto *mime = new QMimeData;
    mime->setData(EntryFormat, objectName().toUtf8());
    mime->setText(entry->text());
    // The image: the entry's text, as wide as the list and one line high.
    const int line = QFontMetrics(font()).height();
    QPixmap image(viewport()->width(), line);
    image.fill(palette().color(QPalette::Highlight));
    QPainter painter(&image);
    painter.setPen(palette().color(QPalette::HighlightedText));
    // Only the part before the first TAB is drawn; the mime text keeps the whole entry.
    painter.drawText(image.rect().adjusted(2, 0, 0, 0), Qt::AlignVCenter, entry->text().section(QLatin1Char('\t'), 0, 0));
    painter.end();
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(image);
    drag->exec(Qt::MoveAction);
}

DragFieldList *DragFieldList::sourceOf(const QDropEvent *event) const
{
    // A drag from another program has no source object here, so the cast gives null.
    auto *source = dynamic_cast<DragFieldList *>(event->source());
    if (!source || source->window() != window() || !event->mimeData()->hasFormat(EntryFormat))
        return nullptr;
    return source;
}

void DragFieldList::dragEnterEvent(QDragEnterEvent *event)
{
    if (sourceOf(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DragFieldList::dragMoveEvent(QDragMoveEvent *event)
{
    if (sourceOf(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DragFieldList::dropEvent(QDropEvent *event)
{
    DragFieldList *source = sourceOf(event);
    if (!source) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (dropped)
        dropped(source, this, dropRowAt(event->position().toPoint().y()));
}
