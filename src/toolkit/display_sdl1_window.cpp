// SDL 1.2 on the desktop: the screens draw into a 320x240 picture of the game's
// own, which SDL_Flip shows in a window of any size, or on the whole screen,
// placed and scaled by the rule of today's handhelds (screen_fit.h), its pixels
// sharp and black around it; only the parts of it that changed are scaled and
// shown again. F11 and Alt+Enter go to full screen and back.
#include "toolkit/display.h"

#include <stdlib.h>
#include <string.h>

#include "toolkit/screen_fit.h"

namespace {

const int WIDTH = 320;
const int HEIGHT = 240;
const Uint32 WINDOWED = SDL_SWSURFACE | SDL_RESIZABLE;
const Uint32 FULL_SCREEN = SDL_SWSURFACE | SDL_FULLSCREEN;

SDL_Surface* picture = NULL;  // what every screen draws into: the toolkit's display
SDL_Surface* video = NULL;    // SDL's window, or the whole screen
SDL_Surface* scaled = NULL;   // the picture scaled, where the window's pixels are not 32-bit XRGB
PictureScaler* scaler = NULL;
ScreenFit placed = {0, 0, 0, 0, 0};
// A player who wants each pixel a square of whole screen pixels at every size says so here.
bool wholeOnly = false;
// The desktop's size, as SDL reported it before the window opened.
int desktopWidth = 0;
int desktopHeight = 0;
// The window's size, to come back to from full screen.
int windowWidth = 0;
int windowHeight = 0;
bool fullScreen = false;
// The picture as the window shows it, to find what a flip changes.
uint16_t shown[WIDTH * HEIGHT];
// At most this many parts of the picture are shown again one by one; more are shown whole.
const int MOST_PARTS = 16;

// Full screen grabs the input, as SDL 1.2 always did; sdl12-compat then reads a
// hidden pointer's motion as relative, and a click would land where the pointer
// was when the grab began. There the pointer is shown, as a cursor of no pixels;
// and sdl12-compat keeps the grab after full screen, which a window lets go.
void showPointer(bool blank)
{
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    static SDL_Cursor* usual = NULL;
    static SDL_Cursor* none = NULL;
    if (!usual)
        usual = SDL_GetCursor();
    if (!none) {
        static Uint8 nothing[8] = {0};
        none = SDL_CreateCursor(nothing, nothing, 8, 8, 0, 0);
    }
    if (blank && none) {
        SDL_SetCursor(none);
        SDL_ShowCursor(SDL_ENABLE);
        return;
    }
    if (usual)
        SDL_SetCursor(usual);
    SDL_ShowCursor(SDL_DISABLE);
}

bool isXrgb(const SDL_PixelFormat* format)
{
    return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
           format->Bmask == 0xFF;
}

// The rows of the picture's place from first to last, scaled into the window
// (through a surface of its own where the window's pixels are of another format).
void scaleRows(int first, int last)
{
    SDL_Surface* into = scaled ? scaled : video;
    if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0)
        return;
    int pitch = into->pitch / 4;
    uint32_t* out = static_cast<uint32_t*>(into->pixels);
    if (!scaled)
        out += placed.y * pitch + placed.x;
    scaler->scaleRows(static_cast<const uint16_t*>(picture->pixels), picture->pitch / 2, out, pitch, first, last);
    if (SDL_MUSTLOCK(into))
        SDL_UnlockSurface(into);
    if (scaled) {
        SDL_Rect from = {0, static_cast<Sint16>(first), static_cast<Uint16>(placed.w),
                         static_cast<Uint16>(last - first + 1)};
        SDL_Rect at = {static_cast<Sint16>(placed.x), static_cast<Sint16>(placed.y + first), 0, 0};
        SDL_BlitSurface(scaled, &from, video, &at);
    }
}

void scalePicture()
{
    scaleRows(0, placed.h - 1);
}

// What the window shows from now on.
void rememberShown()
{
    for (int y = 0; y < HEIGHT; ++y)
        memcpy(shown + y * WIDTH, static_cast<const Uint8*>(picture->pixels) + y * picture->pitch, WIDTH * 2);
}

bool rowShown(int y)
{
    return memcmp(shown + y * WIDTH, static_cast<const Uint8*>(picture->pixels) + y * picture->pitch, WIDTH * 2) == 0;
}

// The parts of the picture that changed since it was shown, as rectangles of it:
// bands of changed rows, each cut into runs of changed columns; each changed row
// is what the window shows from now on. -1 where there are more than MOST_PARTS.
int changedParts(SDL_Rect* parts)
{
    int count = 0;
    int y = 0;
    while (y < HEIGHT) {
        if (rowShown(y)) {
            ++y;
            continue;
        }
        unsigned char changed[WIDTH] = {0};
        int top = y;
        int bottom = y;
        // A band takes in rows that did not change between ones that did, a few at most.
        for (; y < HEIGHT && y - bottom <= 2; ++y) {
            if (rowShown(y))
                continue;
            const uint16_t* now = reinterpret_cast<const uint16_t*>(static_cast<const Uint8*>(picture->pixels) +
                                                                    y * picture->pitch);
            const uint16_t* before = shown + y * WIDTH;
            // Every column looked at, without a branch: a loop the compiler makes parallel.
            for (int x = 0; x < WIDTH; ++x)
                changed[x] |= static_cast<unsigned char>(now[x] != before[x]);
            memcpy(shown + y * WIDTH, now, WIDTH * 2);
            bottom = y;
        }
        for (int x = 0; x < WIDTH;) {
            if (!changed[x]) {
                ++x;
                continue;
            }
            int left = x;
            int right = x;
            for (; x < WIDTH && x - right < 8; ++x)
                if (changed[x])
                    right = x;
            if (count == MOST_PARTS)
                return -1;
            SDL_Rect part = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left + 1),
                             static_cast<Uint16>(bottom - top + 1)};
            parts[count++] = part;
        }
    }
    return count;
}

