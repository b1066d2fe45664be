// The desktop's, the handheld's and today's handhelds' own platform code, each
// file built as its build compiles it: what an empty poll does, and what happens
// before the display opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "toolkit/platform.h"

// Every call these files could make to wait or to take input, noted instead of made.
static std::string calls;
extern "C" int __wrap_SDL_WaitEvent(SDL_Event* event)
{
    calls += event ? "wait and take;" : "wait;";
    return 1;
}
extern "C" int __wrap_SDL_PollEvent(SDL_Event*)
{
    calls += "poll;";
    return 0;
}
extern "C" void __wrap_SDL_Delay(Uint32 ms)
{
    calls += "delay " + std::to_string(ms) + ";";
}

#ifdef TESSEL_TEST_HANDHELD

TEST(HandheldIdle, AnEmptyPollSpinsOnWithoutWaiting)
{
    calls.clear();
    for (int turn = 0; turn < 3; ++turn)
        platformIdle();
    EXPECT_EQ(calls, "");
}

TEST(HandheldStart, NamesNoWindowAndLeavesTheSoundAlone)
{
    unsetenv("SDL_AUDIODRIVER");
    platformBeforeInit();
    EXPECT_EQ(getenv("SDL_AUDIODRIVER"), nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    platformBeforeDisplay();
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    EXPECT_EQ(title, nullptr);
}

#elif defined(TESSEL_TEST_PORT)

// At rest the port sleeps between polls, a fixed rest of 10 ms, so that it wakes
// at most a hundred times a second and takes nothing from the queue: SDL2's own
// wait would wake every millisecond.
TEST(PortIdle, AnEmptyPollRestsTenMillisecondsAndLeavesTheQueueAlone)
{
    calls.clear();
    platformIdle();
    platformIdle();
    EXPECT_EQ(calls, "delay 10;delay 10;");
}

#else

TEST(DesktopIdle, AnEmptyPollSleepsUntilTheNextEventAndLeavesItQueued)
{
    calls.clear();
    platformIdle();
    EXPECT_EQ(calls, "wait;");
}

TEST(DesktopStart, NoSoundDriverIsOpenedWhateverTheEnvironmentNames)
{
    for (const char* named : {static_cast<const char*>(nullptr), "alsa"}) {
        if (named)
            setenv("SDL_AUDIODRIVER", named, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        platformBeforeInit();
        ASSERT_NE(getenv("SDL_AUDIODRIVER"), nullptr);
        EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "dummy");
    }
}

// sdl12-compat reads the variables as SDL starts: a pad by its layout, whatever
// the environment says, and sharp pixels unless the player chose otherwise.
TEST(DesktopStart, APadIsReadByItsLayoutAndPixelsStaySharp)
{
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 1);
    unsetenv("SDL12COMPAT_SCALE_METHOD");
    platformBeforeInit();
    EXPECT_STREQ(getenv("SDL12COMPAT_USE_GAME_CONTROLLERS"), "1");
    EXPECT_STREQ(getenv("SDL12COMPAT_SCALE_METHOD"), "nearest");
    setenv("SDL12COMPAT_SCALE_METHOD", "linear", 1);
    platformBeforeInit();
    EXPECT_STREQ(getenv("SDL12COMPAT_SCALE_METHOD"), "linear");
}

TEST(DesktopStart, TheWindowIsNamedTessel)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    platformBeforeDisplay();
    char* title = nullptr;
    char* iconTitle = nullptr;
    SDL_WM_GetCaption(&title, &iconTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "tessel");
    EXPECT_STREQ(iconTitle, "tessel");
}

#endif
