// SDL events as the suites push them: a key, a joystick button, a mouse button
// at a point of the picture, or an event of a kind alone.
#ifndef TESSEL_TEST_EVENTS_H
#define TESSEL_TEST_EVENTS_H

#include <SDL.h>

#include "support/sdl_names.h"

// A key's press (SDL_KEYDOWN) or release (SDL_KEYUP).
SDL_Event keyboardEvent(Uint32 type, SDLKey sym, SDLMod mod = KMOD_NONE);
// A button of joystick 0 pressed (SDL_JOYBUTTONDOWN) or let go.
SDL_Event joystickEvent(Uint32 type, Uint8 button);
SDL_Event joystickPress(Uint8 button);
// A mouse button pressed or let go at a point of the 320x240 picture, wherever the screen shows it.
SDL_Event mouseEvent(Uint32 type, Uint8 button, int x, int y);
SDL_Event plainEvent(Uint32 type);
// How many events SDL's queue holds (up to 64), left where they are.
int pendingEvents();

#endif
