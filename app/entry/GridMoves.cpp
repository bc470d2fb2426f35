/*
 * Works out which grid row a movement key leads to, with 0 meaning no move.
 */
#include "GridMoves.h"

int GridMoveTarget(GridMove move, int current, int lastRow, int pageSize)
{
    if (lastRow < 1)
        return 0;
    switch (move) {
    case GridMove::Down:
        return current < lastRow ? current + 1 : 0;
    case GridMove::Up:
        return current > 1 ? current - 1 : 0;
    case GridMove::Home:
        return 1;
    case GridMove::End:
        return lastRow;
    case GridMove::PageUp:
        if (current <= 1)
            return 0;
        // Clamped to the first row: from row 5 with a page of 10, -5 becomes 1.
        return current - pageSize <= 1 ? 1 : current - pageSize;
    case GridMove::PageDown:
        if (current >= lastRow)
            return 0;
        return current + pageSize >= lastRow ? lastRow : current + pageSize;
    }
    return 0;
}
