// The desktop's window: any size the player gives it, never smaller than the
// picture, the picture fitted into it sharp on black, and of each new picture
// only what changed shown again; a click lands on the picture's pixel under it,
// and beside the picture on nothing; F11 and Alt+Enter go to full screen and
// back, and neither is a press of the game's.
#include <gtest/gtest.h>

#include <vector>

#include "support/handheld.h"
#include "support/pixels.h"
#include "support/wrapped_sdl.h"
#include "toolkit/toolkit.h"

// What the window sent to the screen (SDL_UpdateRect and SDL_UpdateRects, wrapped).
static std::vector<SDL_Rect> updated;

extern "C" {
void __real_SDL_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects);
void __wrap_SDL_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects)
{
    updated.insert(updated.end(), rects, rects + count);
    __real_SDL_UpdateRects(screen, count, rects);
}
void __real_SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h);
void __wrap_SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    SDL_Rect whole = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    updated.push_back(whole);
    __real_SDL_UpdateRect(screen, x, y, w, h);
}
}

namespace {

struct Place {
    int x, y, w, h;
};

Uint32 windowPixel(int x, int y)
{
    return pixelRgb(SDL_GetVideoSurface(), x, y);
}

void showCorners()
{
    paintCorners(toolkit.screen);
    SDL_Flip(toolkit.screen);
}

void resize(int w, int h)
{
    SDL_Event event = plainEvent(SDL_VIDEORESIZE);
    event.resize.w = w;
    event.resize.h = h;
    SDL_PushEvent(&event);
    toolkit.flushEvents();
}

ModuleEvent pollOnce(const SDL_Event& raw)
{
    SDL_Event pushed = raw;
    SDL_PushEvent(&pushed);
    ModuleEvent record = {EVENT_NONE, -1, -1, -1};
    toolkit.pollEvent(&record);
    return record;
}

// The picture's corners at a place, black just outside them; and the one
// screen pixel inside each corner picture pixel that is its colour whatever the scale.
void expectPictureAt(const Place& at)
{
    SDL_Surface* window = SDL_GetVideoSurface();
    EXPECT_EQ(windowPixel(at.x, at.y), 0xffffffu);
    EXPECT_EQ(windowPixel(at.x + at.w - 1, at.y + at.h - 1), 0xffffffu);
    EXPECT_EQ(windowPixel(at.x + at.w / 2, at.y + at.h / 2), 0u);
    if (at.x > 0) {
        EXPECT_EQ(windowPixel(at.x - 1, at.y), 0u) << "black left of the picture";
    }
    if (at.x + at.w < window->w) {
        EXPECT_EQ(windowPixel(at.x + at.w, at.y + at.h - 1), 0u) << "black right of the picture";
    }
}

}  // namespace

TEST(DesktopWindow, AnySizeTheWindowIsGivenHoldsThePictureByTheRuleAndNeverLess)
{
    struct Case {
        int w, h;          // asked for
        int shownW, shownH;
        Place picture;
    } cases[] = {
        {1000, 650, 1000, 650, {66, 0, 867, 650}},
        {960, 720, 960, 720, {0, 0, 960, 720}},
        {700, 1000, 700, 1000, {30, 260, 640, 480}},
        // Smaller than the picture, in either way or both: the picture's own size.
        {200, 100, 320, 240, {0, 0, 320, 240}},
        {1000, 100, 1000, 240, {340, 0, 320, 240}},
    };
    for (const Case& c : cases) {
        resize(c.w, c.h);
        showCorners();
        SDL_Surface* window = SDL_GetVideoSurface();
        EXPECT_EQ(window->w, c.shownW) << c.w << "x" << c.h;
        EXPECT_EQ(window->h, c.shownH) << c.w << "x" << c.h;
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        expectPictureAt(c.picture);
    }
}

TEST(DesktopWindow, ADragsRunOfSizesEndsAtItsLast)
{
    SDL_Event event = plainEvent(SDL_VIDEORESIZE);
    for (int w : {700, 800, 900}) {
        event.resize.w = w;
        event.resize.h = 600;
        SDL_PushEvent(&event);
    }
    toolkit.flushEvents();
    EXPECT_EQ(SDL_GetVideoSurface()->w, 900);
    EXPECT_EQ(SDL_GetVideoSurface()->h, 600);
}

