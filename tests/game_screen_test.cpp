// The game screen: its frames, its buttons, the win flash and its assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "game/module_game.h"
#include "support/capture.h"
#include "support/pixels.h"
#include "support/press_later.h"

namespace fs = std::filesystem;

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

struct Frame {
    bool flashing;
    int32_t moves;
};

// A game screen that remembers what each repaint showed.
class WatchedGame : public ModuleGame {
public:
    void draw() override
    {
        frames.push_back({flashing, moves});
        ModuleGame::draw();
    }
    std::vector<Frame> frames;
};

std::vector<int32_t> boardOf(const ModuleGame& game)
{
    return std::vector<int32_t>(game.board, game.board + 16);
}

Rect cellOf(int index)
{
    return Rect{6 + 58 * (index % 4), 6 + 58 * (index / 4), 56, 56};
}

// The first frame as the assets say it must look, composed straight with SDL.
SDL_Surface* expectedFrame(const int32_t* board, const char* counter, SDL_Color colour)
{
    SDL_Surface* frame = loadDisplayCopy("res/back.bmp");
    for (int k = 0; k < 16; ++k) {
        if (board[k] == 0)
            continue;
        char path[16];
        snprintf(path, sizeof path, "res/%02d.bmp", board[k]);
        SDL_Surface* piece = SDL_LoadBMP(path);
        Rect c = cellOf(k);
        SDL_Rect to = {static_cast<Sint16>(c.x), static_cast<Sint16>(c.y), 0, 0};
        SDL_BlitSurface(piece, nullptr, frame, &to);
        SDL_FreeSurface(piece);
    }
    TTF_Font* font = TTF_OpenFont("res/crystal.ttf", 22);
    SDL_Surface* text = TTF_RenderText_Blended(font, counter, colour);
    SDL_Rect at = {249, 8, 0, 0};
    SDL_BlitSurface(text, nullptr, frame, &at);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    return frame;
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
    void TearDown() override { toolkit.flushEvents(); }
};

// A copy of the assets in a folder of its own, made the working directory.
class DamagedAssets : public GameScreen {
protected:
    void SetUp() override
    {
        GameScreen::SetUp();
        home = fs::current_path();
        folder = fs::temp_directory_path() / ("tessel-assets-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(home / "res", folder / "res", fs::copy_options::recursive);
        fs::current_path(folder);
    }
    void TearDown() override
    {
        fs::current_path(home);
        fs::remove_all(folder);
        GameScreen::TearDown();
    }
    fs::path home, folder;
};

}  // namespace

TEST_F(GameScreen, TheFirstFrameShowsTheSolvedBoardAndAGreenZeroCounter)
{
    WatchedGame game;
    StdoutCapture out;
    EXPECT_EQ(game.setup(), 1);
    game.draw();
    EXPECT_EQ(out.text(), "");
    SDL_Surface* expected = expectedFrame(kSolved, "000000", SDL_Color{0, 255, 0, 0});
    EXPECT_TRUE(screenShows(expected));
    EXPECT_TRUE(sameArea(toolkit.screen, cellOf(15), expected, cellOf(15).x, cellOf(15).y));
    EXPECT_GT(countPixels(toolkit.screen, 0x00FF00, counterArea()), 50) << "the counter is there, in green";
    SDL_FreeSurface(expected);
}

TEST_F(GameScreen, AMovedBoardShowsEachPieceInItsCellAndTheCount)
{
    WatchedGame game;
    game.setup();
    const int32_t board[16] = {5, 1, 2, 3, 9, 6, 7, 4, 0, 10, 11, 8, 13, 14, 15, 12};
    std::copy(board, board + 16, game.board);
    game.moves = 42;
    game.draw();
    SDL_Surface* expected = expectedFrame(board, "000042", SDL_Color{0, 255, 0, 0});
    EXPECT_TRUE(screenShows(expected));
    SDL_FreeSurface(expected);
}

TEST_F(GameScreen, EveryButtonRepaintsAndOnlyTheNamedOnesAct)
{
    // From a board whose hole is inside, so that every move can be made.
    const int32_t start[16] = {1, 2, 3, 4, 5, 0, 7, 8, 9, 6, 11, 12, 13, 10, 14, 15};
    for (int code = 0; code <= 20; ++code) {
        SCOPED_TRACE(code);
        WatchedGame game;
        game.setup();
        std::copy(start, start + 16, game.board);
        game.moves = 7;
        game.running = true;
        ModuleGame expected;
        std::copy(start, start + 16, expected.board);
        expected.moves = 7;
        bool quits = false;
        switch (code) {
        case BUTTON_UP: expected.moveUp(); break;
        case BUTTON_LEFT: expected.moveLeft(); break;
        case BUTTON_DOWN: expected.moveDown(); break;
        case BUTTON_RIGHT: expected.moveRight(); break;
        case BUTTON_START: quits = true; break;
        case BUTTON_B: expected.resetBoard(); break;
        default: break;
        }
        {
            PressLater dismiss(BUTTON_START);  // closes the help screen that Y opens
            game.onButton(ModuleEvent{EVENT_BUTTON, code, 0, 0});
        }
        EXPECT_EQ(game.frames.size(), 1u) << "one repaint for every button";
        EXPECT_EQ(game.running, !quits);
        if (code == BUTTON_A) {
            EXPECT_TRUE(game.shuffled);
            EXPECT_EQ(game.moves, 0);
            EXPECT_NE(boardOf(game), std::vector<int32_t>(start, start + 16));
        } else {
            EXPECT_FALSE(game.shuffled);
            EXPECT_EQ(boardOf(game), boardOf(expected));
            EXPECT_EQ(game.moves, expected.moves);
        }
    }
}

