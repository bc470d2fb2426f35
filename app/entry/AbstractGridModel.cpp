/*
 * Keeps the text and colours of the grid and serves them to Qt's views. The heading lives apart in
 * m_heading, so grid row r is m_rows[r - 1] and also model row r - 1; methods that take a grid row
 * make that step themselves. Writers change the store and then tell the views, by a change signal
 * for cells or a model reset when rows are built, added or cut. A bad row or column throws when a
 * cell is read or written by grid row, while cellBackground answers with an invalid colour. Values
 * come last: setFieldRows leaves them empty until fillValues copies them from the layout.
 */
#include "AbstractGridModel.h"

#include "NAACCRLayout.h"

#include <stdexcept>
#include <string>

void AbstractGridModel::setGridRows(int rows)
{
    // The heading counts as a row: 10 grid rows are 9 field rows, and 1 or fewer leaves none. An
    // equal count returns early, because a reset would cost the views their selection.
    const int fieldRows = qMax(0, rows - 1);
    if (fieldRows == m_rows.size())
        return;
    beginResetModel();
    m_rows.resize(fieldRows);
    endResetModel();
}

// For writing. The last valid row equals m_rows.size(): with 9 field rows, row 9 is m_rows[8]. The
// reference holds only until m_rows is resized.
AbstractGridModel::Row &AbstractGridModel::rowAt(int row)
{
    if (row == 0)
        return m_heading;
    if (row < 0 || row > m_rows.size())
        throw std::out_of_range("Invalid row value: " + std::to_string(row));
    return m_rows[row - 1];
}

// For reading: a bad row gives null, so each caller decides whether to throw or to answer with a
// default.
const AbstractGridModel::Row *AbstractGridModel::rowOrNull(int row) const
{
    if (row == 0)
        return &m_heading;
    if (row < 0 || row > m_rows.size())
        return nullptr;
    return &m_rows[row - 1];
}

QString AbstractGridModel::cell(int row, int column) const
{
    const Row *r = rowOrNull(row);
    if (!r || column < 0 || column >= ColumnCount)
        throw std::out_of_range("Invalid cell: row " + std::to_string(row) + ", column " + std::to_string(column));
    return r->cells[column];
}

void AbstractGridModel::setCell(int row, int column, const QString &text)
{
    if (column < 0 || column >= ColumnCount)
        throw std::out_of_range("Invalid column value: " + std::to_string(column));
    rowAt(row).cells[column] = text;
    // The heading has no model index, so a change to it is announced as header data.
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
    else
        emit dataChanged(index(row - 1, column), index(row - 1, column));
}

void AbstractGridModel::setCellBackground(int row, int column, const QColor &colour)
{
    if (column < 0 || column >= ColumnCount)
        throw std::out_of_range("Invalid column value: " + std::to_string(column));
    rowAt(row).backgrounds[column] = colour;
    // A heading colour is stored without a signal, since headerData does not serve it.
    if (row > 0)
        emit dataChanged(index(row - 1, column), index(row - 1, column), {Qt::BackgroundRole});
}

QColor AbstractGridModel::cellBackground(int row, int column) const
{
    const Row *r = rowOrNull(row);
    return r && column >= 0 && column < ColumnCount ? r->backgrounds[column] : QColor();
}

void AbstractGridModel::setFieldRows(int firstRow, const QVector<int> &fieldIndexes, const hl::NAACCRLayout &layout)
{
    beginResetModel();
    // Fields starting at row 21, 5 of them, need 25 rows. The vector only grows here, which keeps
    // the rows after the new ones.
    const int needed = firstRow - 1 + int(fieldIndexes.size());
    if (m_rows.size() < needed)
        m_rows.resize(needed);
    for (int k = 0; k < fieldIndexes.size(); ++k) {
        const int i = fieldIndexes[k];
        Row &row = m_rows[firstRow - 1 + k];
        // The order must match the Column enum. The colours are cleared too, so none stays behind
        // from the field that had the row before.
        row.cells = {layout.FieldName(i), QString(), QString::number(layout.FieldNumber(i)), QString::number(i)};
        row.backgrounds = {};
    }
    endResetModel();
}

void AbstractGridModel::fillValues(const hl::NAACCRLayout &layout)
{
    if (m_rows.isEmpty())
        return;
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        const int row = layout.FieldRow(i);
        // Fields without a row (-1), or with one beyond the grid, are passed over. A row that no
        // field points to keeps its value.
        if (row >= 1 && row <= m_rows.size())
            m_rows[row - 1].cells[ValueColumn] = layout.fieldvalue(i);
    }
    // One signal covers the whole column. It needs at least one row, hence the return for an empty
    // grid above.
    emit dataChanged(index(0, ValueColumn), index(int(m_rows.size()) - 1, ValueColumn), {Qt::DisplayRole});
}

int AbstractGridModel::rowCount(const QModelIndex &parent) const
{
    // Qt asks this for cells too; a table must answer 0 there, as its cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AbstractGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AbstractGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.cells[index.column()];
    case Qt::BackgroundRole:
        // An empty QVariant lets the view paint its own background.
        return row.backgrounds[index.column()].isValid() ? QVariant(row.backgrounds[index.column()]) : QVariant();
    default:
        return {};
    }
}

QVariant AbstractGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_heading.cells[section];
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
