/*
 * Collapses the grid's selection onto one cell of the current row, then nudges the top row until
 * that row shows. Errors from the selection calls reach the caller, while those from the scrolling
 * end quietly.
 */
#include "GridScrolling.h"

#include "HLFlexGrid.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"

namespace {

bool currentFieldOffGrid()
{
    // FieldRow is -1 for a field that has no grid row; with no layout the answer is false.
    try {
        return CurrentLayout && CurrentLayout->FieldRow(CurFieldIndex) == -1;
    } catch (...) {
        return false; // no current field: nothing to say about it
    }
}

bool whollyVisible(const HLFlexGrid &grid, int row)
{
    const int top = grid.RowPos(row);
    return top > 0 && top + grid.RowHeight(row) <= grid.ControlHeight();
}

} // namespace

void ScrollToCurrentRow(HLFlexGrid &grid)
{
    if (currentFieldOffGrid()) {
        grid.setCol(2);
        grid.setColSel(2);
    }
    grid.setRowSel(grid.Row());
    grid.setCol(1);
    grid.setColSel(1);
    try {
        const int row = grid.Row();
        if (row < 1 || whollyVisible(grid, row))
            return;
        // Each pass reads RowPos again because setTopRow has moved the rows. The break matters: a
        // refused scroll changes nothing, so the loop would never end.
        while (grid.RowPos(row) < grid.RowHeight(0) && grid.TopRow() > 1)
            if (!grid.setTopRow(grid.TopRow() - 1))
                break;
        while (grid.RowPos(row) + grid.RowHeight(row) > grid.ControlHeight())
            if (!grid.setTopRow(grid.TopRow() + 1))
                break;
    } catch (...) {
        // A grid failure after the selection is ignored.
    }
}
