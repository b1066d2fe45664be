// The handheld, the desktop and today's handhelds: SDL 1.2's interface on Linux.
// Where they differ, platform_handheld.cpp, platform_window.cpp (the desktop and
// today's handhelds) with platform_desktop.cpp and platform_port.cpp.
#include "toolkit/platform.h"

#include <cstdio>
#include <unistd.h>

void platformIgnoreMouseMotion()
{
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}

void platformBoard(const int32_t*, int, int, int)
{
    // No touch screen: a piece moves by the stick alone.
}

bool platformFontUsable(const char*)
{
    // SDL_ttf reads the file itself and says when it cannot.
    return true;
}

void platformHandOver()
{
    if (chdir("/usr/gp2x") != 0) {
        // the hand-over is tried all the same; a failed one shows below
    }
    // The menu program replaces this process: whatever is still buffered would be lost.
    fflush(stdout);
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(0));
}
