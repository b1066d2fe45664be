// The desktop and today's handhelds: SDL 1.2's interface, where sdl12-compat
// hands a gamepad over in SDL2's controller layout. Each says how it reads
// that layout (platform_desktop.cpp, platform_port.cpp).
#ifndef TESSEL_PLATFORM_WINDOW_H
#define TESSEL_PLATFORM_WINDOW_H

#include <SDL.h>
#include <stdint.h>

// The handheld control that a button of SDL2's controller layout stands for, or -1.
int32_t controllerButton(Uint8 button);

// SDL2's game controller buttons, as sdl12-compat numbers a pad's buttons.
enum {
    CONTROLLER_A, CONTROLLER_B, CONTROLLER_X, CONTROLLER_Y,
    CONTROLLER_BACK, CONTROLLER_GUIDE, CONTROLLER_START,
    CONTROLLER_LEFT_STICK, CONTROLLER_RIGHT_STICK, CONTROLLER_LEFT_SHOULDER, CONTROLLER_RIGHT_SHOULDER,
    CONTROLLER_DPAD_UP, CONTROLLER_DPAD_DOWN, CONTROLLER_DPAD_LEFT, CONTROLLER_DPAD_RIGHT,
    CONTROLLER_BUTTONS
};

#endif
