// The game's whole repaint in a real window, or in full screen as F11 gives it:
// the game screen drawn, its picture scaled into the window and shown, where the
// window showed a black picture before (shown between the timed repaints), so
// that every pixel is new. Prints the median of FRAMES repaints in microseconds.
// Run in an X server whose screen gives the window the size measured;
// bare_frame shows the same size.
//   window_repaint [--full-screen] [FRAMES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/scene.h"

int main(int argc, char** argv)
{
    bool full = argc > 1 && strcmp(argv[1], "--full-screen") == 0;
    int frames = argc > 1 + full ? atoi(argv[1 + full]) : 200;
    setenv("TESSEL_BENCH_DRIVER", "x11", 0);
    Scene& scene = Scene::get();
    if (full) {
        SDL_Event f11 = {};
        f11.type = SDL_KEYDOWN;
        f11.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&f11);
        toolkit.flushEvents();
    }
    SDL_Surface* window = SDL_GetVideoSurface();
    std::vector<double> times;
    for (int n = 0; n < frames + 10; ++n) {
        SDL_FillRect(toolkit.screen, nullptr, 0);
        SDL_Flip(toolkit.screen);
        auto start = std::chrono::steady_clock::now();
        scene.game.draw();
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (n >= 10)
            times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    printf("%dx%d %.1f\n", window->w, window->h, times[times.size() / 2]);
    return 0;
}
