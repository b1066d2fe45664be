// The desktop: a window among others, on a machine the game shares.
#include "toolkit/platform.h"

#include <SDL_image.h>
#include <stdlib.h>

void platformBeforeInit()
{
    // The game makes no sound: without this, SDL opens a sound driver anyway,
    // and where there is no sound device ALSA fills the console with errors.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void platformBeforeDisplay()
{
    // Without video there is no window, and SDL 1.2 would crash on a window's icon.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_WM_SetCaption("tessel", "tessel");
    // The icon is a nicety: without its file the window manager shows its own.
    SDL_Surface* icon = IMG_Load("res/icon.bmp");
    if (!icon)
        return;
    SDL_WM_SetIcon(icon, NULL);
    SDL_FreeSurface(icon);
}

void platformIdle()
{
    // Sleeps until something is queued, and leaves it there for the next poll.
    SDL_WaitEvent(NULL);
}
