// What differs between the platforms the game runs on: the handheld and the
// desktop (SDL 1.2 on Linux) share one file, the browser has its own.
#ifndef TESSEL_PLATFORM_H
#define TESSEL_PLATFORM_H

#include <SDL.h>
#include <stdint.h>

// Mouse motion is never wanted: where SDL can, it drops it before queueing.
void platformIgnoreMouseMotion();
// The poll found nothing. On Linux the loop spins on; a browser tab must be
// given its turn, or it neither paints nor takes input.
void platformIdle();
// A joystick button's index as a handheld button code, or -1 for none.
int32_t platformJoystickButton(Uint8 index);
// Whether the font file can be used at all, before SDL_ttf is asked to open it.
bool platformFontUsable(const char* path);
// The game is over: hand the machine back to whatever started the game.
void platformHandOver();

#endif
