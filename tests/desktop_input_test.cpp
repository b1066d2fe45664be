// The desktop's input: an idle game sleeps until the next event, and only then.
#include <gtest/gtest.h>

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
