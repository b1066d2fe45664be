// The picture's place and scale on a screen of any size (screen_fit.h).
#include "toolkit/screen_fit.h"

#include <stdlib.h>
#include <string.h>

namespace {

const int WIDTH = 320;
const int HEIGHT = 240;

uint32_t channels(uint16_t pixel)
{
    uint32_t red = (pixel >> 11) & 0x1F;
    uint32_t green = (pixel >> 5) & 0x3F;
    uint32_t blue = pixel & 0x1F;
    return ((red << 3 | red >> 2) << 16) | ((green << 2 | green >> 4) << 8) | (blue << 3 | blue >> 2);
}

uint32_t blend(uint32_t first, uint32_t second, int weight)
{
    if (weight == 0)
        return first;
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = (first >> shift) & 0xFF;
        int b = (second >> shift) & 0xFF;
        mixed |= static_cast<uint32_t>(a + (((b - a) * weight + 128) >> 8)) << shift;
    }
    return mixed;
}

}  // namespace

ScreenFit screenFit(int screenWidth, int screenHeight, bool wholeOnly)
{
    ScreenFit fit;
    int whole = screenWidth / WIDTH < screenHeight / HEIGHT ? screenWidth / WIDTH : screenHeight / HEIGHT;
    // The size that fits, to the nearest pixel: as wide or as high as the screen.
    if (screenWidth * HEIGHT <= screenHeight * WIDTH) {
        fit.w = screenWidth;
        fit.h = (screenWidth * HEIGHT * 2 + WIDTH) / (WIDTH * 2);
    } else {
        fit.h = screenHeight;
        fit.w = (screenHeight * WIDTH * 2 + HEIGHT) / (HEIGHT * 2);
    }
    if (wholeOnly || (whole >= 1 && whole * WIDTH * 10 >= fit.w * 9)) {
        fit.whole = whole < 1 ? 1 : whole;
        fit.w = WIDTH * fit.whole;
        fit.h = HEIGHT * fit.whole;
    } else {
        fit.whole = 0;
    }
    fit.x = (screenWidth - fit.w) / 2;
    fit.y = (screenHeight - fit.h) / 2;
    return fit;
}

int windowMultiple(int desktopWidth, int desktopHeight)
{
    int across = desktopWidth * 2 / (3 * WIDTH);
    int down = desktopHeight * 2 / (3 * HEIGHT);
    int multiple = across < down ? across : down;
    return multiple < 1 ? 1 : multiple;
}

bool fitPoint(const ScreenFit& fit, int32_t* x, int32_t* y)
{
    if (fit.w < 1 || fit.h < 1)
        return false;
    int fromLeft = (*x - fit.x) * WIDTH;
    int fromTop = (*y - fit.y) * HEIGHT;
    *x = fromLeft >= 0 ? fromLeft / fit.w : -1 - (-1 - fromLeft) / fit.w;
    *y = fromTop >= 0 ? fromTop / fit.h : -1 - (-1 - fromTop) / fit.h;
    return *x >= 0 && *x < WIDTH && *y >= 0 && *y < HEIGHT;
}

// Plain memory: the standard containers would bring the C++ library's string
// and exception code into the port's game.
PictureScaler::PictureScaler(const ScreenFit& fit) : width(fit.w), height(fit.h), whole(fit.whole)
{
    int multiple = fit.whole;
    if (multiple == 0) {
        // The next whole multiple above the size that fits.
        multiple = fit.w / WIDTH + 1;
    }
    columns = taps(WIDTH, fit.w, multiple);
    rows = taps(HEIGHT, fit.h, multiple);
    lines = static_cast<uint32_t*>(malloc(2 * sizeof(uint32_t) * fit.w));
    source = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * WIDTH));
}

PictureScaler::~PictureScaler()
{
    free(columns);
    free(rows);
    free(lines);
    free(source);
}

