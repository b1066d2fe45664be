// Benchmarks of the game's hot paths on the dummy display: the full repaint
// beside the floor it cannot beat, the input path, and the shuffle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench/scene.h"
#include "game/module_game.h"

namespace {

void BM_Repaint(benchmark::State& state)
{
    Scene& scene = Scene::get();
    for (auto _ : state)
        scene.game.draw();
}
BENCHMARK(BM_Repaint);

// The same pixels copied with SDL alone: the background and fifteen pieces, then the counter.
void BM_FloorBlits(benchmark::State& state)
{
    Scene& scene = Scene::get();
    for (auto _ : state)
        scene.copyPictures();
}
BENCHMARK(BM_FloorBlits);

void BM_FloorText(benchmark::State& state)
{
    Scene& scene = Scene::get();
    for (auto _ : state)
        scene.drawCounter();
}
BENCHMARK(BM_FloorText);

void BM_Floor(benchmark::State& state)
{
    Scene& scene = Scene::get();
    for (auto _ : state) {
        scene.copyPictures();
        scene.drawCounter();
    }
}
BENCHMARK(BM_Floor);

void BM_EmptyPoll(benchmark::State& state)
{
    Scene::get();
    toolkit.flushEvents();
    ModuleEvent event = {};
    for (auto _ : state) {
        toolkit.pollEvent(&event);
        benchmark::DoNotOptimize(event);
    }
}
BENCHMARK(BM_EmptyPoll);

// A key from SDL's queue to the flipped frame: push, poll, the handler's move and repaint.
void BM_ButtonToFrame(benchmark::State& state)
{
    Scene& scene = Scene::get();
    scene.game.resetBoard();
    ModuleEvent event = {};
    SDLKey direction = SDLK_LEFT;
    for (auto _ : state) {
        SDL_Event press = {};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = direction;
        SDL_PushEvent(&press);
        toolkit.pollEvent(&event);
        scene.game.onButton(event);
        direction = direction == SDLK_LEFT ? SDLK_RIGHT : SDLK_LEFT;
    }
}
BENCHMARK(BM_ButtonToFrame);

void BM_Shuffle(benchmark::State& state)
{
    // The scene's game: a game screen of its own would close the toolkit's font when destroyed.
    ModuleGame& game = Scene::get().game;
    for (auto _ : state) {
        game.shuffle();
        benchmark::DoNotOptimize(game.board);
    }
}
BENCHMARK(BM_Shuffle);

}  // namespace

BENCHMARK_MAIN();