TEST_F(GameScreen, AMoveAgainstTheEdgeCountsNothingButStillRepaints)
{
    WatchedGame game;
    game.setup();
    for (int32_t code : {BUTTON_DOWN, BUTTON_RIGHT, BUTTON_UP, BUTTON_UP})
        game.onButton(ModuleEvent{EVENT_BUTTON, code, 0, 0});
    EXPECT_EQ(game.moves, 3);
    EXPECT_EQ(game.frames.size(), 4u);
}

TEST_F(GameScreen, MiceAndIdlePollsChangeAndRepaintNothing)
{
    WatchedGame game;
    game.setup();
    game.onIdle();
    game.onMouseDown(ModuleEvent{EVENT_MOUSE_DOWN, 0, 100, 100});
    game.onMouseUp(ModuleEvent{EVENT_MOUSE_UP, 0, 100, 100});
    EXPECT_TRUE(game.frames.empty());
    EXPECT_EQ(boardOf(game), std::vector<int32_t>(kSolved, kSolved + 16));
    EXPECT_EQ(game.moves, 0);
}

TEST_F(GameScreen, StartEndsTheLoopAfterOneMoreRepaint)
{
    WatchedGame game;
    game.setup();
    {
        PressLater start(BUTTON_START);
        game.run();
    }
    EXPECT_FALSE(game.running);
    EXPECT_EQ(game.frames.size(), 2u);
}

TEST_F(GameScreen, ASolvedBoardWithoutAShuffleDoesNotFlash)
{
    WatchedGame game;
    game.setup();
    game.running = true;
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_DOWN, 0, 0});
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_UP, 0, 0});
    ASSERT_EQ(game.frames.size(), 2u);
    EXPECT_FALSE(game.frames[1].flashing);
    EXPECT_EQ(game.moves, 2);
}

TEST_F(GameScreen, SolvingAShuffledBoardFlashesFourTimesOnceAndZeroesTheCounter)
{
    WatchedGame game;
    game.setup();
    game.running = true;
    game.moveDown();
    game.moves = 17;
    game.shuffled = true;
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_UP, 0, 0});

    std::vector<std::pair<bool, int32_t>> seen;
    for (const Frame& f : game.frames)
        seen.push_back({f.flashing, f.moves});
    const std::vector<std::pair<bool, int32_t>> expected = {
        {false, 18},                                                            // the move itself
        {true, 18}, {false, 18}, {true, 18}, {false, 18},                       // white, green ...
        {true, 18}, {false, 18}, {true, 18}, {false, 18}, {false, 0}};          // ... and zero in green
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(game.shuffled);
    EXPECT_EQ(game.moves, 0);
    EXPECT_GT(countPixels(toolkit.screen, 0x00FF00, counterArea()), 50);

    game.frames.clear();
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_DOWN, 0, 0});
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_UP, 0, 0});
    EXPECT_EQ(game.frames.size(), 2u) << "solving again without a shuffle does not flash";
}

TEST_F(GameScreen, TheFlashIsWhiteOnScreen)
{
    class FirstFlash : public ModuleGame {
    public:
        void draw() override
        {
            ModuleGame::draw();
            if (flashing && whitePixels < 0)
                whitePixels = countPixels(toolkit.screen, 0xFFFFFF, counterArea());
        }
        int whitePixels = -1;
    } game;
    game.setup();
    game.running = true;
    game.moveDown();
    game.shuffled = true;
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_UP, 0, 0});
    EXPECT_GT(game.whitePixels, 50);
}

TEST_F(GameScreen, ResetOnAShuffledBoardRestoresOrderWithoutAFlash)
{
    WatchedGame game;
    game.setup();
    game.running = true;
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_A, 0, 0});
    ASSERT_TRUE(game.shuffled);
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_B, 0, 0});
    EXPECT_EQ(game.frames.size(), 2u);
    EXPECT_FALSE(game.shuffled);
    EXPECT_EQ(boardOf(game), std::vector<int32_t>(kSolved, kSolved + 16));
}

TEST_F(GameScreen, AShuffleThatLeavesTheBoardSolvedFlashesAtOnce)
{
    WatchedGame game;
    game.setup();
    game.running = true;
    randScript = {0, 1};  // down, up, down, up ...: 250 moves end where they began
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_A, 0, 0});
    EXPECT_EQ(game.frames.size(), 10u);
    EXPECT_TRUE(game.frames[1].flashing);
    EXPECT_FALSE(game.shuffled);
}

