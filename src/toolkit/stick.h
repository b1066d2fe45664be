// A gamepad's left analog stick as the handheld's stick: each push past half its
// travel is one press of that direction, and the stick must come back to rest
// before the same direction counts again.
#ifndef TESSEL_STICK_H
#define TESSEL_STICK_H

#include <SDL.h>
#include <stdint.h>

// The left stick's axes, in SDL2's controller layout and the browser's standard one alike.
enum { STICK_AXIS_X = 0, STICK_AXIS_Y = 1 };

// The handheld button code of a push that the motion completes, or -1.
int32_t stickPush(Uint8 axis, Sint16 value);

#endif
