// SDL2's controller layout as the handheld's controls.
#include "toolkit/controller_layout.h"

#include "toolkit/toolkit.h"

// SDL2's controller layout names a pad's face buttons A, B, X and Y: a desktop
// pad's by where they sit (bottom A, right B, left X, top Y), a handheld
// firmware's mapping by what each button prints. Either way it is the handheld's
// control of that name.
int32_t controllerButton(Uint8 button)
{
    static const int8_t handheld[CONTROLLER_BUTTONS] = {
        BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y,
        BUTTON_SELECT, -1, BUTTON_START,             // back, the pad's own guide button, start
        BUTTON_STICK_PRESSED, BUTTON_STICK_PRESSED,  // the sticks pressed
        BUTTON_L, BUTTON_R,                          // the shoulders
        BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT
    };
    return button < CONTROLLER_BUTTONS ? handheld[button] : -1;
}
