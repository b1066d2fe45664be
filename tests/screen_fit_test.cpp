// The picture on screens of every size: its place, and its pixels scaled, on plain values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "toolkit/screen_fit.h"

namespace {

struct Screen {
    int width, height;
    bool wholeOnly;
    int x, y, w, h, whole;
};

// Each pixel a square of whole screen pixels wherever that comes within 90 % of
// the size that fits; the size that fits elsewhere; 4:3, centred.
const Screen kScreens[] = {
    {640, 480, false, 0, 0, 640, 480, 2},
    {854, 480, false, 107, 0, 640, 480, 2},
    {1024, 768, false, 32, 24, 960, 720, 3},
    {1280, 720, false, 160, 0, 960, 720, 3},
    {480, 320, false, 26, 0, 427, 320, 0},
    {720, 720, false, 0, 90, 720, 540, 0},
    {750, 560, false, 1, 0, 747, 560, 0},
    {960, 544, false, 117, 0, 725, 544, 0},
    {480, 640, false, 0, 140, 480, 360, 0},
    // Windows and full screens of the desktop.
    {1000, 650, false, 66, 0, 867, 650, 0},
    {1920, 1080, false, 240, 0, 1440, 1080, 0},
    {1366, 768, false, 203, 24, 960, 720, 3},
    {3840, 2160, false, 480, 0, 2880, 2160, 9},
    {1920, 1061, false, 320, 50, 1280, 960, 4},
    // 750 wide: 562.5 high, which is 563 to the nearest pixel.
    {750, 1000, false, 0, 218, 750, 563, 0},
    {320, 240, false, 0, 0, 320, 240, 1},
    // Smaller than the picture: reduced to fit.
    {160, 100, false, 13, 0, 133, 100, 0},
    // A player who asked for whole multiples gets them on every screen.
    {480, 320, true, 80, 40, 320, 240, 1},
    {720, 720, true, 40, 120, 640, 480, 2},
    {480, 640, true, 80, 200, 320, 240, 1},
    // Even where no whole multiple fits: once, centred.
    {160, 100, true, -80, -70, 320, 240, 1},
};

TEST(ScreenFit, EachScreenGetsTheRuleOfWholeMultiplesOrTheSizeThatFits)
{
    for (const Screen& s : kScreens) {
        ScreenFit fit = screenFit(s.width, s.height, s.wholeOnly);
        EXPECT_EQ(fit.x, s.x) << s.width << "x" << s.height;
        EXPECT_EQ(fit.y, s.y) << s.width << "x" << s.height;
        EXPECT_EQ(fit.w, s.w) << s.width << "x" << s.height;
        EXPECT_EQ(fit.h, s.h) << s.width << "x" << s.height;
        EXPECT_EQ(fit.whole, s.whole) << s.width << "x" << s.height;
    }
}

// A window's first size: the largest whole multiple within two thirds of the
// desktop's width and height, and at least once.
TEST(ScreenFit, AWindowOpensAtTheLargestWholeMultipleWithinTwoThirdsOfTheDesktop)
{
    struct Desktop {
        int width, height, multiple;
    } desktops[] = {{1366, 768, 2}, {1920, 1080, 3}, {2560, 1440, 4}, {3840, 2160, 6}, {1280, 1024, 2},
                    {1440, 1080, 3}, {959, 719, 1}, {960, 720, 2}, {640, 480, 1}, {320, 240, 1}, {0, 0, 1}};
    for (const Desktop& d : desktops)
        EXPECT_EQ(windowMultiple(d.width, d.height), d.multiple) << d.width << "x" << d.height;
}

// A point of the screen as the picture's pixel under it, and whether it is on the picture.
TEST(ScreenFit, APointIsThePicturesPixelUnderItAndOffThePictureBesideIt)
{
    struct Point {
        ScreenFit fit;
        int x, y;
        bool on;
        int pictureX, pictureY;
    } points[] = {
        {{160, 0, 960, 720, 3}, 160, 0, true, 0, 0},
        {{160, 0, 960, 720, 3}, 162, 2, true, 0, 0},
        {{160, 0, 960, 720, 3}, 163, 3, true, 1, 1},
        {{160, 0, 960, 720, 3}, 1119, 719, true, 319, 239},
        {{160, 0, 960, 720, 3}, 159, 10, false, -1, 3},
        {{160, 0, 960, 720, 3}, 157, 10, false, -1, 3},
        {{160, 0, 960, 720, 3}, 156, 10, false, -2, 3},
        {{160, 0, 960, 720, 3}, 1120, 10, false, 320, 3},
        {{66, 0, 867, 650, 0}, 338, 136, true, 100, 50},
        {{0, 90, 720, 540, 0}, 719, 89, false, 319, -1},
        {{0, 90, 720, 540, 0}, 0, 630, false, 0, 240},
    };
    for (const Point& p : points) {
        int32_t x = p.x, y = p.y;
        EXPECT_EQ(fitPoint(p.fit, &x, &y), p.on) << p.x << "," << p.y;
        EXPECT_EQ(x, p.pictureX) << p.x << "," << p.y;
        EXPECT_EQ(y, p.pictureY) << p.x << "," << p.y;
    }
}

// A picture in which neighbours differ: every pixel's colour comes from its place.
std::vector<uint16_t> pattern()
{
    std::vector<uint16_t> picture(320 * 240);
    uint32_t state = 12345;
    for (uint16_t& pixel : picture) {
        state = state * 1103515245u + 12345u;
        pixel = static_cast<uint16_t>(state >> 16);
    }
    return picture;
}

// One channel at the display's precision: red and blue 5 bits, green 6.
int channel(uint32_t rgb, int which)
{
    static const int shift[] = {16 + 3, 8 + 2, 3};
    static const int mask[] = {0x1F, 0x3F, 0x1F};
    return (rgb >> shift[which]) & mask[which];
}

int channel565(uint16_t pixel, int which)
{
    static const int shift[] = {11, 5, 0};
    static const int mask[] = {0x1F, 0x3F, 0x1F};
    return (pixel >> shift[which]) & mask[which];
}

// The picture's pixels that a screen pixel covers along one side: [first, last].
void covered(int at, int shown, int size, int* first, int* last)
{
    double from = static_cast<double>(at) * size / shown;
    double to = static_cast<double>(at + 1) * size / shown;
    *first = static_cast<int>(std::floor(from));
    *last = std::min(size - 1, static_cast<int>(std::ceil(to)) - 1);
}

TEST(ScreenFit, WholeMultiplesMakeEachPixelASquareOfItsOwnColour)
{
    std::vector<uint16_t> picture = pattern();
    for (int multiple : {1, 2, 3, 4, 6, 9}) {
        ScreenFit fit = {0, 0, 320 * multiple, 240 * multiple, multiple};
        std::vector<uint32_t> out(fit.w * fit.h);
        PictureScaler(fit).scale(&picture[0], 320, &out[0], fit.w);
        int wrong = 0;
        for (int y = 0; y < fit.h; ++y)
            for (int x = 0; x < fit.w; ++x)
                for (int c = 0; c < 3; ++c)
                    wrong += channel(out[y * fit.w + x], c) != channel565(picture[(y / multiple) * 320 + x / multiple], c);
        EXPECT_EQ(wrong, 0) << "x" << multiple;
    }
}

// At the size that fits: a screen pixel that lies within one pixel of the
// picture has exactly its colour (sharp), any other lies between the colours of
// the pixels it covers (smooth), and some do lie between (no nearest neighbour).
TEST(ScreenFit, TheSizeThatFitsIsSharpWithinEachPixelAndSmoothBetweenThem)
{
    std::vector<uint16_t> picture = pattern();
    for (const Screen& s : kScreens) {
        ScreenFit fit = screenFit(s.width, s.height, s.wholeOnly);
        if (fit.whole)
            continue;
        std::vector<uint32_t> out(fit.w * fit.h, 0xDEADBEEF);
        PictureScaler(fit).scale(&picture[0], 320, &out[0], fit.w);
        int notExact = 0, outside = 0, between = 0, within = 0;
        for (int y = 0; y < fit.h; ++y) {
            int top, bottom;
            covered(y, fit.h, 240, &top, &bottom);
            for (int x = 0; x < fit.w; ++x) {
                int left, right;
                covered(x, fit.w, 320, &left, &right);
                uint32_t shown = out[y * fit.w + x];
                bool blended = false;
                for (int c = 0; c < 3; ++c) {
                    int low = 255, high = 0;
                    for (int py = top; py <= bottom; ++py)
                        for (int px = left; px <= right; ++px) {
                            low = std::min(low, channel565(picture[py * 320 + px], c));
                            high = std::max(high, channel565(picture[py * 320 + px], c));
                        }
                    int value = channel(shown, c);
                    outside += value < low || value > high;
                    if (top == bottom && left == right)
                        notExact += value != low;
                    blended |= value != channel565(picture[top * 320 + left], c) &&
                               value != channel565(picture[bottom * 320 + right], c);
                }
                within += top == bottom && left == right;
                between += blended;
            }
        }
        EXPECT_EQ(notExact, 0) << s.width << "x" << s.height;
        EXPECT_EQ(outside, 0) << s.width << "x" << s.height;
        if (fit.w > 320) {
            EXPECT_GT(within, fit.w * fit.h / 10) << s.width << "x" << s.height;
        }
        EXPECT_GT(between, 0) << s.width << "x" << s.height;
    }
}

}  // namespace
