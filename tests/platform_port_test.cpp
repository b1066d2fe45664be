// Today's handhelds' own platform: at rest the port sleeps a fixed 10 ms between
// polls, so that it wakes at most a hundred times a second, and leaves the
// queue alone: SDL2's own wait would wake it every millisecond.
#include <gtest/gtest.h>

#include <vector>

#include "support/events.h"
#include "support/wrapped_sdl.h"
#include "toolkit/platform.h"

TEST(PortPlatform, AnEmptyPollRestsTenMillisecondsAndLeavesTheQueueAlone)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Event press = keyboardEvent(SDL_KEYDOWN, SDLK_a);
    SDL_PushEvent(&press);
    waitsAskedFor().clear();
    int waits = idleWaitsSoFar();
    platformIdle();
    platformIdle();
    EXPECT_EQ(waitsAskedFor(), (std::vector<Uint32>{10, 10}));
    EXPECT_EQ(idleWaitsSoFar(), waits);
    EXPECT_EQ(pendingEvents(), 1);
    SDL_Quit();
}
