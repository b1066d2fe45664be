// What differs between the platforms the game runs on: the handheld, the
// desktop and today's handhelds (SDL on Linux) share most of one file, the
// browser has its own.
#ifndef TESSEL_PLATFORM_H
#define TESSEL_PLATFORM_H

#include <SDL.h>
#include <stdint.h>

// Before SDL starts: what the platform sets up for the subsystems it opens.
void platformBeforeInit();
// Before the display opens: the window's name and icon, where there is a window.
void platformBeforeDisplay();
// Before a picture is read. A browser gives the page its turn first: a screen
// that starts reads several, and the page must not be held that long.
void platformBeforePicture();
// Mouse motion is never wanted: where SDL can, it drops it before queueing.
void platformIgnoreMouseMotion();
// The poll found nothing. The handheld's loop spins on, as its one program owns
// the machine; a desktop sleeps until the next event is queued; a browser tab
// must be given its turn, or it neither paints nor takes input.
void platformIdle();
// A joystick button's index as a handheld button code, or -1 for none.
int32_t platformJoystickButton(Uint8 index);
// A joystick axis's motion as a handheld button code (a push of the stick), or -1.
int32_t platformJoystickAxis(Uint8 axis, Sint16 value);
// A button or the left stick of SDL2's controller layout (SDL2's game
// controllers) as a handheld button code, or -1.
int32_t platformControllerButton(Uint8 button);
int32_t platformControllerAxis(Uint8 axis, Sint16 value);
// Whether a quit request (SIGINT, SIGTERM, a window's close button) ends the
// game, as START does; where not, it is dropped.
bool platformEndsOnQuit();
// The board on the screen, where a touch screen lets a finger move its pieces:
// its 16 cells row by row (0 the hole), the top-left corner of its first cell
// and the distance from one cell to the next, in display pixels; null when
// the screen shows no board.
void platformBoard(const int32_t* cells, int left, int top, int pitch);
// A left click at a point of the picture, where a click on a piece in line with
// the hole slides it there with the pieces between, one move each: how many
// pushes of the stick it stands for (0: none, it stays a mouse press), and which way.
int platformClickSlides(int x, int y, int32_t* direction);
// Whether the font file can be used at all, before SDL_ttf is asked to open it.
bool platformFontUsable(const char* path);
// Shuts the font engine down, where it has anything to shut down.
void platformFontEngineQuit();
// The game is over: hand the machine back to whatever started the game.
void platformHandOver();

#endif
