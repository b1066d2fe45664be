// What differs between the platforms the game runs on. Each has one file that
// defines all of these, in this order: platform_handheld.cpp, platform_desktop.cpp,
// platform_port.cpp (today's handhelds) and platform_web.cpp (the browser).
#ifndef TESSEL_PLATFORM_H
#define TESSEL_PLATFORM_H

#include <SDL.h>
#include <stdint.h>

#include "toolkit/click_rule.h"

// Before SDL starts: what the platform sets up for the subsystems it opens.
void platformBeforeInit();
// Before the display opens: the window's name and icon, where there is a window.
void platformBeforeDisplay();
// Before the game reads one of its files (a picture or a font) at path. A
// browser gives the page its turn first: a screen that starts reads several,
// and the page must not be held that long; and where the file is still on its
// way over the network, it waits for it.
void platformBeforeReading(const char* path);
// The poll found nothing. The handheld's loop spins on, as its one program owns
// the machine; elsewhere the game rests until there is input.
void platformIdle();
// A joystick button's index as a handheld button code, or -1 for none.
int32_t platformJoystickButton(Uint8 index);
// A joystick axis's motion as a handheld button code (a push of the stick), or -1.
int32_t platformJoystickAxis(Uint8 axis, Sint16 value);
#if SDL_MAJOR_VERSION >= 2
// On SDL2 alone: a button or the left stick of its controller layout (SDL2's
// game controllers) as a handheld button code, or -1.
int32_t platformControllerButton(Uint8 button);
int32_t platformControllerAxis(Uint8 axis, Sint16 value);
#endif
// Whether a quit request (SIGINT, SIGTERM, a window's close button) ends the
// game, as START does; where not, it is dropped.
bool platformEndsOnQuit();
// A left click at a point of the picture, with the board as it is shown: how
// many pushes of the stick it stands for (0: none, it stays a mouse press), and which way.
int platformClickSlides(const BoardOnScreen& board, int x, int y, int32_t* direction);
// The game is over: hand the machine back to whatever started the game.
void platformHandOver();

#endif
