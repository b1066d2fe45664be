// The handheld, the desktop and today's handhelds: SDL on Linux. Where they
// differ, platform_handheld.cpp, platform_window.cpp (the desktop and today's
// handhelds) with platform_desktop.cpp and platform_port.cpp, and
// platform_menu.cpp (the handheld and the desktop).
#include "toolkit/platform.h"

#include <SDL_ttf.h>

void platformBeforePicture()
{
    // The game owns its thread: nothing else waits for a turn.
}

void platformIgnoreMouseMotion()
{
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}

bool platformFontUsable(const char*)
{
    // SDL_ttf reads the file itself and says when it cannot.
    return true;
}

void platformFontEngineQuit()
{
    TTF_Quit();
}
