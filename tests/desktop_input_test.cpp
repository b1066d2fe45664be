// The desktop's input: an idle game sleeps until the next event, and only then;
// a quit request ends the game.
#include <gtest/gtest.h>

#include <csignal>

#include "modules/module_about.h"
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

// The window's close button, SIGINT and SIGTERM each become SDL's quit request:
// it ends every screen, from help in a game through the game to the title,
// and nothing queued after it is taken. The request stays for good, so this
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
            SDL_Event press = keyboardEvent(SDL_KEYDOWN, SDLK_DOWN);  // queued after the request: never taken
            SDL_PushEvent(&press);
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
    SDL_Event waiting[4];
    ASSERT_EQ(SDL_PeepEvents(waiting, 4, SDL_PEEKEVENT, SDL_ALLEVENTS), 1) << "only the press after it is left";
    EXPECT_EQ(waiting[0].type, SDL_KEYDOWN);
}
