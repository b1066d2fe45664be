/* What the game's repaint in a window is measured beside: a bare SDL 1.2 program
 * that shows one frame of the window's size, a picture made once and blitted
 * whole to the window, then the window updated. Prints the median of FRAMES
 * frames in microseconds.
 *   bare_frame WIDTH HEIGHT [--full-screen] [FRAMES] */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static int compare(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static double now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    int full = argc > 3 && strcmp(argv[3], "--full-screen") == 0;
    int frames = argc > 3 + full ? atoi(argv[3 + full]) : 200;
    setenv("SDL_VIDEO_X11_VIDMODE", "0", 0);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Surface* window = SDL_SetVideoMode(atoi(argv[1]), atoi(argv[2]), 32,
                                           SDL_SWSURFACE | (full ? SDL_FULLSCREEN : SDL_RESIZABLE));
    if (!window)
        return 1;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, window->w, window->h, 32, window->format->Rmask,
                                                window->format->Gmask, window->format->Bmask, 0);
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
            ((Uint32*)((Uint8*)picture->pixels + y * picture->pitch))[x] = SDL_MapRGB(picture->format, x, y, x ^ y);
    double* times = malloc(sizeof(double) * frames);
    for (int n = 0; n < frames + 10; ++n) {
        double start = now_us();
        SDL_BlitSurface(picture, NULL, window, NULL);
        SDL_UpdateRect(window, 0, 0, 0, 0);
        if (n >= 10)
            times[n - 10] = now_us() - start;
    }
    qsort(times, frames, sizeof(double), compare);
    printf("%dx%d %.1f\n", window->w, window->h, times[frames / 2]);
    SDL_Quit();
    return 0;
}
