#pragma once
// The rows of the abstract grid: one heading row (row 0) and one row per
// shown field, with four columns: the field's name, its value, its NAACCR
// item number and its layout index. Rows are built from the layout; the
// value column holds what it was last given (the callers fill it from the
// open abstract), so the grid and the layout may differ only while a caller
// is between the two steps. Row numbers here count the heading row, as the
// rest of the program does; the view shows row 0 as its header.

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QVector>

#include <array>

namespace hl {
class NAACCRLayout;
}

class AbstractGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 4;
    enum Column { TitleColumn = 0, ValueColumn = 1, ItemColumn = 2, IndexColumn = 3 };

    using QAbstractTableModel::QAbstractTableModel;

    // Grid rows, the heading row included; setting cuts or extends with blank rows.
    int gridRows() const { return int(m_rows.size()) + 1; }
    void setGridRows(int rows);

    // Cell text by grid row and column; row 0 is the heading.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // The background of a cell, an invalid colour for the view's own.
    void setCellBackground(int row, int column, const QColor &colour);
    QColor cellBackground(int row, int column) const;

    // Rows 1.. become the given layout fields in order: name, an empty
    // value, item number and index. The rows after them are kept.
    void setFieldRows(int firstRow, const QVector<int> &fieldIndexes, const hl::NAACCRLayout &layout);
    // The value column of every field row takes the field's value in the layout.
    void fillValues(const hl::NAACCRLayout &layout);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        std::array<QString, ColumnCount> cells;
        std::array<QColor, ColumnCount> backgrounds;
    };
    Row &rowAt(int row);
    const Row *rowOrNull(int row) const;

    Row m_heading;
    QVector<Row> m_rows;
};
