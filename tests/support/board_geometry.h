// The game's board on its 320x240 picture, as the tests know it: its top-left
// cell at (6, 6), one cell every 58 pixels. Facts of the game's design, written
// here as numbers, so that a board drawn or read elsewhere fails the tests.
#ifndef TESSEL_TEST_BOARD_GEOMETRY_H
#define TESSEL_TEST_BOARD_GEOMETRY_H

struct BoardGeometry {
    int left, top, pitch;

    // The first pixel of a column's or a row's cells.
    constexpr int cellStart(int cell) const { return left + pitch * cell; }
    // The middle of a column's or a row's cells.
    constexpr int middle(int cell) const { return cellStart(cell) + 28; }
};

constexpr BoardGeometry kBoard = {6, 6, 58};

#endif
