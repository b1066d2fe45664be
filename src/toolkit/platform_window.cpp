// The desktop and today's handhelds: a machine the game shares with others,
// and a mouse (or a touch screen) that moves the piece it clicks.
#include "toolkit/platform.h"

#include <stdlib.h>

#include "toolkit/platform_window.h"
#include "toolkit/toolkit.h"

namespace {

// The board on the screen, as the game last showed it.
struct ShownBoard {
    bool shown;
    int32_t cells[16];
    int left, top, pitch;
};
ShownBoard board = {false, {0}, 0, 0, 0};

// Which cell of the board a coordinate falls in, or -1 outside it.
int cellAt(int offset, int pitch)
{
    if (offset < 0 || pitch <= 0 || offset >= 4 * pitch)
        return -1;
    return offset / pitch;
}

}  // namespace

// SDL2's controller layout names a pad's face buttons A, B, X and Y: a desktop
// pad's by where they sit (bottom A, right B, left X, top Y), a handheld
// firmware's mapping by what each button prints. Either way it is the handheld's
// control of that name.
int32_t controllerButton(Uint8 button)
{
    static const int8_t handheld[CONTROLLER_BUTTONS] = {
        BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y,
        BUTTON_SELECT, -1, BUTTON_START,  // back, the pad's own guide button, start
        18, 18,                           // the sticks pressed: the handheld's stick pressed
        10, 11,                           // the shoulders: the handheld's L and R
        BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT
    };
    return button < CONTROLLER_BUTTONS ? handheld[button] : -1;
}

void platformBoard(const int32_t* cells, int left, int top, int pitch)
{
    board.shown = cells != NULL;
    if (!cells)
        return;
    for (int cell = 0; cell < 16; ++cell)
        board.cells[cell] = cells[cell];
    board.left = left;
    board.top = top;
    board.pitch = pitch;
}

int platformClickSlides(int x, int y, int32_t* direction)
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
    // The clicked piece moves toward the hole: the way the stick is pushed.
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
