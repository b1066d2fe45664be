// The click rule on plain values: where a click lands on the board, and what it moves.
#include <gtest/gtest.h>

#include "support/board_geometry.h"
#include "support/handheld.h"
#include "toolkit/click_rule.h"

namespace {

// The game's board, with the hole where asked.
BoardOnScreen boardWithHoleAt(int hole)
{
    // Pieces are numbered in order around the hole: hole 0 gives 0, 1 to 15, and hole 15 gives 1
    // to 15, 0. A hole of -1 matches no cell, so the board is full, with 1 to 16.
    BoardOnScreen shown = {true, {}, kBoard.left, kBoard.top, kBoard.pitch};
    for (int cell = 0, piece = 1; cell < 16; ++cell)
        shown.cells[cell] = cell == hole ? 0 : piece++;
    return shown;
}

// Serves for x and y alike in the cases below. Cell 4, one past the last, gives the first pixel
// beyond the board.
int cellStart(int cell)
{
    return kBoard.cellStart(cell);
}

int middle(int cell)
{
    return kBoard.middle(cell);
}

// How many times the pieces slide, and which way they travel, which is toward the hole.
struct Slides {
    int times;
    int32_t direction;  // -1 where nothing slides
};

Slides slidesOf(const BoardOnScreen& board, int x, int y)
{
    int32_t direction = -1;
    int times = clickSlides(board, x, y, &direction);
    // With no slides the direction is set to -1, whatever clickSlides left in it, so the cases
    // don't depend on that value.
    return {times, times ? direction : -1};
}

}  // namespace

// The count is the distance in cells from the click to the hole: with the hole in cell 0, a click
// on the fourth cell of its row slides three pieces left. The cases at cell borders differ by one
// pixel: cellStart(2) - 1 still belongs to column 1 and gives one slide, cellStart(2) gives two.
TEST(ClickRule, APieceInLineWithTheHoleSlidesTowardItWithThoseBetweenAndNothingElseMoves)
{
    const int kRight = cellStart(4);  // the first pixel right of the board, and below it
    struct Case {
        const char* what;
        int hole, x, y;
        Slides expected;
    } cases[] = {
        {"beside the hole", 0, middle(1), middle(0), {1, handheld::LEFT}},
        {"three away in its row", 0, middle(3), middle(0), {3, handheld::LEFT}},
        {"three away in its column", 0, middle(0), middle(3), {3, handheld::UP}},
        {"toward the hole on its right", 15, middle(0), middle(3), {3, handheld::RIGHT}},
        {"toward the hole below", 15, middle(3), middle(1), {2, handheld::DOWN}},
        {"the last pixel of the cell beside the hole", 0, cellStart(2) - 1, cellStart(0), {1, handheld::LEFT}},
        {"the first pixel of the next cell", 0, cellStart(2), cellStart(1) - 1, {2, handheld::LEFT}},
        {"the board's last pixel in the hole's row", 0, kRight - 1, cellStart(0), {3, handheld::LEFT}},
        {"the board's first pixel in the hole's column", 15, cellStart(3), cellStart(0), {3, handheld::DOWN}},
        {"the board's last pixel in the hole's column", 0, cellStart(1) - 1, kRight - 1, {3, handheld::UP}},
        {"out of line", 0, middle(2), middle(1), {0, -1}},
        {"on the hole", 0, middle(0), middle(0), {0, -1}},
        {"on the hole's last pixel", 0, cellStart(1) - 1, cellStart(1) - 1, {0, -1}},
        {"on the panel beside the board, in the hole's row", 0, kRight, cellStart(0), {0, -1}},
        {"left of the board", 0, 5, middle(0), {0, -1}},
        {"above the board", 0, middle(0), 5, {0, -1}},
        {"just left of the board, in the hole's row", 3, 5, middle(0), {0, -1}},
        {"just above the board, in the hole's column", 12, middle(0), 5, {0, -1}},
        {"below the board, in the hole's column", 0, middle(0), kRight, {0, -1}},
        {"far outside", 0, -100000, 100000, {0, -1}},
    };
    for (const Case& c : cases) {
        // Each case builds its own board, so none depends on the one before.
        Slides got = slidesOf(boardWithHoleAt(c.hole), c.x, c.y);
        EXPECT_EQ(got.times, c.expected.times) << c.what;
        EXPECT_EQ(got.direction, c.expected.direction) << c.what;
    }
}

TEST(ClickRule, NothingSlidesWhereNoBoardIsShownOrItHasNoHole)
{
    BoardOnScreen hidden = boardWithHoleAt(0);
    // The cells still hold a board on which this click would slide a piece, so the flag alone must
    // stop it.
    hidden.shown = false;
    EXPECT_EQ(slidesOf(hidden, middle(1), middle(0)).times, 0) << "the title and help show no board";
    BoardOnScreen full = boardWithHoleAt(-1);
    EXPECT_EQ(slidesOf(full, middle(1), middle(0)).times, 0) << "no hole to slide toward";
}

TEST(ClickRule, TheBoardIsWhereTheGameSaysItIs)
{
    // A place and pitch set by the test, so a rule that used fixed measures instead of the board's
    // own would fail.
    BoardOnScreen moved = boardWithHoleAt(0);
    moved.left = 100;
    moved.top = 20;
    moved.pitch = 10;
    // Columns start at x = 100, 110, 120 and 130, and y = 20 is the top row, where the hole is. So
    // 130 is in column 3 and gives three slides, 129 is in column 2 and gives two, and 140 is the
    // first pixel past the board.
    EXPECT_EQ(slidesOf(moved, 100 + 10 * 3, 20).times, 3);
    EXPECT_EQ(slidesOf(moved, 99 + 10 * 3, 20).times, 2);
    EXPECT_EQ(slidesOf(moved, 100 + 10 * 4, 20).times, 0) << "past a board of 40 pixels";
}
