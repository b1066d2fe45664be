// Reading pictures back in tests: colours compared at the display's 5-6-5 precision.
#ifndef TESSEL_TEST_PIXELS_H
#define TESSEL_TEST_PIXELS_H

#include <SDL.h>
#include <ostream>

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const
    {
        return (w == 0 && o.w == 0) || (x == o.x && y == o.y && w == o.w && h == o.h);
    }
};
std::ostream& operator<<(std::ostream& out, const Rect& r);

// The colour at (x, y) as 0xRRGGBB, at the surface's own precision.
Uint32 pixelRgb(SDL_Surface* surface, int x, int y);
// The colour at (x, y) as 0xRRGGBB, each channel cut to the precision of RGB565.
Uint32 pixel565(SDL_Surface* surface, int x, int y);
// How many pixels (within the area, or the whole surface) have this colour at RGB565 precision.
int countPixels(SDL_Surface* surface, Uint32 rgb, Rect area = Rect{0, 0, 0, 0});
// The smallest rectangle holding every pixel that differs from the colour.
Rect boundsOfChange(SDL_Surface* surface, Uint32 rgb);
// The smallest rectangle of pixels with any opacity, on a surface with alpha.
Rect boundsOfInk(SDL_Surface* surface);
// Whether two areas of two surfaces hold the same colours at RGB565 precision.
bool sameArea(SDL_Surface* a, Rect areaA, SDL_Surface* b, int bx, int by);
// A 320x240 picture black but for its top-left and bottom-right pixels, white: where
// a screen shows it, its corners and its scale can be read back.
void paintCorners(SDL_Surface* picture);

#endif
