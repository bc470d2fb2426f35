/*
 * Maps a grid whose row 0 is the heading onto a table view whose model counts field rows from 0,
 * so row numbers shift by one wherever the two meet. The current cell is kept in the grid's own
 * members: setRow passes it on to the view's selection, and a click brings it back the other way.
 * Widths asked for in twips are remembered, so that the value column can be fitted again when the
 * title column or the control changes size.
 */
#include "HLFlexGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <stdexcept>
#include <string>

namespace {
constexpr int TwipsPerInch = 1440;
}

HLFlexGrid::HLFlexGrid(QWidget *parent)
    : QTableView(parent), m_model(new AbstractGridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // The members are set before the signal goes out, so a handler already reads the clicked cell
    // from Row() and Col(). Model row 0 becomes grid row 1.
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) {
        m_mouseRow = index.row() + 1;
        m_mouseCol = index.column();
        m_row = m_rowSel = m_mouseRow;
        m_col = m_colSel = m_mouseCol;
        emit cellClicked();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_mouseRow = 0;
        m_mouseCol = column;
        emit headingClicked(column);
    });
    // A reset may bring longer titles, so the column is measured again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { fitTitleColumn(); });
}

void HLFlexGrid::setRows(int rows)
{
    m_model->setGridRows(rows);
    // A current row beyond a shortened grid falls back to the last one: with m_row 7 and five rows
    // left it becomes 4, and with the heading alone it becomes 0.
    if (m_row >= Rows())
        m_row = m_rowSel = Rows() - 1;
    updateGeometries();
}

void HLFlexGrid::setRow(int row)
{
    // Row 0 is accepted. Setting the row also collapses the range, so a caller that wants a range
    // calls setRowSel afterwards.
    if (row < 0 || row >= Rows())
        throw std::out_of_range("Invalid row value: " + std::to_string(row));
    m_row = m_rowSel = row;
    syncCurrentIndex();
}

void HLFlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("Invalid column value: " + std::to_string(col));
    m_col = m_colSel = col;
}

void HLFlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("Invalid row value: " + std::to_string(row));
    m_rowSel = row;
}

void HLFlexGrid::syncCurrentIndex()
{
    // The heading has no model index, so the view then shows no selection.
    if (m_row < 1) {
        clearSelection();
        return;
    }
    // The view shows the current row; its own scrolling is left to the
    // program (ScrollToCurrentRow), so the index is set without scrolling.
    const QModelIndex index = m_model->index(m_row - 1, 1);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int HLFlexGrid::pixelsOf(int twips) const
{
    // Whole-number division drops the fraction: at 96 dots per inch 5000 twips give 333 pixels,
    // and 1 twip gives 0, which hides the column.
    return twips * logicalDpiX() / TwipsPerInch;
}

void HLFlexGrid::setColWidth(int col, int twips)
{
    m_twips[col] = twips;
    const int pixels = pixelsOf(twips);
    setColumnHidden(col, pixels < 2);
    if (pixels >= 2)
        setColumnWidth(col, pixels);
    if (col == AbstractGridModel::TitleColumn)
        fitTitleColumn();
    fitValueColumn();
}

void HLFlexGrid::fitTitleColumn()
{
    const int col = AbstractGridModel::TitleColumn;
    const QFontMetrics metrics(font());
    int widest = horizontalHeader()->fontMetrics().horizontalAdvance(m_model->cell(0, col));
    for (int r = 1; r < Rows(); ++r)
        widest = qMax(widest, metrics.horizontalAdvance(m_model->cell(r, col)));
    // Adds the style's margin on both sides and 12 pixels of room, so the longest text is not cut
    // off.
    widest += 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    // This step can only widen the column; setColWidth is where it can become narrower again.
    if (columnWidth(col) < widest)
        setColumnWidth(col, widest);
    fitValueColumn();
}

int HLFlexGrid::TopRow() const
{
    // rowAt gives -1 when no row lies at the top of the viewport, as in an empty grid; the answer
    // is then row 1.
    const int first = rowAt(0);
    return first < 0 ? 1 : first + 1;
}

bool HLFlexGrid::setTopRow(int row)
{
    if (row < 1 || row >= Rows())
        return false;
    // Brings the scroll bar's range up to date first, since the maximum tested below depends on
    // it. With ScrollPerItem the bar's value is a row index, so grid row 1 is value 0.
    const_cast<HLFlexGrid *>(this)->updateGeometries();
    QScrollBar *bar = verticalScrollBar();
    if (row - 1 > bar->maximum())
        return false;
    bar->setValue(row - 1);
    return true;
}

bool HLFlexGrid::RowIsVisible(int row) const
{
    if (row == 0)
        return true;
    if (row < 0 || row >= Rows())
        return false;
    // A row whose top edge lies in the viewport counts, even if its lower part is cut off.
    const int top = rowViewportPosition(row - 1);
    return top >= 0 && top < viewport()->height();
}

int HLFlexGrid::RowPos(int row) const
{
    if (row == 0)
        return 0;
    if (row < 0 || row >= Rows())
        throw std::out_of_range("Invalid row value: " + std::to_string(row));
    // Adding the viewport's offset turns a position below the heading into one from the top of the
    // control. Rows scrolled off above get smaller values than the first one shown.
    return viewport()->y() + rowViewportPosition(row - 1);
}

int HLFlexGrid::RowHeight(int row) const
{
    if (row == 0)
        return horizontalHeader()->height();
    if (row < 0 || row >= Rows())
        throw std::out_of_range("Invalid row value: " + std::to_string(row));
    return rowHeight(row - 1);
}

void HLFlexGrid::setHeadingPictures(const QString &upPicture, const QString &downPicture)
{
    m_upPicture = upPicture;
    m_downPicture = downPicture;
}

void HLFlexGrid::Refresh()
{
    viewport()->update();
}

int HLFlexGrid::ControlHeight() const
{
    return viewport()->y() + viewport()->height();
}

void HLFlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitValueColumn();
    emit resized();
}

void HLFlexGrid::fitValueColumn()
{
    const int col = AbstractGridModel::ValueColumn;
    if (!m_twips.contains(col))
        return;
    // With 333 pixels asked for and a title of 100, a viewport of 600 gives the value column 500;
    // one of 400 leaves 300, so it keeps its 333.
    const int rest = viewport()->width() - columnWidth(AbstractGridModel::TitleColumn);
    setColumnWidth(col, qMax(pixelsOf(m_twips.value(col)), rest));
}
