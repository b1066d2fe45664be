// The toolkit's lifetime: opening the device at start-up and handing the
// machine back at the end (on the handheld, to its menu program).
#include "toolkit/toolkit.h"

#include <cstdio>

#include "toolkit/display.h"
#include "toolkit/platform.h"
#include "toolkit/sdl_library.h"

Toolkit toolkit;

Toolkit::Toolkit() : screen(NULL), joystick(NULL), font(NULL) {}

Toolkit::~Toolkit() {}

bool Toolkit::start()
{
    platformBeforeInit();
    // No SDL_INIT_NOPARACHUTE: SDL's fatal-signal handler stays in place.
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | displayInitFlags());
    platformBeforeDisplay();
    screen = displayOpen();
    if (!screen) {
        puts("tessel: Toolkit::start(): couldn't initialize screen.");
        return false;
    }
    SDL_ShowCursor(0);
    joystick = padsOpen();
    libraryIgnoreMouseMotion();
    TTF_Init();
    setColor(0, 0, 0);
    puts("tessel: Toolkit::start()");
    return true;
}

void Toolkit::stop()
{
    SDL_JoystickClose(joystick);
    SDL_FreeSurface(screen);
    libraryFontEngineQuit();
    platformHandOver();
}
