// The click rule: a piece clicked in line with the hole moves toward it, the way the stick is pushed.
#include "toolkit/click_rule.h"

#include "toolkit/toolkit.h"

namespace {

// Which cell of the board a coordinate falls in, or -1 outside it.
int cellAt(int offset, int pitch)
{
    if (offset < 0 || pitch <= 0 || offset >= 4 * pitch)
        return -1;
    return offset / pitch;
}

}  // namespace

int clickSlides(const BoardOnScreen& board, int x, int y, int32_t* direction)
{
    if (!board.shown)
        return 0;
    int column = cellAt(x - board.left, board.pitch);
    int row = cellAt(y - board.top, board.pitch);
    int hole = 0;
    while (hole < 16 && board.cells[hole] != 0)
        ++hole;
    if (column < 0 || row < 0 || hole == 16)
        return 0;
    int holeColumn = hole % 4;
    int holeRow = hole / 4;
    if (row == holeRow && column != holeColumn) {
        *direction = column < holeColumn ? BUTTON_RIGHT : BUTTON_LEFT;
        return column < holeColumn ? holeColumn - column : column - holeColumn;
    }
    if (column == holeColumn && row != holeRow) {
        *direction = row < holeRow ? BUTTON_DOWN : BUTTON_UP;
        return row < holeRow ? holeRow - row : row - holeRow;
    }
    return 0;
}
