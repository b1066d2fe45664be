/* Preloaded into a program to time its start: at the first SDL_Flip it writes
 * the time since TESSEL_T0 (CLOCK_MONOTONIC nanoseconds, set by whoever
 * started it) and the peak resident memory to TESSEL_FIRST_FLIP, and ends the
 * process. The game never exits by itself, so this is where its start ends. The
 * desktop's game shows its picture with an SDL_UpdateRect of the picture's place,
 * from an SDL_Flip of its own that this cannot see: that ends the start too. The
 * whole window's update (0, 0, 0, 0) as it opens black is no frame of the game's. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long peakResidentKb(void)
{
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (status && fgets(line, sizeof line, status))
        if (strncmp(line, "VmHWM:", 6) == 0)
            kb = strtol(line + 6, NULL, 10);
    if (status)
        fclose(status);
    return kb;
}

static void firstFrameShown(long long elapsed)
{
    FILE* out = fopen(getenv("TESSEL_FIRST_FLIP"), "w");
    if (out) {
        fprintf(out, "%lld %ld\n", elapsed, peakResidentKb());
        fclose(out);
    }
    _exit(0);
}

static long long sinceStart(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec - atoll(getenv("TESSEL_T0"));
}

int SDL_Flip(SDL_Surface* screen)
{
    long long elapsed = sinceStart();
    int (*realFlip)(SDL_Surface*) = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    realFlip(screen);
    firstFrameShown(elapsed);
    return 0;
}

void SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    long long elapsed = sinceStart();
    void (*realUpdate)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32) =
        (void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32))dlsym(RTLD_NEXT, "SDL_UpdateRect");
    realUpdate(screen, x, y, w, h);
    if (w && h)
        firstFrameShown(elapsed);
}
