// Today's handhelds' game opens SDL2 without sound and closes it whole at the
// end, so that the console has its screen back; each case in a child.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/capture.h"
#include "toolkit/toolkit.h"

extern "C" void __real_SDL_Quit();
static int quits = 0;
extern "C" void __wrap_SDL_Quit()
{
    ++quits;
    __real_SDL_Quit();
}

TEST(PortStart, SdlStartsWithoutSoundAndWithoutSdl12CompatsSettings)
{
    ChildRun run = runInChild([] {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
        unsetenv("SDL12COMPAT_SCALE_METHOD");
        if (!toolkit.start())
            return 1;
        printf("pads=%s\n", SDL_WasInit(SDL_INIT_GAMECONTROLLER) ? "by their layout" : "none");
        printf("audio=%s\n", SDL_WasInit(SDL_INIT_AUDIO) ? "started" : "none");
        printf("set=%d%d%d\n", getenv("SDL_AUDIODRIVER") != nullptr, getenv("SDL12COMPAT_USE_GAME_CONTROLLERS") != nullptr,
               getenv("SDL12COMPAT_SCALE_METHOD") != nullptr);
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("pads=by their layout\naudio=none\nset=000\n"), std::string::npos)
        << run.out;
}

TEST(PortStart, TheGameEndsWithSdlQuitAndNothingOfSdlLeftOpen)
{
    ChildRun run = runInChild([] {
        if (!toolkit.start())
            return 1;
        printf("before=%d\n", quits);
        toolkit.stop();
        printf("after=%d open=%u\n", quits, SDL_WasInit(SDL_INIT_EVERYTHING));
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("before=0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("after=1 open=0"), std::string::npos) << run.out;
}
