/* Preloaded into a program to see when it paints: every SDL_Flip appends its
 * CLOCK_MONOTONIC time in nanoseconds, one line each, to TESSEL_FLIP_LOG. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int SDL_Flip(SDL_Surface* screen)
{
    int (*realFlip)(SDL_Surface*) = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    int result = realFlip(screen);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    FILE* out = fopen(getenv("TESSEL_FLIP_LOG"), "a");
    if (out) {
        fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        fclose(out);
    }
    return result;
}
