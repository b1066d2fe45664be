/* Preloaded into a program to see when it paints: every SDL_Flip appends its
 * CLOCK_MONOTONIC time in nanoseconds, one line each, to TESSEL_FLIP_LOG; so does
 * an update of its own (SDL_UpdateRect or SDL_UpdateRects), as the desktop's game
 * shows its window (the game's own SDL_Flip, which this cannot see, ends in one). */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static int flipping = 0;

static void logNow(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    FILE* out = fopen(getenv("TESSEL_FLIP_LOG"), "a");
    if (out) {
        fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        fclose(out);
    }
}

int SDL_Flip(SDL_Surface* screen)
{
    int (*realFlip)(SDL_Surface*) = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    ++flipping;
    int result = realFlip(screen);
    --flipping;
    logNow();
    return result;
}

/* SDL 1.2's SDL_UpdateRect may call its SDL_UpdateRects: that is one update. */
void SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    void (*realUpdate)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32) =
        (void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32))dlsym(RTLD_NEXT, "SDL_UpdateRect");
    ++flipping;
    realUpdate(screen, x, y, w, h);
    --flipping;
    if (!flipping)
        logNow();
}

void SDL_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects)
{
    void (*realUpdate)(SDL_Surface*, int, SDL_Rect*) =
        (void (*)(SDL_Surface*, int, SDL_Rect*))dlsym(RTLD_NEXT, "SDL_UpdateRects");
    realUpdate(screen, count, rects);
    if (!flipping)
        logNow();
}
