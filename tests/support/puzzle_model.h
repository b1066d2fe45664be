// The tests' own model of the puzzle on plain values, the C++ suites' one: a
// move named by the handheld's direction, and the shuffle as its draws say.
// Facts of the rules, written here once (tests/support/puzzle.py is the Python
// harness's), so that a rule broken in the game fails the tests.
#ifndef TESSEL_TEST_PUZZLE_MODEL_H
#define TESSEL_TEST_PUZZLE_MODEL_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "support/handheld.h"

namespace puzzle {

using Board = std::array<int32_t, 16>;

constexpr Board kSolved = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

// The piece beside the hole, on the side opposite the direction, slides into
// it (up: the piece below the hole goes up); false at the edge, where nothing moves.
inline bool move(Board& board, int32_t direction)
{
    int hole = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
    int row = hole / 4, column = hole % 4;
    int fromRow = row + (direction == handheld::UP ? 1 : direction == handheld::DOWN ? -1 : 0);
    int fromColumn = column + (direction == handheld::LEFT ? 1 : direction == handheld::RIGHT ? -1 : 0);
    if (fromRow < 0 || fromRow > 3 || fromColumn < 0 || fromColumn > 3)
        return false;
    std::swap(board[hole], board[4 * fromRow + fromColumn]);
    return true;
}

// What rand() % 4 draws for the shuffle: down, up, left, right.
constexpr int32_t kShuffleDraws[4] = {handheld::DOWN, handheld::UP, handheld::LEFT, handheld::RIGHT};

// The shuffle: 250 moves that succeed, each drawn with rand(); the directions
// of those moves, in order, and in *draws how many draws it took.
inline std::vector<int32_t> shuffle(Board& board, int* draws = nullptr)
{
    std::vector<int32_t> made;
    int drawn = 0;
    while (made.size() < 250) {
        ++drawn;
        int32_t direction = kShuffleDraws[rand() % 4];
        if (move(board, direction))
            made.push_back(direction);
    }
    if (draws)
        *draws = drawn;
    return made;
}

}  // namespace puzzle

#endif