TEST_F(GameScreen, TheCounterStaysAtSixNinesFromAMillionMovesOn)
{
    WatchedGame game;
    game.setup();
    game.moves = 999999;
    game.draw();
    SDL_Surface* nines = SDL_ConvertSurface(toolkit.screen, toolkit.screen->format, SDL_SWSURFACE);
    game.moves = 1234567;
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_DOWN, 0, 0});
    EXPECT_EQ(game.moves, 1234568) << "the count goes on behind the display";
    EXPECT_TRUE(sameArea(toolkit.screen, counterArea(), nines, counterArea().x, counterArea().y));
    SDL_FreeSurface(nines);
}

TEST_F(GameScreen, ASecondSetupLoadsNothing)
{
    ModuleGame game;
    game.setup();
    SDL_Surface* background = game.background;
    SDL_Surface* firstPiece = game.pieces[0];
    TTF_Font* font = game.font;
    StdoutCapture out;
    EXPECT_EQ(game.setup(), 1);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(game.background, background);
    EXPECT_EQ(game.pieces[0], firstPiece);
    EXPECT_EQ(game.font, font);
}

TEST_F(GameScreen, TheGameInstallsItsFontAndTakesItAlongWhenDestroyed)
{
    {
        ModuleGame game;
        game.setup();
        ASSERT_NE(game.font, nullptr);
        EXPECT_EQ(toolkit.font, game.font);
    }
    EXPECT_EQ(toolkit.font, nullptr);
}

TEST_F(DamagedAssets, AMissingPieceIsNamedAndItsCellShowsTheBackground)
{
    fs::remove("res/07.bmp");
    WatchedGame game;
    StdoutCapture out;
    EXPECT_EQ(game.setup(), 1);
    game.draw();
    EXPECT_EQ(out.text(), "tessel: ModuleGame::loadPiece(): No piece file (res/07.bmp).\n");
    EXPECT_EQ(game.pieces[6], nullptr);
    SDL_Surface* background = loadDisplayCopy("res/back.bmp");
    EXPECT_TRUE(sameArea(toolkit.screen, cellOf(6), background, cellOf(6).x, cellOf(6).y));
    SDL_Surface* piece8 = loadDisplayCopy("res/08.bmp");
    EXPECT_TRUE(sameArea(toolkit.screen, cellOf(7), piece8, 0, 0));
    SDL_FreeSurface(piece8);
    SDL_FreeSurface(background);
}

TEST_F(DamagedAssets, WithoutPieceOneEveryOtherPieceIsDrawnAtItsOwnSize)
{
    fs::remove("res/01.bmp");
    WatchedGame game;
    StdoutCapture out;
    game.setup();
    game.draw();
    EXPECT_EQ(out.text(), "tessel: ModuleGame::loadPiece(): No piece file (res/01.bmp).\n");
    SDL_Surface* piece2 = loadDisplayCopy("res/02.bmp");
    EXPECT_TRUE(sameArea(toolkit.screen, cellOf(1), piece2, 0, 0));
    SDL_FreeSurface(piece2);
}

TEST_F(DamagedAssets, WithoutABackgroundTheScreenIsBlackAndStillRuns)
{
    fs::remove("res/back.bmp");
    WatchedGame game;
    StdoutCapture out;
    EXPECT_EQ(game.setup(), 0);
    SDL_FillRect(toolkit.screen, nullptr, SDL_MapRGB(toolkit.screen->format, 255, 255, 255));
    game.draw();
    EXPECT_EQ(out.text(),
              "tessel: ModuleGame::setup(): No background file.\n"
              "tessel: Toolkit::drawString(): no font.\n");
    EXPECT_EQ(game.pieces[0], nullptr) << "no pieces without a background";
    EXPECT_EQ(toolkit.font, nullptr);
    EXPECT_EQ(countPixels(toolkit.screen, 0x000000), 320 * 240);
    {
        PressLater start(BUTTON_START);
        game.run();
    }
    EXPECT_EQ(game.frames.size(), 3u);
}

TEST_F(DamagedAssets, ABackgroundThatCannotBeConvertedIsReported)
{
    SDL_Surface* display = toolkit.screen;
    toolkit.screen = nullptr;  // nothing to convert to
    ModuleGame game;
    StdoutCapture out;
    int result = game.setup();
    toolkit.screen = display;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out.text(), "tessel: ModuleGame::setup(): couldn't create background.\n");
    EXPECT_EQ(game.background, nullptr);
}

TEST_F(DamagedAssets, WithoutTheFontThePuzzlePlaysWithoutACounter)
{
    fs::remove("res/crystal.ttf");
    WatchedGame game;
    StdoutCapture out;
    game.setup();
    game.onButton(ModuleEvent{EVENT_BUTTON, BUTTON_DOWN, 0, 0});
    EXPECT_EQ(out.text(),
              "tessel: Toolkit::loadFont(): couldn't load font.\n"
              "tessel: Toolkit::drawString(): no font.\n");
    EXPECT_EQ(game.moves, 1);
    SDL_Surface* background = loadDisplayCopy("res/back.bmp");
    EXPECT_TRUE(sameArea(toolkit.screen, counterArea(), background, counterArea().x, counterArea().y));
    SDL_FreeSurface(background);
}
