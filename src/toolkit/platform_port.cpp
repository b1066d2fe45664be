// Today's Linux handhelds, through PortMaster: SDL2 itself, the whole screen,
// pads read by the buttons the device has printed on them, a touch screen or
// mouse that moves the piece it touches, and the firmware's hotkey exit obeyed at once.
#include "toolkit/platform.h"

#include <cstdio>

#include "toolkit/controller_layout.h"
#include "toolkit/display.h"
#include "toolkit/stick.h"

void platformBeforeInit()
{
    // SDL2 itself, and no sound subsystem to quieten: the game starts none here.
}

void platformBeforeDisplay()
{
    // A window manager shows them where the port runs in one, as the tests do.
    displayNameWindow("tessel", "res/icon.bmp");
}

void platformBeforeReading(const char*)
{
    // Every file is on the machine, and the game owns its thread: nothing waits.
}

// At rest the game sleeps this long between polls, so that it wakes at most a
// hundred times a second. SDL2's own wait wakes every millisecond wherever a pad
// is open (KMSDRM has no way to wait for input); a press made just after a poll
// waits one rest, 10 ms, which no player can tell.
static const Uint32 REST_MS = 10;

void platformIdle()
{
    SDL_Delay(REST_MS);
}

// A pad is read through its controller mapping alone, never by its own numbers.
int32_t platformJoystickButton(Uint8)
{
    return -1;
}

int32_t platformJoystickAxis(Uint8, Sint16)
{
    return -1;
}

int32_t platformControllerButton(Uint8 button)
{
    return controllerButton(button);
}

int32_t platformControllerAxis(Uint8 axis, Sint16 value)
{
    return stickPush(axis, value);
}

// The firmware's hotkey exit asks with SIGTERM, and kills three seconds later.
bool platformEndsOnQuit()
{
    return true;
}

int platformClickSlides(const BoardOnScreen& board, int x, int y, int32_t* direction)
{
    return clickSlides(board, x, y, direction);
}

void platformHandOver()
{
    // The console takes the screen back from SDL's display, and PortMaster's
    // launch script takes over.
    SDL_Quit();
    fflush(stdout);
}
