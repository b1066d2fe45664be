// A flood of random input into a running game: the board stays a permutation
// of 0 to 15 and the counter always equals the moves the test's own model saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "game/module_game.h"
#include "support/capture.h"

namespace {

const int kFloodSize = 100000;
const std::vector<int32_t> kSolved = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

// Every button the game receives is checked against a model of the rules.
class CheckedGame : public ModuleGame {
public:
    void onButton(ModuleEvent event) override
    {
        std::vector<int32_t> before(board, board + 16);
        int32_t expectedMoves = moves;
        bool wasShuffled = shuffled;
        ModuleGame::onButton(event);
        ++buttons;
        int hole = static_cast<int>(std::find(before.begin(), before.end(), 0) - before.begin());
        int from = -1;
        switch (event.button) {
        case BUTTON_UP: from = hole < 12 ? hole + 4 : -1; break;
        case BUTTON_DOWN: from = hole >= 4 ? hole - 4 : -1; break;
        case BUTTON_LEFT: from = hole % 4 < 3 ? hole + 1 : -1; break;
        case BUTTON_RIGHT: from = hole % 4 > 0 ? hole - 1 : -1; break;
        case BUTTON_A: shuffles += 1; return;  // random: only the invariant is checked, below
        case BUTTON_B:
            before = kSolved;
            expectedMoves = 0;
            wasShuffled = false;
            break;
        default: break;
        }
        if (from >= 0) {
            std::swap(before[hole], before[from]);
            ++expectedMoves;
            ++successfulMoves;
        }
        bool won = wasShuffled && running && before == kSolved;
        if (won) {
            expectedMoves = 0;
            ++wins;
        }
        if (std::vector<int32_t>(board, board + 16) != before || moves != expectedMoves)
            ++mismatches;
    }
    int buttons = 0, successfulMoves = 0, shuffles = 0, wins = 0, mismatches = 0;
};

SDL_Event randomEvent(std::mt19937& random)
{
    SDL_Event e = {};
    switch (random() % 8) {
    case 0:
    case 1:
    case 2:
        e.type = random() % 2 ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = static_cast<SDLKey>(random() % SDLK_LAST);
        e.key.keysym.mod = static_cast<SDLMod>(random() & 0xFFFF);
        e.key.keysym.scancode = static_cast<Uint8>(random());
        break;
    case 3:
    case 4:
        e.type = random() % 2 ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.which = static_cast<Uint8>(random());
        e.jbutton.button = static_cast<Uint8>(random());
        break;
    case 5:
        e.type = random() % 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(random() % 8);
        e.button.x = random() % 2 ? 0 : 65535;
        e.button.y = random() % 2 ? 0 : 65535;
        break;
    case 6:
        e.type = SDL_QUIT;
        break;
    default: {
        const Uint8 windowEvents[] = {SDL_ACTIVEEVENT, SDL_VIDEORESIZE, SDL_VIDEOEXPOSE, SDL_JOYAXISMOTION,
                                      SDL_JOYHATMOTION, SDL_JOYBALLMOTION};
        e.type = windowEvents[random() % 6];
        e.active.gain = static_cast<Uint8>(random());
        e.resize.w = static_cast<int>(random() % 5000);
        e.resize.h = static_cast<int>(random() % 5000);
        break;
    }
    }
    return e;
}

}  // namespace

TEST(InputFlood, TheBoardAndTheCounterHoldThroughAHundredThousandRandomEvents)
{
    CheckedGame game;
    StdoutCapture quiet;
    game.setup();
    std::atomic<bool> done(false), stop(false);
    std::thread flood([&done, &stop] {
        std::mt19937 random(20261215);
        for (int sent = 0; sent < kFloodSize;) {
            SDL_Event e = randomEvent(random);
            if (SDL_PushEvent(&e) == 0)
                ++sent;
            else
                std::this_thread::yield();  // the queue is full: the game is busy
        }
        done = true;
        // Then START until the test is over: it closes a help screen left open, and the game.
        while (!stop) {
            SDL_Event start = {};
            start.type = SDL_JOYBUTTONDOWN;
            start.jbutton.button = BUTTON_START;
            SDL_PushEvent(&start);
            SDL_Delay(5);
        }
    });
    // START in the flood ends the game's loop; it is started again until the flood is spent.
    while (!done)
        game.run();
    stop = true;
    flood.join();
    toolkit.flushEvents();
    quiet.text();

    EXPECT_GT(game.buttons, 1000);
    EXPECT_GT(game.successfulMoves, 100);
    EXPECT_GT(game.shuffles, 10);
    EXPECT_EQ(game.mismatches, 0);
    std::vector<int32_t> cells(game.board, game.board + 16);
    std::sort(cells.begin(), cells.end());
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(cells[k], k);
}
