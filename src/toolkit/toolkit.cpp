// The toolkit's lifetime: opening the device at start-up and handing the
// handheld back to its menu program at the end.
#include "toolkit/toolkit.h"

#include <cstdio>
#include <unistd.h>

Toolkit toolkit;

Toolkit::Toolkit() : screen(NULL), joystick(NULL), font(NULL) {}

Toolkit::~Toolkit() {}

bool Toolkit::start()
{
    // No SDL_INIT_NOPARACHUTE: SDL's fatal-signal handler stays in place.
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    screen = SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen) {
        puts("tessel: Toolkit::start(): couldn't initialize screen.");
        return false;
    }
    SDL_ShowCursor(0);
    joystick = SDL_JoystickOpen(0);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    TTF_Init();
    setColor(0, 0, 0);
    puts("tessel: Toolkit::start()");
    return true;
}

void Toolkit::stop()
{
    SDL_JoystickClose(joystick);
    SDL_FreeSurface(screen);
    TTF_Quit();
    if (chdir("/usr/gp2x") != 0) {
        // the hand-over is tried all the same; a failed one shows below
    }
    // The menu program replaces this process: whatever is still buffered would be lost.
    fflush(stdout);
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(0));
}
