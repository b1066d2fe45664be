// The desktop and today's handhelds: a machine the game shares with others.
#include "toolkit/platform.h"

#include <stdlib.h>

void platformBeforeInit()
{
    // The game makes no sound: without this, SDL opens a sound driver anyway,
    // and where there is no sound device ALSA fills the console with errors.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Where sdl12-compat is below SDL 1.2's interface, it numbers a pad's buttons
    // by SDL2's controller layout, which SDL2 knows for nearly every pad, instead
    // of by the pad's own numbers. SDL2 itself reads neither setting.
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 1);
    // Wherever sdl12-compat scales the picture up, its pixels stay sharp; a player may choose otherwise.
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
}

void platformIdle()
{
    // Sleeps until something is queued, and leaves it there for the next poll.
    SDL_WaitEvent(NULL);
}
