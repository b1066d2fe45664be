// Today's Linux handhelds, through PortMaster: SDL2 itself, the whole screen,
// pads read by the buttons the device has printed on them, and the firmware's
// hotkey exit obeyed at once.
#include "toolkit/platform.h"

#include <cstdio>

#include "toolkit/platform_window.h"
#include "toolkit/stick.h"
#include "toolkit/toolkit.h"

void platformBeforeInit()
{
    // SDL2 itself, and no sound subsystem to quieten: the game starts none here.
}

void platformBeforeDisplay()
{
    // The display names its window itself.
}

// These handhelds print A on the right face button, B at the bottom, X at the
// top and Y on the left, as the handheld did; the firmwares' controller mappings
// name the buttons by where they sit. So the button printed A is SDL2's "b".
int32_t controllerButton(Uint8 button)
{
    static const int8_t handheld[CONTROLLER_BUTTONS] = {
        BUTTON_B, BUTTON_A, BUTTON_Y, BUTTON_X,  // bottom, right, left, top
        BUTTON_SELECT, -1, BUTTON_START,         // SELECT, the firmware's own button, START
        18, 18,                                  // the sticks pressed: the handheld's stick pressed
        10, 11,                                  // L and R
        BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT
    };
    return button < CONTROLLER_BUTTONS ? handheld[button] : -1;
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

void platformHandOver()
{
    // The console takes the screen back from SDL's display, and PortMaster's
    // launch script takes over.
    SDL_Quit();
    fflush(stdout);
}
