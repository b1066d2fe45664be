// The benchmarks measure the game's own work: the desktop's idle wait for the
// next event would block an empty poll for good, so here it is over at once.
#include <SDL.h>

extern "C" int __wrap_SDL_WaitEvent(SDL_Event*)
{
    return 1;
}
