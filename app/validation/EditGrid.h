#pragma once
// The grid of the edit windows: one title row (row 0, shown as the heading
// that stays in place while the rows scroll) and the edit rows below it,
// addressed together as rows 0 to Rows() - 1. Column 0 holds the edit names
// on a grey ground. Cells are read-only; widths and heights are in twips.

#include <QTableWidget>

class EditGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit EditGrid(QWidget *parent = nullptr);

    // Rows with the title row; at least 1.
    int Rows() const { return rowCount() + 1; }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    // A new empty row at that place (1 or more); the rows from there move down.
    void insertRowAt(int row);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // Width in twips; never narrower than the column's title.
    void setColWidth(int col, int twips);
    // The width that shows every column.
    int fullWidth() const;
    void setTitleHeight(int twips);
    // The alignment of a column's cells, its title included.
    void setColAlignment(int col, Qt::Alignment alignment);

    // The current cell, in grid rows (the title row is 0).
    int Row() const { return currentRow() + 1; }
    int Col() const { return currentColumn(); }
    void setCurrentCell(int row, int col);

signals:
    // A double click on a cell of an edit row, after it became current.
    void cellDoubleClickedAt(int row, int col);

private:
    QTableWidgetItem *bodyItem(int row, int col);
    void fitTitle(int col);
    QMap<int, Qt::Alignment> m_alignment;
};
