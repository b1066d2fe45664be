/* Preloaded into a program to time its start: at the first SDL_Flip it writes
 * the time since TESSEL_T0 (CLOCK_MONOTONIC nanoseconds, set by whoever
 * started it) and the peak resident memory to TESSEL_FIRST_FLIP, and ends the
 * process. The game never exits by itself, so this is where its start ends. The
 * desktop's game shows its picture with an update of the picture's place
 * (SDL_UpdateRect or SDL_UpdateRects), from an SDL_Flip of its own that this
 * cannot see: that ends the start too. */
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

/* Within SDL's own SDL_Flip or SDL_UpdateRect, SDL's SDL_UpdateRects is no frame of its own. */
static int nested = 0;

int SDL_Flip(SDL_Surface* screen)
{
    long long elapsed = sinceStart();
    int (*realFlip)(SDL_Surface*) = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    ++nested;
    realFlip(screen);
    --nested;
    firstFrameShown(elapsed);
    return 0;
}

/* The whole window (0, 0, 0, 0), as the desktop's game opens it black, is no frame of the game's. */
void SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    long long elapsed = sinceStart();
    void (*realUpdate)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32) =
        (void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32))dlsym(RTLD_NEXT, "SDL_UpdateRect");
    ++nested;
    realUpdate(screen, x, y, w, h);
    --nested;
    if (!nested && (w || h))
        firstFrameShown(elapsed);
}

void SDL_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects)
{
    long long elapsed = sinceStart();
    void (*realUpdate)(SDL_Surface*, int, SDL_Rect*) =
        (void (*)(SDL_Surface*, int, SDL_Rect*))dlsym(RTLD_NEXT, "SDL_UpdateRects");
    realUpdate(screen, count, rects);
    if (!nested)
        firstFrameShown(elapsed);
}
