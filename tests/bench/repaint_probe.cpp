// Runs one hot path N times inside tessel_measured(), so that callgrind can
// count its instructions (--toggle-collect=tessel_measured) and memcheck its
// allocations:   repaint_probe repaint|floor|text|flip N
#include <cstdlib>
#include <cstring>

#include "bench/scene.h"

extern "C" __attribute__((noinline)) void tessel_measured(const char* mode, int times)
{
    Scene& scene = Scene::get();
    for (int i = 0; i < times; ++i) {
        if (strcmp(mode, "repaint") == 0) {
            scene.game.draw();
        } else if (strcmp(mode, "floor") == 0) {
            scene.copyPictures();
            scene.drawCounter();
        } else if (strcmp(mode, "text") == 0) {
            scene.drawCounter();
        } else {
            SDL_Flip(toolkit.screen);
        }
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    // The flip is measured on whatever display SDL_VIDEODRIVER names; the rest on the dummy one.
    const char* driver = getenv("SDL_VIDEODRIVER");
    bool flip = strcmp(argv[1], "flip") == 0;
    if (flip && driver)
        setenv("TESSEL_BENCH_DRIVER", driver, 1);
    Scene& scene = Scene::get();
    scene.game.draw();  // the glyph cache and the first-use costs are paid before measuring
    scene.copyPictures();
    scene.drawCounter();
    tessel_measured(argv[1], atoi(argv[2]));
    return 0;
}
