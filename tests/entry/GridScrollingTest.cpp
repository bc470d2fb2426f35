// Scrolling the abstract grid to its current row, one row at a time.

#include "GridScrolling.h"
#include "HLFlexGrid.h"
#include "ProgramState.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <gtest/gtest.h>

class GridScrollingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProgramState();
        // Row 0 is not filled, so the fields take rows 1 to 100. The height set below holds about
        // twenty of them, which leaves plenty to scroll.
        grid.setRows(101);
        for (int r = 1; r < grid.Rows(); ++r)
            grid.setTextMatrix(r, 0, QStringLiteral("Field %1").arg(r));
        grid.resize(300, 20 * grid.verticalHeader()->defaultSectionSize());
        grid.show();
        // The resize and the show must have been worked through before row positions mean
        // anything.
        QCoreApplication::processEvents();
        grid.setTopRow(1);
    }
    void TearDown() override { ResetProgramState(); }
    // A row that starts at the very top or above it does not count as visible; its lower edge may
    // just touch the height of the control.
    bool wholly(int row) const
    {
        return grid.RowPos(row) > 0 && grid.RowPos(row) + grid.RowHeight(row) <= grid.ControlHeight();
    }
    HLFlexGrid grid;
};

TEST_F(GridScrollingTest, AVisibleRowLeavesTheGridWhereItIs)
{
    grid.setTopRow(10);
    grid.setRow(12);
    ScrollToCurrentRow(grid);
    EXPECT_EQ(grid.TopRow(), 10);
    // Scrolling also sets the selection to the one cell in column 1 of the current row, even when
    // the grid need not move.
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 12);
    EXPECT_EQ(grid.ColSel(), 1);
}

TEST_F(GridScrollingTest, ARowBelowIsBroughtUpJustUntilItIsWhollyVisible)
{
    grid.setRow(60);
    ScrollToCurrentRow(grid);
    EXPECT_TRUE(wholly(60));
    grid.setTopRow(grid.TopRow() - 1);
    EXPECT_FALSE(wholly(60)) << "one row less and it would not be visible";
}

TEST_F(GridScrollingTest, ARowAboveIsBroughtDownNeverPastTheFirstRow)
{
    grid.setTopRow(50);
    grid.setRow(30);
    ScrollToCurrentRow(grid);
    EXPECT_TRUE(wholly(30));
    // Coming from below, the grid stops as soon as the row is the top one, so 30 is exactly where
    // it ends.
    EXPECT_EQ(grid.TopRow(), 30);

    grid.setTopRow(50);
    grid.setRow(1);
    ScrollToCurrentRow(grid);
    EXPECT_EQ(grid.TopRow(), 1);
}

TEST_F(GridScrollingTest, TheLastRowIsReachedWhereTheGridStopsScrolling)
{
    grid.setRow(100);
    ScrollToCurrentRow(grid);
    EXPECT_TRUE(wholly(100));
}
