// A gamepad in SDL2's controller layout, as SDL2 hands it over on today's
// handhelds, and sdl12-compat on the desktop: read one way on both.
#ifndef TESSEL_CONTROLLER_LAYOUT_H
#define TESSEL_CONTROLLER_LAYOUT_H

#include <SDL.h>
#include <stdint.h>

// The handheld control that a button of SDL2's controller layout stands for, or -1.
int32_t controllerButton(Uint8 button);

// SDL2's game controller buttons, as SDL2 and sdl12-compat number a pad's buttons.
enum {
    CONTROLLER_A, CONTROLLER_B, CONTROLLER_X, CONTROLLER_Y,
    CONTROLLER_BACK, CONTROLLER_GUIDE, CONTROLLER_START,
    CONTROLLER_LEFT_STICK, CONTROLLER_RIGHT_STICK, CONTROLLER_LEFT_SHOULDER, CONTROLLER_RIGHT_SHOULDER,
    CONTROLLER_DPAD_UP, CONTROLLER_DPAD_DOWN, CONTROLLER_DPAD_LEFT, CONTROLLER_DPAD_RIGHT,
    CONTROLLER_BUTTONS
};

#endif
