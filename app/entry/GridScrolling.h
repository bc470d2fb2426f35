#pragma once
// Scrolling the abstract grid to its current row.

class HLFlexGrid;

// Makes the first cell of the current row the current and only selected cell
// (column 2 first when the current field, CurFieldIndex, is not on the grid),
// then scrolls one row at a time until the current row is wholly visible:
// up while it hides under the heading (never above field row 1), down while
// it runs past the bottom. A scroll the grid refuses ends the loop; nothing
// is reported.
void ScrollToCurrentRow(HLFlexGrid &grid);
