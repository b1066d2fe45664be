// The desktop: any gamepad, read by where its buttons sit, as the browser reads one.
#include "toolkit/platform.h"
#include "toolkit/platform_window.h"
#include "toolkit/toolkit.h"

Uint32 platformDisplayFlags()
{
    // A window among others.
    return 0;
}

// Face buttons by position: bottom A, right B, left X, top Y.
int32_t controllerButton(Uint8 button)
{
    static const int8_t handheld[CONTROLLER_BUTTONS] = {
        BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y,
        BUTTON_SELECT, -1, BUTTON_START,  // back, the pad's own guide button, start
        18, 18,                           // the sticks pressed: the handheld's stick pressed
        10, 11,                           // the shoulders: the handheld's L and R
        BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT
    };
    return button < CONTROLLER_BUTTONS ? handheld[button] : -1;
}
