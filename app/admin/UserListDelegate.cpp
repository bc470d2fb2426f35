/*
 * Draws list entries made of a name, a tab and an id in two columns, and installs that drawing on
 * a list. paint lets the style draw the row without text, then gets the places of both parts from
 * PlaceNameAndId and draws them itself.
 */
#include "UserListDelegate.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>

#include <algorithm>

NameAndIdPlaces PlaceNameAndId(const QRect &textArea, const QFontMetrics &metrics, const QString &name,
                               const QString &id)
{
    NameAndIdPlaces places;
    const int gap = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    const int idWidth = metrics.horizontalAdvance(id);
    places.id = textArea;
    // QRect::right() is the last pixel inside, hence the 1. With an area from 0 to 99, an id 20
    // wide and a gap of 6, the id starts at 80 and the name ends at 73.
    places.id.setLeft(textArea.right() + 1 - idWidth);
    places.name = textArea;
    places.name.setRight(places.id.left() - 1 - gap);
    // On a row narrower than id and gap the width goes negative, so it is held at 0.
    places.shownName = metrics.elidedText(name, Qt::ElideRight, std::max(0, places.name.width()));
    return places;
}

void UserListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // The last tab is the split, so a tab inside the name stays with the name.
    const int tab = item.text.lastIndexOf(QLatin1Char('\t'));
    if (tab < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString name = item.text.left(tab), id = item.text.mid(tab + 1);
    item.text.clear(); // the row's background, selection and focus only
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const NameAndIdPlaces places = PlaceNameAndId(area.adjusted(2, 0, -2, 0), item.fontMetrics, name, id);
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                           : QPalette::Text));
    painter->drawText(places.name, Qt::AlignLeft | Qt::AlignVCenter, places.shownName);
    painter->drawText(places.id, Qt::AlignRight | Qt::AlignVCenter, id);
    painter->restore();
}

void ShowUsersInColumns(QListWidget *list)
{
    // setItemDelegate takes no ownership; the list deletes the delegate as its parent.
    list->setItemDelegate(new UserListDelegate(list));
}
