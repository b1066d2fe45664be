// The handheld and the desktop: SDL 1.2 on Linux, the handheld's controls as
// joystick 0. Where the two differ, platform_handheld.cpp and platform_desktop.cpp.
#include "toolkit/platform.h"

#include <cstdio>
#include <unistd.h>

void platformIgnoreMouseMotion()
{
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}

int32_t platformJoystickButton(Uint8 index)
{
    return index;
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
