/*
 * Presents a QTableWidget whose heading counts as row 0, so callers use one row numbering while
 * Qt's own body rows start at 0 beneath it. Methods that take a row translate by one. Body cells
 * are created when first written and pick up the alignment remembered for their column; titles and
 * widths both pass through fitTitle, which widens a column when needed. Call setCols before
 * writing texts, because it supplies the heading items.
 */
#include "EditGrid.h"

#include "WindowGeometry.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

namespace {

const QColor FixedColumnGround(0xC0, 0xC0, 0xC0);

} // namespace

EditGrid::EditGrid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        // The base class call is deliberate: it takes Qt's row, while the method of the same name
        // in this class takes a grid row and would select the row above.
        QTableWidget::setCurrentCell(row, col);
        emit cellDoubleClickedAt(row + 1, col);
    });
}

void EditGrid::setRows(int rows)
{
    // The title row is not a Qt row: 5 grid rows give 4 body rows, and 0 or 1 give none.
    setRowCount(qMax(rows, 1) - 1);
}

void EditGrid::setCols(int cols)
{
    setColumnCount(cols);
    // setColumnCount creates no heading items, and setTextMatrix uses them without a null check.
    for (int c = 0; c < cols; ++c)
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem);
}

void EditGrid::insertRowAt(int row)
{
    insertRow(qBound(0, row - 1, rowCount()));
}

QString EditGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem *cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return cell ? cell->text() : QString();
}

QTableWidgetItem *EditGrid::bodyItem(int row, int col)
{
    QTableWidgetItem *cell = item(row - 1, col);
    // An unwritten cell has no item, so alignment and ground are applied at creation.
    if (!cell) {
        cell = new QTableWidgetItem;
        if (m_alignment.contains(col))
            cell->setTextAlignment(m_alignment.value(col));
        if (col == 0)
            cell->setBackground(FixedColumnGround);
        setItem(row - 1, col, cell);
    }
    return cell;
}

void EditGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (col < 0 || col >= columnCount() || row < 0 || row >= Rows())
        return;
    if (row == 0) {
        horizontalHeaderItem(col)->setText(text);
        fitTitle(col);
    } else
        bodyItem(row, col)->setText(text);
}

void EditGrid::setColWidth(int col, int twips)
{
    setColumnWidth(col, Twips(twips));
    fitTitle(col);
}

// A column is never narrower than the longest line of its title, so no
// title is cut in a language with longer words.
void EditGrid::fitTitle(int col)
{
    const QTableWidgetItem *title = horizontalHeaderItem(col);
    if (!title)
        return;
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    int widest = 0;
    for (const QString &line : title->text().split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const int needed = widest + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
    if (columnWidth(col) < needed)
        setColumnWidth(col, needed);
}

int EditGrid::fullWidth() const
{
    // Room for the vertical scroll bar is counted even while it is hidden.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c)
        width += columnWidth(c);
    return width;
}

void EditGrid::setTitleHeight(int twips)
{
    horizontalHeader()->setFixedHeight(Twips(twips));
}

void EditGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    // Remembered for cells bodyItem creates later; existing ones are updated below.
    m_alignment[col] = alignment;
    if (QTableWidgetItem *title = horizontalHeaderItem(col))
        title->setTextAlignment(alignment);
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem *cell = item(r, col))
            cell->setTextAlignment(alignment);
}

void EditGrid::setCurrentCell(int row, int col)
{
    // The title row and rows past the end leave the current cell unchanged.
    if (row >= 1 && row < Rows())
        QTableWidget::setCurrentCell(row - 1, col);
}
