// Blits, text and pictures on the dummy display's pixels.
#include <gtest/gtest.h>

#include <string>

#include "support/capture.h"
#include "support/pixels.h"
#include "toolkit/toolkit.h"

namespace {

// Relative, so these tests need a current folder that contains res/.
const char* kFont = "res/crystal.ttf";

// Black is the baseline here: the pixel helpers are asked what differs from 0x000000. The current
// font and colour live in the global toolkit, so they are reset after each test.
class Drawing : public testing::Test {
protected:
    void SetUp() override { SDL_FillRect(toolkit.screen, nullptr, 0); }
    void TearDown() override
    {
        toolkit.freeFont();
        toolkit.setColor(0, 0, 0);
    }
};

// A square of one colour in the display's format.
SDL_Surface* square(int size, Uint32 rgb)
{
    // 5 bits of red, 6 of green and 5 of blue, without alpha, so a blit copies the pixels without
    // blending. The caller has to free the surface.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 16, 0xF800, 0x07E0, 0x001F, 0);
    // Splits 0xRRGGBB into its bytes: 0xFF8000 gives 255, 128 and 0, which SDL_MapRGB then reduces
    // to the surface's 16 bits.
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
    return s;
}

}  // namespace

TEST_F(Drawing, ABlitCopiesOnlyWhatExistsAndIsClippedAtTheEdges)
{
    // The painted area is what is left of w by h after clipping to the 10x10 source and the
    // 320x240 display. Starting at (2, 3) in the source leaves 10-2 by 10-3, or 8x7. Drawing at
    // (-4, -3) leaves 6x7 on the display, and drawing at (315, 235) leaves 5x5.
    struct Case {
        const char* what;
        int sx, sy, dx, dy, w, h;
        Rect painted;
    } cases[] = {
        {"inside", 0, 0, 20, 30, 10, 10, {20, 30, 10, 10}},
        {"larger than the source", 0, 0, 5, 5, 50, 50, {5, 5, 10, 10}},
        {"from inside the source", 2, 3, 0, 0, 10, 10, {0, 0, 8, 7}},
        {"at a negative position", 0, 0, -4, -3, 10, 10, {0, 0, 6, 7}},
        {"across the bottom right", 0, 0, 315, 235, 10, 10, {315, 235, 5, 5}},
        {"wholly outside", 0, 0, 400, 10, 10, 10, {0, 0, 0, 0}},
    };
    SDL_Surface* source = square(10, 0xFFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the area painted by the previous case would widen the bounds measured for this
        // one.
        SDL_FillRect(toolkit.screen, nullptr, 0);
        toolkit.blit(toolkit.screen, source, c.sx, c.sy, c.dx, c.dy, c.w, c.h);
        EXPECT_EQ(boundsOfChange(toolkit.screen, 0x000000), c.painted);
        // The bounds alone would not reveal gaps; the count requires every pixel inside them to be
        // white.
        EXPECT_EQ(countPixels(toolkit.screen, 0xFFFFFF), c.painted.w * c.painted.h);
    }
    SDL_FreeSurface(source);
}

// Every blit handed to SDL passes here (the linker's --wrap): one with a missing
// surface must never reach SDL, since not every SDL 1.2 refuses it unharmed.
static int blitsWithoutASurface = 0;
// With --wrap the linker binds this name to SDL's own function. C linkage keeps the symbol names
// unmangled, as the linker option expects them.
extern "C" int __real_SDL_UpperBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* destination, SDL_Rect* to);
// SDL_BlitSurface is a macro for SDL_UpperBlit, so blits written with either name arrive here. A
// missing surface is counted and answered with SDL's error value -1; other calls go on unchanged.
extern "C" int __wrap_SDL_UpperBlit(SDL_Surface* source, SDL_Rect* from, SDL_Surface* destination, SDL_Rect* to)
{
    if (!source || !destination) {
        ++blitsWithoutASurface;
        return -1;
    }
    return __real_SDL_UpperBlit(source, from, destination, to);
}

