// The handheld's own platform: the game owns the machine, so an empty poll
// comes back at once and the loop spins on; there is no window to name, and
// the sound is SDL's to choose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/wrapped_sdl.h"
#include "toolkit/platform.h"

TEST(HandheldPlatform, AnEmptyPollSpinsOnWithoutWaitingOrSleeping)
{
    int waits = idleWaitsSoFar();
    size_t sleeps = waitsAskedFor().size();
    for (int turn = 0; turn < 3; ++turn)
        platformIdle();
    EXPECT_EQ(idleWaitsSoFar(), waits);
    EXPECT_EQ(waitsAskedFor().size(), sleeps);
}

TEST(HandheldPlatform, NamesNoWindowAndOpensTheSoundDriverTheEnvironmentNames)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    platformBeforeInit();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
    platformBeforeDisplay();
    char driver[32] = "";
    EXPECT_STREQ(SDL_AudioDriverName(driver, sizeof driver), "disk");
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    EXPECT_EQ(title, nullptr);
    SDL_Quit();
}
