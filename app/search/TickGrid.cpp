/*
 * Shows rows whose first cell carries a tick, kept twice: as a flag in the cell's data and as the
 * matching picture. setTicked writes both together and isTicked reads only the flag, so the tick
 * should be changed through setTicked or the flips built on it. Clicks on the first column or its
 * heading end in flip, and a delegate draws the picture centred.
 */
#include "TickGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace {

// The tick has a role of its own, so it is independent of the cell's text and picture.
constexpr int TickRole = Qt::UserRole + 1;

// Draws the box with the widget's current style into a transparent 16 by 16 picture, so the tick
// looks like the platform's own check box.
QPixmap checkBoxPicture(QWidget *widget, bool ticked)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 16, 16);
    option.state = QStyle::State_Enabled | QStyle::State_Sunken | (ticked ? QStyle::State_On : QStyle::State_Off);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    return picture;
}

// Draws a cell's picture in the middle of the cell.
class CentredPicture : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style draws background and selection from a copy with the icon removed; otherwise
        // the picture would appear a second time at its usual place beside the text.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QPixmap picture = qvariant_cast<QPixmap>(index.data(Qt::DecorationRole));
        plain.icon = QIcon();
        plain.features &= ~QStyleOptionViewItem::HasDecoration;
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        if (!picture.isNull()) {
            // Half the picture's size is taken from the cell's centre: a 16 by 16 picture starts 8
            // pixels left of it and 8 above.
            const QRect target(option.rect.center() - QPoint(picture.width() / 2, picture.height() / 2),
                               picture.size());
            painter->drawPixmap(target, picture);
        }
    }
};

} // namespace

TickGrid::TickGrid(QWidget *parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("MSFlexGrid1"));
    m_ticked = checkBoxPicture(this, true);
    m_unticked = checkBoxPicture(this, false);
    // The view does not take ownership of a delegate; the parent passed here is what frees it.
    setItemDelegateForColumn(0, new CentredPicture(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0)
            flip(row);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == 0)
            flipAll();
    });
}

bool TickGrid::isTicked(int row) const
{
    // A row without a first cell counts as unticked, so flipping such a row creates the cell and
    // ticks it.
    const QTableWidgetItem *cell = item(row, 0);
    return cell && cell->data(TickRole).toBool();
}

void TickGrid::setTicked(int row, bool ticked)
{
    QTableWidgetItem *cell = item(row, 0);
    if (!cell) {
        cell = new QTableWidgetItem;
        // The table owns the cell from here on.
        setItem(row, 0, cell);
    }
    cell->setData(TickRole, ticked);
    cell->setData(Qt::DecorationRole, ticked ? m_ticked : m_unticked);
}

void TickGrid::flip(int row)
{
    setTicked(row, !isTicked(row));
}

void TickGrid::flipAll()
{
    for (int row = 0; row < rowCount(); ++row)
        flip(row);
}

void TickGrid::clearCells()
{
    const int rows = rowCount();
    // clearContents removes the cells and with them the tick flags, but not the headings, which
    // are blanked separately below.
    clearContents();
    setRowCount(rows);
    setHorizontalHeaderLabels(QStringList(columnCount(), QString()));
}
