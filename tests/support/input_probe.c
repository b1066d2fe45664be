/* Preloaded into the real game by the end-to-end tests (linked into it where the
 * game has SDL linked in, as the handheld's does): tells them when a key
 * sent now will be read. A screen paints itself first and only then throws away
 * whatever input is pending, so a key that arrives between the two is lost by
 * design, however soon after the picture the test saw it.
 *
 * The probe appends "p" to the file named by TESSEL_PROBE_LOG as each paint begins,
 * and "d" when, after a paint, the game first polls and finds nothing waiting:
 * a log that ends in "d" says that every paint so far has been followed by an
 * empty queue, so whatever the screen on show throws away is behind it. The
 * "p"s between two "d"s count the paints that one input made. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

static char lastNoted = 'd'; /* nothing to say before the first paint */
static int logFile = -1;

static void note(char what)
{
    if (what == 'd' && lastNoted == 'd')
        return;
    lastNoted = what;
    if (logFile < 0) {
        const char* path = getenv("TESSEL_PROBE_LOG");
        if (!path)
            return;
        logFile = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (logFile < 0)
            return;
    }
    if (write(logFile, &what, 1) != 1) {
        /* a test that reads no "d" fails by itself */
    }
}

static int polled(int pending, void* event)
{
    if (!pending && event)
        note('d');
    return pending;
}

#ifdef TESSEL_PROBE_LINKED
/* Linked into a game that has SDL linked in too (the handheld's), with the
 * linker's --wrap=SDL_PollEvent --wrap=SDL_Flip: SDL's own calls are __real_. */
int __real_SDL_PollEvent(void* event);
int __real_SDL_Flip(void* screen);

int __wrap_SDL_PollEvent(void* event)
{
    return polled(__real_SDL_PollEvent(event), event);
}

int __wrap_SDL_Flip(void* screen)
{
    note('p');
    return __real_SDL_Flip(screen);
}
#else
static void* below(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

/* SDL 1.2's and SDL2's alike: the event is only passed on. */
int SDL_PollEvent(void* event)
{
    static int (*poll)(void*);
    if (!poll)
        *(void**)&poll = below("SDL_PollEvent");
    return polled(poll(event), event);
}

/* SDL 1.2's own SDL_Flip, on the video surface; where SDL updates the surface
 * from within it, that is the same paint. */
static int flipping = 0;

int SDL_Flip(void* screen)
{
    static int (*flip)(void*);
    if (!flip)
        *(void**)&flip = below("SDL_Flip");
    note('p');
    ++flipping;
    int result = flip(screen);
    --flipping;
    return result;
}

/* The game on the desktop has SDL_Flip of its own, which updates its window, or
 * the parts of it that changed; SDL_UpdateRect may call SDL_UpdateRects itself. */
void SDL_UpdateRect(void* screen, int x, int y, unsigned w, unsigned h)
{
    static void (*update)(void*, int, int, unsigned, unsigned);
    if (!update)
        *(void**)&update = below("SDL_UpdateRect");
    if (!flipping)
        note('p');
    ++flipping;
    update(screen, x, y, w, h);
    --flipping;
}

void SDL_UpdateRects(void* screen, int count, void* rects)
{
    static void (*update)(void*, int, void*);
    if (!update)
        *(void**)&update = below("SDL_UpdateRects");
    if (!flipping)
        note('p');
    update(screen, count, rects);
}

/* The game on SDL2 has SDL_Flip of its own, which presents a renderer. */
void SDL_RenderPresent(void* renderer)
{
    static void (*present)(void*);
    if (!present)
        *(void**)&present = below("SDL_RenderPresent");
    note('p');
    present(renderer);
}
#endif
