// The game screen: its frames, its buttons, the win flash and its assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "game/module_game.h"
#include "support/capture.h"
#include "support/compose.h"
#include "support/handheld.h"
#include "support/pixels.h"
#include "support/puzzle_model.h"
#include "support/wrapped_sdl.h"

// The clock and the seed as the game screen sees them.
extern "C" time_t __real_time(time_t* now);
extern "C" void __real_srand(unsigned seed);
static bool clockFixed = false;
static time_t fixedNow = 0;
static std::vector<unsigned> seedsGiven;
extern "C" time_t __wrap_time(time_t* now)
{
    if (!clockFixed)
        return __real_time(now);
    if (now)
        *now = fixedNow;
    return fixedNow;
}
extern "C" void __wrap_srand(unsigned seed)
{
    seedsGiven.push_back(seed);
    __real_srand(seed);
}

// While a script is set, rand() plays it back; otherwise it is a plain generator.
static std::deque<int> randScript;
static unsigned randState = 1;
extern "C" int rand()
{
    if (!randScript.empty()) {
        int next = randScript.front();
        randScript.pop_front();
        randScript.push_back(next);
        return next;
    }
    randState = randState * 1103515245u + 12345u;
    return static_cast<int>((randState >> 16) & 0x7FFF);
}

namespace {

const int32_t kSolved[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

// A game screen that remembers what each repaint showed: "green 12" is the
// counter at 12 in green.
class WatchedGame : public ModuleGame {
public:
    void draw() override
    {
        shown.push_back((flashing ? "white " : "green ") + std::to_string(moves));
        ModuleGame::draw();
    }
    std::vector<std::string> shown;
};

std::vector<int32_t> boardOf(const ModuleGame& game)
{
    return std::vector<int32_t>(game.board, game.board + 16);
}

bool screenShows(SDL_Surface* expected)
{
    return sameArea(toolkit.screen, Rect{0, 0, 320, 240}, expected, 0, 0);
}

Rect counterArea()
{
    return Rect{249, 8, 71, 26};
}

class GameScreen : public testing::Test {
protected:
    void SetUp() override
    {
        randScript.clear();
        SDL_FillRect(toolkit.screen, nullptr, 0);
        toolkit.flushEvents();
    }
    void TearDown() override
    {
        clearScript();
        setWaitHook(nullptr);
        waitsAskedFor().clear();
        toolkit.flushEvents();
    }
};

}  // namespace

TEST_F(GameScreen, EachFrameShowsEveryPieceInItsCellAndTheCountInGreen)
{
    struct Case {
        const char* what;
        int32_t board[16];
        int32_t moves;
    } cases[] = {
        {"the first frame", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}, 0},
        {"a moved board", {5, 1, 2, 3, 9, 6, 7, 4, 0, 10, 11, 8, 13, 14, 15, 12}, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleGame game;
        StdoutCapture out;
        EXPECT_EQ(game.setup(), 1);
        std::copy(c.board, c.board + 16, game.board);
        game.moves = c.moves;
        game.draw();
        EXPECT_EQ(out.text(), "");
        SDL_Surface* expected = composeGame(c.board, c.moves);
        EXPECT_TRUE(screenShows(expected));
        SDL_FreeSurface(expected);
        EXPECT_GT(countPixels(toolkit.screen, 0x00FF00, counterArea()), 50) << "the counter is there, in green";
    }
}

TEST_F(GameScreen, EveryButtonRepaintsAndOnlyTheNamedOnesAct)
{
    // From a board whose hole is inside, so that every move can be made.
    const puzzle::Board start = {1, 2, 3, 4, 5, 0, 7, 8, 9, 6, 11, 12, 13, 10, 14, 15};
    for (int code = 0; code <= 20; ++code) {
        SCOPED_TRACE(code);
        WatchedGame game;
        game.setup();
        std::copy(start.begin(), start.end(), game.board);
        game.moves = 7;
        game.running = true;
        // What the button must do, by the tests' own model of the rules.
        puzzle::Board expected = start;
        int32_t expectedMoves = 7;
        unsigned drawsFrom = randState;
        switch (code) {
        case handheld::UP:
        case handheld::LEFT:
        case handheld::DOWN:
        case handheld::RIGHT: expectedMoves += puzzle::move(expected, code) ? 1 : 0; break;
        case handheld::A:
            puzzle::shuffle(expected);
            expectedMoves = 0;
            break;
        case handheld::B:
            expected = puzzle::kSolved;
            expectedMoves = 0;
            break;
        default: break;
        }
        randState = drawsFrom;  // the game draws the same numbers the model did
        scriptPress(handheld::START);  // closes the help screen that Y opens
        game.onButton(ModuleEvent{EVENT_BUTTON, code, 0, 0});
        EXPECT_EQ(clearScript(), code == handheld::Y ? 0 : 1) << "only help waits for a press";
        EXPECT_EQ(game.shown.size(), 1u) << "one repaint for every button";
        EXPECT_EQ(game.running, code != handheld::START) << "START ends the game's loop";
        EXPECT_EQ(game.shuffled, code == handheld::A);
        EXPECT_EQ(boardOf(game), std::vector<int32_t>(expected.begin(), expected.end()));
        EXPECT_EQ(game.moves, expectedMoves);
    }
}

TEST_F(GameScreen, AMoveAgainstTheEdgeCountsNothingButStillRepaints)
{
    WatchedGame game;
    game.setup();
    for (int32_t code : {handheld::DOWN, handheld::RIGHT, handheld::UP, handheld::UP})
        game.onButton(ModuleEvent{EVENT_BUTTON, code, 0, 0});
    EXPECT_EQ(game.moves, 3);
    EXPECT_EQ(game.shown.size(), 4u);
}

TEST_F(GameScreen, MiceAndIdlePollsChangeAndRepaintNothing)
{
    WatchedGame game;
    game.setup();
    game.onIdle();
    game.onMouseDown(ModuleEvent{EVENT_MOUSE_DOWN, 0, 100, 100});
    game.onMouseUp(ModuleEvent{EVENT_MOUSE_UP, 0, 100, 100});
    EXPECT_TRUE(game.shown.empty());
    EXPECT_EQ(boardOf(game), std::vector<int32_t>(kSolved, kSolved + 16));
    EXPECT_EQ(game.moves, 0);
}

TEST_F(GameScreen, ASolvedBoardWithoutAShuffleDoesNotFlash)
{
    WatchedGame game;
    game.setup();
    game.running = true;
    game.onButton(ModuleEvent{EVENT_BUTTON, handheld::DOWN, 0, 0});
    game.onButton(ModuleEvent{EVENT_BUTTON, handheld::UP, 0, 0});
    EXPECT_EQ(game.shown, (std::vector<std::string>{"green 1", "green 2"}));
    EXPECT_TRUE(waitsAskedFor().empty());
}

TEST_F(GameScreen, SolvingAShuffledBoardFlashesFourTimesOnceAndZeroesTheCounter)
{
    WatchedGame game;
    game.setup();
    game.running = true;
    game.moveDown();
    game.moves = 17;
    game.shuffled = true;
    // What the display shows while each wait lasts.
    std::vector<std::string> counterDuringWaits;
    setWaitHook([&](Uint32 ms) {
        game.shown.push_back("wait " + std::to_string(ms));
        counterDuringWaits.push_back(countPixels(toolkit.screen, 0xFFFFFF, counterArea()) > 50   ? "white"
                                     : countPixels(toolkit.screen, 0x00FF00, counterArea()) > 50 ? "green"
                                                                                                 : "none");
    });
    game.onButton(ModuleEvent{EVENT_BUTTON, handheld::UP, 0, 0});

    const std::vector<std::string> expected = {
        "green 18",                                                          // the move itself
        "white 18", "wait 100", "green 18", "wait 100", "white 18", "wait 100", "green 18", "wait 100",
        "white 18", "wait 100", "green 18", "wait 100", "white 18", "wait 100", "green 18", "wait 100",
        "green 0"};                                                          // zero, in green
    EXPECT_EQ(game.shown, expected);
    EXPECT_EQ(counterDuringWaits, (std::vector<std::string>{"white", "green", "white", "green", "white", "green",
                                                            "white", "green"}));
    EXPECT_FALSE(game.shuffled);
    EXPECT_EQ(game.moves, 0);
    EXPECT_GT(countPixels(toolkit.screen, 0x00FF00, counterArea()), 50);

    game.shown.clear();
    game.onButton(ModuleEvent{EVENT_BUTTON, handheld::DOWN, 0, 0});
    game.onButton(ModuleEvent{EVENT_BUTTON, handheld::UP, 0, 0});
    EXPECT_EQ(game.shown, (std::vector<std::string>{"green 1", "green 2"}))
        << "solving again without a shuffle does not flash";
}

TEST_F(GameScreen, APressDuringTheFlashReachesTheGameAfterIt)
{
    WatchedGame game;
    game.setup();
    randScript = {0, 1};  // down, up, down, up ...: the shuffle ends solved and the flash follows at once
    setWaitHook([](Uint32) {
        if (waitsAskedFor().size() == 1) {
            SDL_Event down = joystickPress(handheld::DOWN);
            SDL_PushEvent(&down);
        }
    });
    scriptPress(handheld::A);
    scriptPress(handheld::START);
    game.run();
    EXPECT_EQ(waitsAskedFor().size(), 8u);
    EXPECT_EQ(game.moves, 1) << "the press made during the flash moved a piece after it";
    EXPECT_EQ(boardOf(game), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 13, 14, 15, 12}));
}

