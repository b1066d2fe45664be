// The puzzle's rules on plain values: no display, no device.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/module_game.h"
#include "support/puzzle_model.h"

namespace {

using puzzle::Board;
using puzzle::kSolved;

Board boardOf(const ModuleGame& game)
{
    Board b;
    std::copy(game.board, game.board + 16, b.begin());
    return b;
}

void setBoard(ModuleGame& game, const Board& b)
{
    std::copy(b.begin(), b.end(), game.board);
}

enum Move { Up, Down, Left, Right };

int apply(ModuleGame& game, Move m)
{
    switch (m) {
    case Up: return game.moveUp();
    case Down: return game.moveDown();
    case Left: return game.moveLeft();
    default: return game.moveRight();
    }
}

bool modelMove(Board& b, Move m)
{
    const int32_t direction[] = {handheld::UP, handheld::DOWN, handheld::LEFT, handheld::RIGHT};
    return puzzle::move(b, direction[m]);
}

}  // namespace

TEST(Board, ANewGameStartsSolvedWithTheHoleBottomRight)
{
    ModuleGame game;
    EXPECT_EQ(boardOf(game), kSolved);
    EXPECT_EQ(game.moves, 0);
    EXPECT_FALSE(game.shuffled);
    EXPECT_FALSE(game.flashing);
    int32_t column = -1, row = -1;
    game.findHole(column, row);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 3);
}

TEST(Board, MovesFromTheSolvedBoard)
{
    struct Case {
        Move move;
        int result;
        Board after;
    } cases[] = {
        {Up, 0, kSolved},
        {Left, 0, kSolved},
        {Down, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 13, 14, 15, 12}},
        {Right, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        ModuleGame game;
        EXPECT_EQ(apply(game, c.move), c.result);
        EXPECT_EQ(boardOf(game), c.after);
        EXPECT_EQ(game.moves, c.result) << "only a successful move counts";
    }
}

TEST(Board, InEachCornerExactlyTheTwoMovesAwayFromTheEdgesSucceed)
{
    struct Case {
        int hole;
        bool up, down, left, right;
    } cases[] = {
        {0, true, false, true, false},    // top left
        {3, true, false, false, true},    // top right
        {12, false, true, true, false},   // bottom left
        {5, true, true, true, true},      // inside
        {7, true, true, false, true},     // right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hole);
        Board start = kSolved;
        std::swap(start[15], start[c.hole]);
        const bool expected[] = {c.up, c.down, c.left, c.right};
        for (Move m : {Up, Down, Left, Right}) {
            ModuleGame game;
            setBoard(game, start);
            Board model = start;
            bool legal = modelMove(model, m);
            EXPECT_EQ(legal, expected[m]);
            EXPECT_EQ(apply(game, m), legal ? 1 : 0) << "move " << m;
            EXPECT_EQ(boardOf(game), model);
            EXPECT_EQ(game.moves, legal ? 1 : 0);
        }
    }
}

TEST(Board, AMoveAndItsOppositeSolveItAgainWithTwoMovesCounted)
{
    ModuleGame game;
    EXPECT_EQ(game.isSolved(), 1);
    game.moveDown();
    EXPECT_EQ(game.isSolved(), 0);
    game.moveUp();
    EXPECT_EQ(game.isSolved(), 1);
    EXPECT_EQ(game.moves, 2);
}

TEST(Board, OnlyTheFirstFifteenCellsDecideWhetherItIsSolved)
{
    ModuleGame game;
    for (int32_t last : {0, 7, 99, -1}) {
        game.board[15] = last;
        EXPECT_EQ(game.isSolved(), 1) << last;
    }
    game.board[15] = 0;
    std::swap(game.board[0], game.board[1]);
    EXPECT_EQ(game.isSolved(), 0);
    std::swap(game.board[0], game.board[1]);
    std::swap(game.board[14], game.board[15]);
    EXPECT_EQ(game.isSolved(), 0) << "piece 15 in the last cell, the hole before it";
}

TEST(Board, ShuffleMakesExactly250MovesAsTheDrawsSay)
{
    const unsigned seed = 20261215;
    ModuleGame game;
    game.moves = 41;
    srand(seed);
    game.shuffle();

    srand(seed);
    Board model = kSolved;
    int draws = 0;
    puzzle::shuffle(model, &draws);
    EXPECT_GT(draws, 250) << "a corner start makes some draws fail";
    EXPECT_EQ(boardOf(game), model);
    EXPECT_EQ(game.moves, 0);
    EXPECT_TRUE(game.shuffled);

    game.resetBoard();
    EXPECT_EQ(boardOf(game), kSolved);
    EXPECT_EQ(game.moves, 0);
    EXPECT_FALSE(game.shuffled);
}
