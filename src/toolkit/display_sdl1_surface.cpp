// SDL 1.2 on the handheld and the page: the display is the video surface itself,
// 320x240, double-buffered, and SDL_Flip is SDL's own.
#include "toolkit/display.h"

SDL_Surface* displayOpen()
{
    return SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
}

bool displayNotice(const SDL_Event&)
{
    // SDL 1.2 keeps its window's picture itself.
    return false;
}

bool displayPoint(int32_t*, int32_t*)
{
    // SDL 1.2 gives the picture's own pixels, wherever the page scales it.
    return true;
}
