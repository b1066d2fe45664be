// A click or a tap on the board: a piece in line with the hole slides there,
// with the pieces between, one move each.
#ifndef TESSEL_CLICK_RULE_H
#define TESSEL_CLICK_RULE_H

#include <stdint.h>

// The board as the game last showed it: its 16 cells row by row (0 the hole),
// the top-left corner of its first cell and the distance from one cell to the
// next, in pixels of the picture; not shown on the title or help.
struct BoardOnScreen {
    bool shown;
    int32_t cells[16];
    int left, top, pitch;
};

// How many pushes of the stick a click at a point of the picture stands for
// (0: none, it stays a mouse press), and which way.
int clickSlides(const BoardOnScreen& board, int x, int y, int32_t* direction);

#endif
