// The puzzle's rules: the board, the four moves, the solved test, the shuffle.
#include <cstdlib>

#include "game/module_game.h"

void ModuleGame::resetBoard()
{
    for (int32_t k = 0; k < 15; ++k)
        board[k] = k + 1;
    board[15] = 0;
    moves = 0;
    shuffled = false;
}

void ModuleGame::findHole(int32_t& column, int32_t& row)
{
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 4; ++c) {
            if (board[4 * r + c] == 0) {
                column = c;
                row = r;
                return;
            }
        }
    }
}

// Slides the piece beside the hole, at the given offset from it, into the hole.
// A neighbour off the board means the move fails: the hole never leaves the board.
int ModuleGame::slideFrom(int32_t columnOffset, int32_t rowOffset)
{
    int32_t column = 0;
    int32_t row = 0;
    findHole(column, row);
    int32_t fromColumn = column + columnOffset;
    int32_t fromRow = row + rowOffset;
    if (fromColumn < 0 || fromColumn > 3 || fromRow < 0 || fromRow > 3)
        return 0;
    board[4 * row + column] = board[4 * fromRow + fromColumn];
    board[4 * fromRow + fromColumn] = 0;
    ++moves;
    return 1;
}

int ModuleGame::moveUp() { return slideFrom(0, 1); }

int ModuleGame::moveDown() { return slideFrom(0, -1); }

int ModuleGame::moveLeft() { return slideFrom(1, 0); }

int ModuleGame::moveRight() { return slideFrom(-1, 0); }

int ModuleGame::isSolved()
{
    // The last cell is not compared: with 1 to 15 in place it can only be the hole.
    for (int32_t k = 0; k < 15; ++k) {
        if (board[k] != k + 1)
            return 0;
    }
    return 1;
}

void ModuleGame::shuffle()
{
    int remaining = 250;
    while (remaining != 0) {
        int moved = 0;
        switch (rand() % 4) {
        case 0: moved = moveDown(); break;
        case 1: moved = moveUp(); break;
        case 2: moved = moveLeft(); break;
        default: moved = moveRight(); break;
        }
        remaining -= moved;
    }
    moves = 0;
    shuffled = true;
}
