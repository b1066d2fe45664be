// Sets up the benchmarks' scene once per process.
#include "bench/scene.h"

#include <cstdlib>

#include "support/board_geometry.h"

Scene& Scene::get()
{
    static Scene* scene = [] {
        const char* driver = getenv("TESSEL_BENCH_DRIVER");
        setenv("SDL_VIDEODRIVER", driver ? driver : "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!toolkit.start())
            abort();
        Scene* s = new Scene;
        if (!s->game.setup())
            abort();
        srand(1);
        s->game.shuffle();
        return s;
    }();
    return *scene;
}

void Scene::copyPictures()
{
    SDL_BlitSurface(game.background, nullptr, toolkit.screen, nullptr);
    for (int k = 0; k < 16; ++k) {
        if (game.board[k] == 0)
            continue;
        SDL_Rect to = {static_cast<Sint16>(kBoard.cellStart(k % 4)), static_cast<Sint16>(kBoard.cellStart(k / 4)), 0, 0};
        SDL_BlitSurface(game.pieces[game.board[k] - 1], nullptr, toolkit.screen, &to);
    }
}

void Scene::drawCounter()
{
    SDL_Color green = {0, 255, 0, 0};
    SDL_Surface* text = TTF_RenderText_Blended(game.font, "000000", green);
    SDL_Rect at = {249, 8, 0, 0};
    SDL_BlitSurface(text, nullptr, toolkit.screen, &at);
    SDL_FreeSurface(text);
}
