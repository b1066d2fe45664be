// Pixel reading for the tests.
#include "support/pixels.h"

#include <algorithm>

std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

static Uint32 rawPixel(SDL_Surface* s, int x, int y)
{
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 3: return p[0] | (p[1] << 8) | (p[2] << 16);
    default: return *reinterpret_cast<const Uint32*>(p);
    }
}

static Uint32 to565(Uint8 r, Uint8 g, Uint8 b)
{
    return (Uint32(r & 0xF8) << 16) | (Uint32(g & 0xFC) << 8) | (b & 0xF8);
}

// Locks only surfaces that need it: SDL refuses to blit into a locked surface,
// and a test may read the display while the game draws into it.
Uint32 pixelRgb(SDL_Surface* s, int x, int y)
{
    bool lock = SDL_MUSTLOCK(s);
    if (lock)
        SDL_LockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(rawPixel(s, x, y), s->format, &r, &g, &b);
    if (lock)
        SDL_UnlockSurface(s);
    return (Uint32(r) << 16) | (Uint32(g) << 8) | b;
}

Uint32 pixel565(SDL_Surface* s, int x, int y)
{
    Uint32 rgb = pixelRgb(s, x, y);
    return to565(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int countPixels(SDL_Surface* s, Uint32 rgb, Rect area)
{
    if (area.w == 0)
        area = Rect{0, 0, s->w, s->h};
    Uint32 want = to565(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    int n = 0;
    for (int y = area.y; y < std::min(s->h, area.y + area.h); ++y)
        for (int x = area.x; x < std::min(s->w, area.x + area.w); ++x)
            n += pixel565(s, x, y) == want;
    return n;
}

static Rect bounds(SDL_Surface* s, bool (*marked)(SDL_Surface*, int, int, Uint32), Uint32 arg)
{
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (marked(s, x, y, arg)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return Rect{0, 0, 0, 0};
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Rect boundsOfChange(SDL_Surface* s, Uint32 rgb)
{
    Uint32 want = to565(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return bounds(s, [](SDL_Surface* s, int x, int y, Uint32 w) { return pixel565(s, x, y) != w; }, want);
}

Rect boundsOfInk(SDL_Surface* s)
{
    return bounds(
        s,
        [](SDL_Surface* s, int x, int y, Uint32) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(rawPixel(s, x, y), s->format, &r, &g, &b, &a);
            return a != 0;
        },
        0);
}

bool sameArea(SDL_Surface* a, Rect area, SDL_Surface* b, int bx, int by)
{
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x)
            if (pixel565(a, area.x + x, area.y + y) != pixel565(b, bx + x, by + y))
                return false;
    return true;
}

void paintCorners(SDL_Surface* picture)
{
    SDL_FillRect(picture, NULL, 0);
    Uint32 white = SDL_MapRGB(picture->format, 255, 255, 255);
    SDL_Rect corners[] = {{0, 0, 1, 1}, {319, 239, 1, 1}};
    for (SDL_Rect& corner : corners)
        SDL_FillRect(picture, &corner, white);
}
