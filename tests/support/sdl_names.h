// SDL 1.2's names, which the suites are written in, for what SDL2 names otherwise.
#ifndef TESSEL_TEST_SDL_NAMES_H
#define TESSEL_TEST_SDL_NAMES_H

#include <SDL.h>

// SDL_PushEvent's answer when the event was queued: 0 on SDL 1.2, 1 on SDL2.
const int kEventQueued = SDL_MAJOR_VERSION >= 2 ? 1 : 0;

#if SDL_MAJOR_VERSION >= 2
typedef SDL_Keycode SDLKey;
typedef SDL_Keymod SDLMod;
#define SDLK_KP8 SDLK_KP_8
// Where SDL 1.2's keys end; below it are SDL2's printable keys and a few more.
const SDL_Keycode SDLK_LAST = 323;
// Every event kind, as SDL_PeepEvents takes them.
#define SDL_ALLEVENTS SDL_FIRSTEVENT, SDL_LASTEVENT
// A window's own events: SDL2 has one kind for them all.
#define SDL_ACTIVEEVENT SDL_WINDOWEVENT
#define SDL_VIDEORESIZE SDL_WINDOWEVENT
// SDL2 gives the wheel events of its own; a press of the fourth button is still a press.
const Uint8 SDL_BUTTON_WHEELUP = 4;
inline const SDL_version* SDL_Linked_Version()
{
    static SDL_version linked;
    SDL_GetVersion(&linked);
    return &linked;
}
#endif

// Where a point of the 320x240 picture is on the screen, as SDL's mouse events
// give it, where the screen or window shows the picture the largest whole
// multiple larger that it holds, centred (the suites' windows are of such sizes):
// the top-left screen pixel of that picture pixel. The handheld's screen is the picture.
inline void screenPoint(int& x, int& y)
{
    int width = 0;
    int height = 0;
#if SDL_MAJOR_VERSION >= 2
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (!window)
        return;
    SDL_GetWindowSize(window, &width, &height);
#else
    // The desktop's window, or the handheld's screen, which is the picture itself.
    SDL_Surface* window = SDL_GetVideoSurface();
    if (!window)
        return;
    width = window->w;
    height = window->h;
#endif
    int scale = width / 320 < height / 240 ? width / 320 : height / 240;
    scale = scale < 1 ? 1 : scale;
    x = (width - 320 * scale) / 2 + x * scale;
    y = (height - 240 * scale) / 2 + y * scale;
}

#endif
