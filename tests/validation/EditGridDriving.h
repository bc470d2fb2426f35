#pragma once
// Driving the edit windows' grids as a user does: a double click on a cell,
// the cells of a column that read "Yes", a title's count in parentheses.

#include "EditGrid.h"
#include "MlStringModule.h"

#include <QRegularExpression>
#include <QTest>

inline void doubleClickCell(EditGrid &grid, int row, int col)
{
    const QModelIndex index = grid.model()->index(row - 1, col);
    grid.scrollTo(index);
    const QPoint centre = grid.visualRect(index).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre);
}

inline QList<int> yesColumns(const EditGrid &grid, int row)
{
    QList<int> columns;
    for (int c = 1; c < grid.Cols(); ++c)
        if (grid.TextMatrix(row, c) == TextByNumber(301))
            columns << c;
    return columns;
}

inline QList<int> yesRows(const EditGrid &grid, int col)
{
    QList<int> rows;
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, col) == TextByNumber(301))
            rows << r;
    return rows;
}

// The number a title ends with, "(12)" giving 12; -1 when there is none.
inline int titleCount(const EditGrid &grid, int col)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\((\\d+)\\)$")).match(grid.TextMatrix(0, col));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline int rowNamed(const EditGrid &grid, const QString &name)
{
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, 0).trimmed() == name)
            return r;
    return -1;
}
