#pragma once
// The user lists show each entry "name<TAB>id" in two columns: the id
// whole at the right edge, the name at the left, cut with "..." when it
// would reach the id. A bare tab left the two to run together once a name
// passed the first tab stop.

#include <QRect>
#include <QStyledItemDelegate>

class QFontMetrics;
class QListWidget;

struct NameAndIdPlaces {
    QRect name, id;
    QString shownName; // the name as it fits
};

// Where the two parts of an entry go inside the text area of its row.
NameAndIdPlaces PlaceNameAndId(const QRect &textArea, const QFontMetrics &metrics, const QString &name,
                               const QString &id);

class UserListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Gives the list the two-column drawing.
void ShowUsersInColumns(QListWidget *list);
