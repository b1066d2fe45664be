// Today's handhelds' display when the screen changes size while the game runs
// (a window made smaller, an output switched): the picture is placed and scaled anew.
#include <gtest/gtest.h>

#include "support/pixels.h"
#include "support/wrapped_sdl.h"
#include "toolkit/toolkit.h"

namespace {

// The colour of a screen pixel as the renderer shows it, as 0xRRGGBB.
Uint32 shownPixel(SDL_Renderer* renderer, int x, int y)
{
    Uint32 pixel = 0;
    SDL_Rect at = {x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    return pixel & 0xffffff;
}

}  // namespace

TEST(DisplayResize, AScreenThatChangesSizeGetsThePictureAtItsOwnScale)
{
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    ASSERT_NE(renderer, nullptr);
    SDL_Surface* screen = toolkit.screen;
    paintCorners(screen);
    SDL_Flip(screen);
    // 640x480 holds it twice as large, from the screen's corner; the first screen
    // held it at another place and scale, and the picture is not painted again.
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, 640, 480);
    toolkit.flushEvents();
    int width = 0, height = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &width, &height), 0);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    struct Seen {
        int x, y;
        Uint32 colour;
    } expected[] = {{0, 0, 0xffffff}, {1, 1, 0xffffff}, {2, 0, 0}, {0, 2, 0},
                    {639, 479, 0xffffff}, {638, 478, 0xffffff}, {637, 479, 0}, {639, 477, 0}};
    for (const Seen& seen : expected)
        EXPECT_EQ(shownPixel(renderer, seen.x, seen.y), seen.colour) << "at " << seen.x << "," << seen.y;
    // A press is read at the new scale too.
    SDL_Event press = mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50);
    SDL_PushEvent(&press);
    ModuleEvent record = {};
    toolkit.pollEvent(&record);
    EXPECT_EQ(record.type, EVENT_MOUSE_DOWN);
    EXPECT_EQ(record.x, 100);
    EXPECT_EQ(record.y, 50);
}
