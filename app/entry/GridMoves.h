#pragma once
// Where the movement keys take the abstract grid's current row. Rows count
// from 1 (the first field row) to lastRow.

enum class GridMove { Down, Up, Home, End, PageUp, PageDown };

// The row to go to, or 0 when the key does not move from `current`. Page Up
// and Page Down move pageSize rows and stop at the first and last row.
int GridMoveTarget(GridMove move, int current, int lastRow, int pageSize);
