#pragma once
// The abstract grid's view: a table view over AbstractGridModel that offers
// what the program asks of its grid control. Rows count from 0, the heading
// row (shown as the view's header); the current row and column are the
// grid's own and may point at the heading. Widths are set in twips
// (1/1440 inch); positions and heights are read in pixels from the top of
// the control, the heading included.

#include "AbstractGridModel.h"

#include <QMap>
#include <QTableView>

class HLFlexGrid : public QTableView
{
    Q_OBJECT
public:
    explicit HLFlexGrid(QWidget *parent = nullptr);

    AbstractGridModel *gridModel() const { return m_model; }

    int Rows() const { return m_model->gridRows(); }
    void setRows(int rows);
    int Cols() const { return AbstractGridModel::ColumnCount; }

    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    // The end of the selected range; the grid selects whole rows from the
    // current row to RowSel.
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col) { m_colSel = col; }

    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &text) { setTextMatrix(m_row, m_col, text); }
    QString TextMatrix(int row, int col) const { return m_model->cell(row, col); }
    void setTextMatrix(int row, int col, const QString &text) { m_model->setCell(row, col, text); }
    void setCellBackColor(const QColor &colour) { m_model->setCellBackground(m_row, m_col, colour); }

    // Width in twips; a column narrower than two pixels is hidden. The title
    // column is never narrower than its longest text; the value column fills
    // what is left of the control's width.
    void setColWidth(int col, int twips);
    int ColWidth(int col) const { return m_twips.value(col); }

    // The first field row shown below the heading; setting it scrolls. A row
    // past the last one that can come first is refused (false).
    int TopRow() const;
    bool setTopRow(int row);
    bool RowIsVisible(int row) const;
    int RowPos(int row) const;
    int RowHeight(int row) const;
    // The bottom of the part of the control where rows show.
    int ControlHeight() const;

    void setHeadingPictures(const QString &upPicture, const QString &downPicture);
    QString UpPicture() const { return m_upPicture; }
    QString DownPicture() const { return m_downPicture; }
    // The parameterless reset after an abstract was put on the grid; it
    // only repaints.
    void Refresh();

    // The row and column of the cell last clicked.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

signals:
    // A mouse click on a field cell, after the cell became current.
    void cellClicked();
    // A mouse click on a column's heading (row 0); the current cell stays.
    void headingClicked(int column);
    // The control's size changed (its rows shown may have too).
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void syncCurrentIndex();
    void fitTitleColumn();
    // The value column is never narrower than the width set, and takes the
    // rest of the control's width.
    void fitValueColumn();
    int pixelsOf(int twips) const;

    AbstractGridModel *m_model;
    int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0;
    int m_mouseRow = 0, m_mouseCol = 0;
    QMap<int, int> m_twips;
    QString m_upPicture, m_downPicture;
};
