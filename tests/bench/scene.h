// The benchmarks' shared scene: the game set up on the dummy display with its
// own assets and a shuffled board, and the floor's copies of the same pictures.
#ifndef TESSEL_BENCH_SCENE_H
#define TESSEL_BENCH_SCENE_H

#include "game/module_game.h"

struct Scene {
    static Scene& get();

    // What a repaint cannot avoid: the pictures copied with SDL_BlitSurface,
    // and the counter rendered, blitted and freed.
    void copyPictures();
    void drawCounter();

    ModuleGame game;
};

#endif
