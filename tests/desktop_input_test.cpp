// The desktop's input: an idle game sleeps until the next event, and only then;
// a left click on a piece stands for the stick's pushes; a quit request ends the game.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <vector>

#include "modules/module_about.h"
#include "support/board_geometry.h"
#include "support/handheld.h"
#include "support/wrapped_sdl.h"
#include "toolkit/toolkit.h"

// Only an empty poll sleeps, once, until something is queued; a poll that
// finds an event, even one it drops, takes it at once.
TEST(DesktopInput, OnlyAnEmptyPollWaitsForTheNextEvent)
{
    toolkit.flushEvents();
    ModuleEvent record = {};
    int before = idleWaitsSoFar();
    toolkit.pollEvent(&record);
    EXPECT_EQ(idleWaitsSoFar(), before + 1);
    SDL_Event release = keyboardEvent(SDL_KEYUP, SDLK_a);
    SDL_PushEvent(&release);
    SDL_Event press = keyboardEvent(SDL_KEYDOWN, SDLK_b);
    SDL_PushEvent(&press);
    toolkit.pollEvent(&record);
    EXPECT_EQ(record.type, EVENT_NONE);
    toolkit.pollEvent(&record);
    EXPECT_EQ(record.type, EVENT_BUTTON);
    EXPECT_EQ(record.button, handheld::B);
    EXPECT_EQ(idleWaitsSoFar(), before + 1);
}

namespace {

struct Polled {
    int32_t type, button, x, y;
    bool operator==(const Polled& other) const
    {
        return type == other.type && button == other.button && x == other.x && y == other.y;
    }
};

std::ostream& operator<<(std::ostream& out, const Polled& p)
{
    return out << "{" << p.type << ", " << p.button << ", " << p.x << ", " << p.y << "}";
}

// What the polls give after a press of a mouse button at a point of the picture, up to the first empty poll.
std::vector<Polled> afterClick(int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event press = mouseEvent(SDL_MOUSEBUTTONDOWN, button, x, y);
    SDL_PushEvent(&press);
    std::vector<Polled> polled;
    for (int poll = 0; poll < 16; ++poll) {
        ModuleEvent record = {EVENT_NONE, -1, -1, -1};
        toolkit.pollEvent(&record);
        if (record.type == EVENT_NONE)
            break;
        polled.push_back(Polled{record.type, record.button, record.x, record.y});
    }
    return polled;
}

std::vector<Polled> slides(int32_t direction, int times)
{
    return std::vector<Polled>(times, Polled{EVENT_BUTTON, direction, -1, -1});
}

std::vector<Polled> mousePress(int x, int y)
{
    return {Polled{EVENT_MOUSE_DOWN, -1, x, y}};
}

}  // namespace

// The desktop's mouse: a left click on a piece in line with the hole stands for
// the stick's pushes that slide it, one a poll; any other click stays the mouse
// press it is. Where a click lands on the board is the click rule's (click_rule_test).
TEST(DesktopInput, ALeftClickOnAPieceInLineWithTheHoleIsThatManyPushesOfTheStick)
{
    toolkit.flushEvents();
    const int32_t cells[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};  // the hole top left
    toolkit.showBoard(cells, kBoard.left, kBoard.top, kBoard.pitch);
    // Columns and rows of the board, by their cells' middles.
    const int first = kBoard.middle(0), second = kBoard.middle(1), third = kBoard.middle(2), fourth = kBoard.middle(3);
    EXPECT_EQ(afterClick(fourth, first), slides(handheld::LEFT, 3)) << "three away in its row";
    EXPECT_EQ(afterClick(first, second), slides(handheld::UP, 1)) << "beside the hole";
    EXPECT_EQ(afterClick(third, second), mousePress(third, second)) << "out of line";
    for (Uint8 button : {SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE})
        EXPECT_EQ(afterClick(second, first, button), mousePress(second, first)) << "button " << int(button);
    toolkit.showBoard(nullptr, 0, 0, 0);
    EXPECT_EQ(afterClick(second, first), mousePress(second, first)) << "the title and help show no board";
}

// The window's close button, SIGINT and SIGTERM each become SDL's quit request:
// it ends every screen, from help in a game through the game to the title.
// The request stays for good, so this
// test comes last; the course sends each signal to the real game.
TEST(DesktopInput, SigtermEndsEveryScreenFromHelpInAGame)
{
    ModuleTitle title;
    title.setup();
    // The desktop's keys: the classic SDL 1.2 gives no pad's presses.
    scriptEvent(keyboardEvent(SDL_KEYDOWN, SDLK_a));  // the game
    scriptEvent(keyboardEvent(SDL_KEYDOWN, SDLK_y));  // help
    int before = flipsSoFar();
    int shownBeforeTheSignal = 0;
    bool raised = false;
    int idleTurns = 0;
    setEventSource([&](SDL_Event& next) {
        if (!raised) {
            shownBeforeTheSignal = flipsSoFar() - before;
            raise(SIGTERM);
            raised = true;
        }
        // A game that dropped the request would run on: START ends it, and the checks below fail.
        if (++idleTurns < 50)
            return false;
        next = keyboardEvent(SDL_KEYDOWN, SDLK_ESCAPE);
        return true;
    });
    title.run();
    clearScript();
    EXPECT_TRUE(raised);
    EXPECT_EQ(shownBeforeTheSignal, 3) << "the title, the game and help were shown";
    ModuleEvent record = {};
    toolkit.pollEvent(&record);
    EXPECT_EQ(record.type, EVENT_QUIT) << "every later poll says so too";
    EXPECT_EQ(flipsSoFar() - before, 4) << "after help, only the game's repaint as it ends";
}