TEST(DesktopWindow, AClickLandsOnThePicturesPixelUnderItAndBesideThePictureOnNothing)
{
    resize(1000, 650);  // the picture at 66,0, 867x650
    struct Case {
        int x, y;
        bool lands;
        int pictureX, pictureY;
    } cases[] = {
        {66, 0, true, 0, 0},
        {66 + 866, 649, true, 319, 239},
        // The middle of picture pixel (100, 50): 66 + 100.5 * 867 / 320, 50.5 * 650 / 240.
        {338, 136, true, 100, 50},
        {65, 300, false, 0, 0},
        {66 + 867, 300, false, 0, 0},
        {10, 10, false, 0, 0},
    };
    for (const Case& c : cases) {
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event click = plainEvent(type);
            click.button.button = SDL_BUTTON_RIGHT;
            click.button.x = c.x;
            click.button.y = c.y;
            ModuleEvent record = pollOnce(click);
            if (!c.lands) {
                EXPECT_EQ(record.type, EVENT_NONE) << c.x << "," << c.y;
                continue;
            }
            EXPECT_EQ(record.type, type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSE_DOWN : EVENT_MOUSE_UP);
            EXPECT_EQ(record.x, c.pictureX) << c.x << "," << c.y;
            EXPECT_EQ(record.y, c.pictureY) << c.x << "," << c.y;
        }
    }
}

TEST(DesktopWindow, F11AndAltEnterGoToFullScreenAndBackAndPressNothing)
{
    struct Key {
        SDLKey sym;
        SDLMod mod;
    } keys[] = {{SDLK_F11, KMOD_NONE}, {SDLK_RETURN, KMOD_LALT}, {SDLK_RETURN, KMOD_RALT}};
    for (const Key& key : keys) {
        resize(1000, 650);
        SCOPED_TRACE(testing::Message() << "key " << key.sym << " with " << key.mod);
        ModuleEvent record = pollOnce(keyboardEvent(SDL_KEYDOWN, key.sym, key.mod));
        EXPECT_EQ(record.type, EVENT_NONE) << "no press of the game's";
        SDL_Surface* screen = SDL_GetVideoSurface();
        EXPECT_TRUE(screen->flags & SDL_FULLSCREEN);
        EXPECT_GE(screen->w, 320);
        EXPECT_GE(screen->h, 240);
        record = pollOnce(keyboardEvent(SDL_KEYDOWN, key.sym, key.mod));
        EXPECT_EQ(record.type, EVENT_NONE);
        screen = SDL_GetVideoSurface();
        EXPECT_FALSE(screen->flags & SDL_FULLSCREEN);
        EXPECT_EQ(screen->w, 1000) << "back at the size it had";
        EXPECT_EQ(screen->h, 650);
        showCorners();
        expectPictureAt({66, 0, 867, 650});
    }
    ModuleEvent record = pollOnce(keyboardEvent(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(record.type, EVENT_BUTTON);
    EXPECT_EQ(record.button, handheld::SELECT) << "Return alone is SELECT";
}

// A flip shows again only the parts of the picture that changed, each where the
// window shows it; a flip of an unchanged picture sends nothing; one that changed
// in too many places sends the picture whole.
TEST(DesktopWindow, AFlipShowsOnlyWhatChanged)
{
    resize(1000, 650);  // the picture at 66,0, 867x650
    showCorners();
    Uint32 white = SDL_MapRGB(toolkit.screen->format, 255, 255, 255);
    SDL_Rect dot = {100, 60, 1, 1};
    SDL_FillRect(toolkit.screen, &dot, white);
    updated.clear();
    SDL_Flip(toolkit.screen);
    ASSERT_EQ(updated.size(), 1u);
    // The middle of picture pixel (100, 60): 66 + 100.5 * 867 / 320, 60.5 * 650 / 240. A
    // picture pixel covers under three screen pixels each way here, and the sharp
    // reduction blends one more on each side at most.
    const int middleX = 66 + 272, middleY = 163;
    const SDL_Rect& part = updated[0];
    EXPECT_LE(part.x, middleX);
    EXPECT_GT(part.x + part.w, middleX);
    EXPECT_LE(part.y, middleY);
    EXPECT_GT(part.y + part.h, middleY);
    EXPECT_LE(part.w, 5);
    EXPECT_LE(part.h, 5);
    EXPECT_EQ(windowPixel(middleX, middleY), 0xffffffu) << "the new pixel is shown";
    expectPictureAt({66, 0, 867, 650});
    updated.clear();
    SDL_Flip(toolkit.screen);
    EXPECT_TRUE(updated.empty()) << "nothing changed, nothing sent";
    // Every other column of one row: more parts than are worth sending one by one.
    for (int x = 40; x < 320; x += 16) {
        SDL_Rect spot = {static_cast<Sint16>(x), 200, 1, 1};
        SDL_FillRect(toolkit.screen, &spot, white);
    }
    updated.clear();
    SDL_Flip(toolkit.screen);
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].x, 66);
    EXPECT_EQ(updated[0].y, 0);
    EXPECT_EQ(updated[0].w, 867);
    EXPECT_EQ(updated[0].h, 650);
}