TEST_F(GameScreen, ResetOnAShuffledBoardRestoresOrderWithoutAFlash)
{
    WatchedGame game;
    game.setup();
    game.running = true;
    game.onButton(ModuleEvent{EVENT_BUTTON, handheld::A, 0, 0});
    ASSERT_TRUE(game.shuffled);
    game.onButton(ModuleEvent{EVENT_BUTTON, handheld::B, 0, 0});
    EXPECT_EQ(game.shown.size(), 2u);
    EXPECT_FALSE(game.shuffled);
    EXPECT_EQ(boardOf(game), std::vector<int32_t>(kSolved, kSolved + 16));
}

TEST_F(GameScreen, AShuffleThatLeavesTheBoardSolvedFlashesAtOnce)
{
    WatchedGame game;
    game.setup();
    game.running = true;
    randScript = {0, 1};  // down, up, down, up ...: 250 moves end where they began
    game.onButton(ModuleEvent{EVENT_BUTTON, handheld::A, 0, 0});
    EXPECT_EQ(game.shown.size(), 10u);
    EXPECT_EQ(game.shown[1], "white 0");
    EXPECT_FALSE(game.shuffled);
}

TEST_F(GameScreen, EachGameScreenSeedsTheShuffleWithTheTimeItIsMadeAt)
{
    clockFixed = true;
    for (time_t now : {time_t(1765800000), time_t(1765800001)}) {
        fixedNow = now;
        seedsGiven.clear();
        ModuleGame game;
        EXPECT_EQ(seedsGiven, std::vector<unsigned>{static_cast<unsigned>(now)});
    }
    clockFixed = false;
}

TEST_F(GameScreen, TheCounterStaysAtSixNinesFromAMillionMovesOn)
{
    WatchedGame game;
    game.setup();
    game.moves = 1234567;
    game.onButton(ModuleEvent{EVENT_BUTTON, handheld::DOWN, 0, 0});
    EXPECT_EQ(game.moves, 1234568) << "the count goes on behind the display";
    int32_t board[16];
    std::copy(game.board, game.board + 16, board);
    SDL_Surface* nines = composeGame(board, 999999);
    EXPECT_TRUE(screenShows(nines));
    SDL_FreeSurface(nines);
}