// Tries a missing source and a missing destination separately. The toolkit has to return before it
// calls SDL, so the wrapper's counter must not move.
TEST_F(Drawing, ABlitWithoutASurfaceDrawsAndSaysNothing)
{
    SDL_Surface* source = square(10, 0xFFFFFF);
    StdoutCapture out;
    toolkit.blit(toolkit.screen, nullptr, 0, 0, 0, 0, 10, 10);
    toolkit.blit(nullptr, source, 0, 0, 0, 0, 10, 10);
    EXPECT_EQ(out.text(), "");
    // Nothing resets the counter, so comparing with 0 also requires that no earlier blit in this
    // process lacked a surface.
    EXPECT_EQ(blitsWithoutASurface, 0);
    EXPECT_EQ(countPixels(toolkit.screen, 0x000000), 320 * 240);
    SDL_FreeSurface(source);
}

// Calls both forms of drawString, with and without a colour, and expects one line from each.
TEST_F(Drawing, TextWithoutAFontSaysSoOncePerCallAndDrawsNothing)
{
    toolkit.setFont(nullptr);
    StdoutCapture out;
    toolkit.drawString(toolkit.screen, "000000", 249, 8);
    toolkit.drawString(toolkit.screen, "000000", 249, 8, SDL_Color{255, 0, 0, 0});
    EXPECT_EQ(out.text(), "tessel: Toolkit::drawString(): no font.\ntessel: Toolkit::drawString(): no font.\n");
    EXPECT_EQ(countPixels(toolkit.screen, 0x000000), 320 * 240);
}

TEST_F(Drawing, AnEmptyTextSaysThereIsNoTextSurface)
{
    toolkit.setFont(toolkit.loadFont(kFont, 22));
    // Stops here if the font is missing, because drawString would then report the absent font and
    // never reach the rendering step under test.
    ASSERT_NE(toolkit.font, nullptr);
    StdoutCapture out;
    // SDL_ttf gives no surface for a text of zero width. The count is taken beforehand so that
    // only a blit attempted after that failure shows up as a difference.
    int blitsBefore = blitsWithoutASurface;
    toolkit.drawString(toolkit.screen, "", 249, 8);
    EXPECT_EQ(out.text(), "tessel: Toolkit::drawString(): couldn't create textSurface.\n");
    EXPECT_EQ(blitsWithoutASurface, blitsBefore) << "nothing is drawn after the failed render";
    EXPECT_EQ(countPixels(toolkit.screen, 0x000000), 320 * 240);
}

// Glyphs do not fill the rendered surface up to its edges, so the first visible pixel is not at
// the drawing position itself. The test measures that offset and adds it.
TEST_F(Drawing, TextStandsWithItsTopLeftCornerWhereItIsDrawn)
{
    toolkit.setFont(toolkit.loadFont(kFont, 22));
    ASSERT_NE(toolkit.font, nullptr);
    // Where the glyphs start inside the rendered text, measured on the renderer's own surface.
    SDL_Surface* text = TTF_RenderText_Blended(toolkit.font, "808", SDL_Color{255, 255, 255, 0});
    ASSERT_NE(text, nullptr);
    Rect ink = boundsOfInk(text);
    SDL_FreeSurface(text);

    toolkit.drawString(toolkit.screen, "808", 249, 8, SDL_Color{255, 255, 255, 0});
    // If the ink began at (2, 5) inside the text, the first changed pixel would have to be at
    // (251, 13).
    EXPECT_EQ(boundsOfChange(toolkit.screen, 0x000000), (Rect{249 + ink.x, 8 + ink.y, ink.w, ink.h}));

    SDL_FillRect(toolkit.screen, nullptr, 0);
    // Only 20 columns and 10 rows of the display remain from this position, so the six digits must
    // be cut off without wrapping or moving left.
    toolkit.drawString(toolkit.screen, "000000", 300, 230, SDL_Color{255, 255, 255, 0});
    Rect clipped = boundsOfChange(toolkit.screen, 0x000000);
    EXPECT_GE(clipped.x, 300);
    EXPECT_GE(clipped.y, 230);
    EXPECT_EQ(clipped.x + clipped.w, 320) << "the text runs on past the right edge";
}