PictureScaler::Tap* PictureScaler::taps(int pictureSize, int shownSize, int multiple)
{
    Tap* found = static_cast<Tap*>(malloc(sizeof(Tap) * shownSize));
    if (!found)
        return NULL;
    int enlarged = pictureSize * multiple;
    for (int at = 0; at < shownSize; ++at) {
        Tap& tap = found[at];
        if (enlarged == shownSize) {
            tap.first = tap.second = at / multiple;
            tap.weight = 0;
            continue;
        }
        // The middle of this pixel on the enlarged picture, in 256ths of its pixels,
        // less half a pixel: between the two enlarged pixels it blends.
        int middle = static_cast<int>((2 * at + 1) * 256.0 * enlarged / (2.0 * shownSize)) - 128;
        if (middle < 0)
            middle = 0;
        int left = middle >> 8;
        int right = left + 1 < enlarged ? left + 1 : left;
        tap.first = left / multiple;
        tap.second = right / multiple;
        tap.weight = tap.first == tap.second ? 0 : (middle & 0xFF);
    }
    return found;
}

// Each of the picture's pixels is converted once a row (a loop the compiler can
// make parallel): at a whole multiple it is then copied that many times, at the
// size that fits blended with its neighbour.
void PictureScaler::scaleRow(const uint16_t* line, uint32_t* into) const
{
    uint32_t* converted = whole == 1 ? into : source;
    for (int x = 0; x < WIDTH; ++x)
        converted[x] = channels(line[x]);
    if (whole == 1)
        return;
    switch (whole) {
    case 0:
        break;
    // The window's usual multiples, each a loop of its own that the compiler makes parallel.
    case 2:
        for (int x = 0; x < WIDTH; x += 2) {
            const uint32_t first = source[x];
            const uint32_t second = source[x + 1];
            into[2 * x] = first;
            into[2 * x + 1] = first;
            into[2 * x + 2] = second;
            into[2 * x + 3] = second;
        }
        return;
    case 3:
        for (int x = 0; x < WIDTH; ++x)
            into[3 * x] = into[3 * x + 1] = into[3 * x + 2] = source[x];
        return;
    case 4:
        for (int x = 0; x < WIDTH; ++x)
            into[4 * x] = into[4 * x + 1] = into[4 * x + 2] = into[4 * x + 3] = source[x];
        return;
    default:
        for (int x = 0; x < WIDTH; ++x) {
            const uint32_t pixel = source[x];
            for (int copy = 0; copy < whole; ++copy)
                into[copy] = pixel;
            into += whole;
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        const Tap& tap = columns[x];
        into[x] = blend(source[tap.first], source[tap.second], tap.weight);
    }
}

void PictureScaler::scale(const uint16_t* picture, int picturePitch, uint32_t* out, int outPitch) const
{
    scaleRows(picture, picturePitch, out, outPitch, 0, height - 1);
}

void PictureScaler::scaleRows(const uint16_t* picture, int picturePitch, uint32_t* out, int outPitch, int from,
                              int to) const
{
    if (!columns || !rows || !lines || !source)
        return;
    uint32_t* first = lines;
    uint32_t* second = lines + width;
    if (from < 0)
        from = 0;
    for (int y = from; y <= to && y < height; ++y) {
        const Tap& tap = rows[y];
        uint32_t* into = out + y * outPitch;
        // A row made of the same picture rows as the one above (a whole multiple's
        // square of pixels) is a copy of it.
        if (y > from && tap.first == rows[y - 1].first && tap.second == rows[y - 1].second &&
            tap.weight == rows[y - 1].weight) {
            memcpy(into, into - outPitch, width * sizeof(uint32_t));
            continue;
        }
        scaleRow(picture + tap.first * picturePitch, tap.weight ? first : into);
        if (!tap.weight)
            continue;
        scaleRow(picture + tap.second * picturePitch, second);
        for (int x = 0; x < width; ++x)
            into[x] = blend(first[x], second[x], tap.weight);
    }
}

bool PictureScaler::shownSpan(bool across, int first, int last, int* shownFirst, int* shownLast) const
{
    const Tap* taps = across ? columns : rows;
    int size = across ? width : height;
    *shownFirst = -1;
    *shownLast = -1;
    if (!taps)
        return false;
    // The taps go on from the picture's first pixel to its last: past last, none has a part.
    for (int at = 0; at < size && taps[at].first <= last; ++at) {
        if (taps[at].second < first)
            continue;
        if (*shownFirst < 0)
            *shownFirst = at;
        *shownLast = at;
    }
    return *shownFirst >= 0;
}
