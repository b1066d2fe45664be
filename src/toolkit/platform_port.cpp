// Today's Linux handhelds, through PortMaster: SDL2 below sdl12-compat, the
// whole screen, and the buttons the device has printed on them.
#include "toolkit/platform.h"
#include "toolkit/platform_window.h"
#include "toolkit/toolkit.h"

Uint32 platformDisplayFlags()
{
    // The whole screen, the picture scaled up with its shape kept.
    return SDL_FULLSCREEN;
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
