// What differs between SDL 1.2 and SDL2 below the toolkit: the display, the
// pads and the picture reader (display_sdl1.cpp, display_sdl2.cpp). On SDL 1.2
// the display is the video surface itself on the handheld and the page
// (display_sdl1_surface.cpp), and a window of any size on the desktop
// (display_sdl1_window.cpp).
#ifndef TESSEL_DISPLAY_H
#define TESSEL_DISPLAY_H

#include <SDL.h>
#include <stdint.h>

// Subsystems beyond the timer, video and joystick that SDL starts with: on SDL 1.2
// audio, though no sound is ever played; on SDL2 the game controllers, and no audio.
Uint32 displayInitFlags();
// Where the platform has a window: its name, and its icon from a picture file
// (a nicety: without the file the window manager shows its own). Called before
// the display opens; SDL 1.2 names its window at once, SDL2 as it makes it.
void displayNameWindow(const char* name, const char* iconPath);
// The 320x240, 16-bit display that every screen draws into, or null.
SDL_Surface* displayOpen();
// Joystick 0, and on SDL2 every pad it knows the layout of.
SDL_Joystick* padsOpen();
// Anything the display keeps track of itself, from every event SDL hands over:
// pads that come and go, a window that must be shown again or has a new size,
// the desktop's keys for full screen. Whether the event was the display's alone,
// and so no input of the game's.
bool displayNotice(const SDL_Event& raw);
// A point of the screen as a point of the 320x240 picture, where the two differ;
// false where a press there is no press at all (beside the desktop's picture).
bool displayPoint(int32_t* x, int32_t* y);
// The handheld button code that a pad's event stands for, or -1.
int32_t padButton(const SDL_Event& raw);
// A key held down long enough that SDL says it again: no new press.
bool keyRepeated(const SDL_Event& raw);
// A picture file as a surface in whatever format it has, or null.
SDL_Surface* displayReadPicture(const char* path);
// A loaded picture in the display's format, or null.
SDL_Surface* displayConvert(SDL_Surface* picture, SDL_PixelFormat* format);

#endif