TEST_F(Drawing, TheCurrentColourFollowsSetColorAndTheFullFormItsOwnArgument)
{
    toolkit.setFont(toolkit.loadFont(kFont, 22));
    ASSERT_NE(toolkit.font, nullptr);
    toolkit.setColor(255, 255, 255);
    toolkit.drawString(toolkit.screen, "8", 10, 10);
    // Blended text has softened edges in mixed colours, so the test asks for a minimum of pure
    // white pixels instead of an exact number.
    EXPECT_GT(countPixels(toolkit.screen, 0xFFFFFF), 20);
    toolkit.drawString(toolkit.screen, "8", 100, 10);
    // The rectangle starts at x = 100, which keeps the first digit at x = 10 out of the count.
    EXPECT_GT(countPixels(toolkit.screen, 0xFFFFFF, Rect{100, 0, 50, 50}), 20) << "still white on a later draw";

    // Removes the white digits, so that a count of 0 white pixels says something about the blue
    // draw alone.
    SDL_FillRect(toolkit.screen, nullptr, 0);
    toolkit.drawString(toolkit.screen, "8", 10, 10, SDL_Color{0, 0, 255, 0});
    EXPECT_EQ(countPixels(toolkit.screen, 0xFFFFFF), 0);
    EXPECT_GT(countPixels(toolkit.screen, 0x0000FF), 20);
    EXPECT_EQ(toolkit.color.r, 255) << "the full form leaves the current colour alone";
}

TEST_F(Drawing, AMissingFontSaysSoOnceAndLeavesTheCurrentFontAlone)
{
    TTF_Font* current = toolkit.loadFont(kFont, 22);
    // loadFont only hands a font back and setFont makes it current. With one installed, the test
    // can see that a failed load does not replace it.
    toolkit.setFont(current);
    StdoutCapture out;
    EXPECT_EQ(toolkit.loadFont("res/no-such-font.ttf", 22), nullptr);
    EXPECT_EQ(out.text(), "tessel: Toolkit::loadFont(): couldn't load font.\n");
    EXPECT_EQ(toolkit.font, current);
}

// setFont does not take care of the font it replaces: whoever loaded that font must keep its
// pointer. freeFont closes the current font and clears the pointer, which makes a second call
// harmless.
TEST_F(Drawing, InstallingAFontClosesNoneAndFreeFontClosesTheCurrentOne)
{
    TTF_Font* first = toolkit.loadFont(kFont, 22);
    TTF_Font* second = toolkit.loadFont(kFont, 12);
    toolkit.setFont(first);
    toolkit.setFont(second);
    toolkit.freeFont();
    EXPECT_EQ(toolkit.font, nullptr);
    toolkit.freeFont();  // nothing left to close
    EXPECT_EQ(toolkit.font, nullptr);
    toolkit.setFont(first);  // the first font is still open and usable
    toolkit.setColor(255, 255, 255);
    StdoutCapture out;
    toolkit.drawString(toolkit.screen, "1", 0, 0);
    EXPECT_EQ(out.text(), "");
    EXPECT_GT(countPixels(toolkit.screen, 0x000000), 0);
    // Together the two checks require some pixels to be drawn and some to stay black.
    EXPECT_LT(countPixels(toolkit.screen, 0x000000), 320 * 240);
}

TEST_F(Drawing, APictureIsConvertedToTheDisplaysFormatWhenLoaded)
{
    SDL_Surface* picture = nullptr;
    // The status comes back as the return value and the surface through the pointer; on success
    // the caller has to free it.
    EXPECT_EQ(loadPicture("res/back.bmp", &picture), PICTURE_CONVERTED);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->format->BitsPerPixel, 16);
    EXPECT_EQ(picture->format->Rmask, toolkit.screen->format->Rmask);
    EXPECT_EQ(picture->format->Gmask, toolkit.screen->format->Gmask);
    EXPECT_EQ(picture->w, 320);
    EXPECT_EQ(picture->h, 240);
    SDL_FreeSurface(picture);

    // A non-null marker that must not be dereferenced or freed. It shows that a failed load itself
    // writes null instead of leaving the caller's pointer as it was.
    picture = reinterpret_cast<SDL_Surface*>(1);
    EXPECT_EQ(loadPicture("res/no-such-picture.bmp", &picture), PICTURE_NO_FILE);
    EXPECT_EQ(picture, nullptr);
}
