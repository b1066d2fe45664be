/* Preloaded into a program to time its start: at the first SDL_Flip it writes
 * the time since TESSEL_T0 (CLOCK_MONOTONIC nanoseconds, set by whoever
 * started it) and the peak resident memory to TESSEL_FIRST_FLIP, and ends the
 * process. The game never exits by itself, so this is where its start ends. */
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

int SDL_Flip(SDL_Surface* screen)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long elapsed = (long long)now.tv_sec * 1000000000LL + now.tv_nsec - atoll(getenv("TESSEL_T0"));
    int (*realFlip)(SDL_Surface*) = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    realFlip(screen);
    FILE* out = fopen(getenv("TESSEL_FIRST_FLIP"), "w");
    if (out) {
        fprintf(out, "%lld %ld\n", elapsed, peakResidentKb());
        fclose(out);
    }
    _exit(0);
}