// The picture's parts that changed, scaled and shown; all of it where too many did.
void showChanges()
{
    SDL_Rect parts[MOST_PARTS];
    int count = changedParts(parts);
    if (count < 0) {
        scalePicture();
        SDL_UpdateRect(video, placed.x, placed.y, placed.w, placed.h);
        rememberShown();
    }
    for (int part = 0; part < count; ++part) {
        SDL_Rect& p = parts[part];
        int left = 0, right = 0, top = 0, bottom = 0;
        scaler->shownSpan(true, p.x, p.x + p.w - 1, &left, &right);
        scaler->shownSpan(false, p.y, p.y + p.h - 1, &top, &bottom);
        scaleRows(top, bottom);
        p.x = static_cast<Sint16>(placed.x + left);
        p.y = static_cast<Sint16>(placed.y + top);
        p.w = static_cast<Uint16>(right - left + 1);
        p.h = static_cast<Uint16>(bottom - top + 1);
    }
    if (count > 0)
        SDL_UpdateRects(video, count, parts);
}

// The window, or the whole screen, anew at a size of at least the picture's:
// black, with the picture placed and scaled for it. False where SDL has none.
bool setMode(int width, int height, Uint32 flags)
{
    video = SDL_SetVideoMode(width < WIDTH ? WIDTH : width, height < HEIGHT ? HEIGHT : height, 32, flags);
    if (!video)
        return false;
    showPointer(flags & SDL_FULLSCREEN);
    ScreenFit fit = screenFit(video->w, video->h, wholeOnly);
    if (!scaler || fit.w != placed.w || fit.h != placed.h || fit.whole != placed.whole) {
        delete scaler;
        scaler = new PictureScaler(fit);
    }
    placed = fit;
    SDL_FreeSurface(scaled);
    scaled = NULL;
    if (!isXrgb(video->format)) {
        scaled = SDL_CreateRGBSurface(SDL_SWSURFACE, fit.w, fit.h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        if (!scaled) {
            video = NULL;
            return false;
        }
    }
    SDL_FillRect(video, NULL, 0);
    scalePicture();
    SDL_UpdateRect(video, 0, 0, 0, 0);
    rememberShown();
    return true;
}

void toggleFullScreen()
{
    if (!fullScreen && video) {
        windowWidth = video->w;
        windowHeight = video->h;
    }
    bool wanted = !fullScreen;
    if (wanted ? setMode(desktopWidth, desktopHeight, FULL_SCREEN) : setMode(windowWidth, windowHeight, WINDOWED)) {
        fullScreen = wanted;
        return;
    }
    // Where SDL cannot show the one, the game goes on in the other.
    if (wanted ? setMode(windowWidth, windowHeight, WINDOWED) : setMode(desktopWidth, desktopHeight, FULL_SCREEN))
        return;
    fullScreen = false;
}

// A window made larger or smaller, by the player or the window manager; of a run
// of sizes (a drag), only the last counts. It never becomes smaller than the picture.
void resizeWindow(int width, int height)
{
    SDL_Event later;
    while (SDL_PeepEvents(&later, 1, SDL_GETEVENT, SDL_VIDEORESIZEMASK) > 0) {
        width = later.resize.w;
        height = later.resize.h;
    }
    if (!setMode(width, height, WINDOWED))
        setMode(windowWidth, windowHeight, WINDOWED);
    if (video) {
        windowWidth = video->w;
        windowHeight = video->h;
    }
}

bool isFullScreenKey(const SDL_keysym& key)
{
    return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT));
}

}  // namespace

SDL_Surface* displayOpen()
{
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    desktopWidth = desktop ? desktop->current_w : 0;
    desktopHeight = desktop ? desktop->current_h : 0;
    const char* scale = getenv("TESSEL_SCALE");
    wholeOnly = scale && strcmp(scale, "whole") == 0;
    fullScreen = false;
    // SDL clears a new surface: the picture starts black.
    picture = SDL_CreateRGBSurface(SDL_SWSURFACE, WIDTH, HEIGHT, 16, 0xF800, 0x07E0, 0x001F, 0);
    int multiple = windowMultiple(desktopWidth, desktopHeight);
    if (!picture || !setMode(WIDTH * multiple, HEIGHT * multiple, WINDOWED)) {
        SDL_FreeSurface(picture);
        picture = NULL;
        return NULL;
    }
    windowWidth = video->w;
    windowHeight = video->h;
    return picture;
}

extern "C" int SDL_Flip(SDL_Surface* screen)
{
    if (!screen)
        return -1;
    if (screen != picture) {
        // Any other surface, as SDL 1.2 flips a surface in memory.
        SDL_UpdateRect(screen, 0, 0, 0, 0);
        return 0;
    }
    if (!video)
        return -1;
    showChanges();
    return 0;
}

bool displayNotice(const SDL_Event& raw)
{
    switch (raw.type) {
    case SDL_KEYDOWN:
        if (!isFullScreenKey(raw.key.keysym))
            return false;
        toggleFullScreen();
        return true;
    case SDL_VIDEORESIZE:
        if (!fullScreen)
            resizeWindow(raw.resize.w, raw.resize.h);
        return true;
    case SDL_VIDEOEXPOSE:
        if (video)
            SDL_UpdateRect(video, 0, 0, 0, 0);
        return true;
    default:
        return false;
    }
}

bool displayPoint(int32_t* x, int32_t* y)
{
    return fitPoint(placed, x, y);
}
