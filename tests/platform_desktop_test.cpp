// The desktop's own platform: a window named "tessel", and no sound driver
// opened, whatever the environment names: the game makes no sound, and a
// desktop without a sound device would fill the console with ALSA's errors.
// Its idle wait is held with its input (desktop_input_test).
#include <gtest/gtest.h>

#include <cstdlib>

#include "toolkit/platform.h"

TEST(DesktopPlatform, NoSoundDriverIsOpenedWhateverTheEnvironmentNames)
{
    for (const char* named : {static_cast<const char*>(nullptr), "alsa", "disk"}) {
        if (named)
            setenv("SDL_AUDIODRIVER", named, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        platformBeforeInit();
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        char driver[32] = "";
        EXPECT_STREQ(SDL_AudioDriverName(driver, sizeof driver), "dummy") << (named ? named : "none named");
        SDL_Quit();
    }
}

TEST(DesktopPlatform, TheWindowIsNamedTessel)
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
    SDL_Quit();
}
