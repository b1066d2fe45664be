// Where the 320x240 picture goes on a screen of any size, and its pixels
// scaled to fill that place: by a whole multiple where that comes near the
// size that fits, by the size that fits elsewhere, its pixels kept sharp.
#ifndef TESSEL_SCREEN_FIT_H
#define TESSEL_SCREEN_FIT_H

#include <stdint.h>

struct ScreenFit {
    int x, y, w, h;  // the picture's rectangle on the screen, centred
    int whole;       // its whole multiple, or 0 where it is shown at the size that fits
};

// The largest whole multiple where it reaches 90 % of the size that fits
// (always, with wholeOnly), and the size that fits elsewhere; 4:3, centred.
ScreenFit screenFit(int screenWidth, int screenHeight, bool wholeOnly);

// A window's first size on a desktop of this size: the largest whole multiple of
// the picture within two thirds of its width and of its height, and at least once.
int windowMultiple(int desktopWidth, int desktopHeight);

// A point of the screen as the picture's pixel under it (left of and above the
// picture negative, right of and below it past its size); whether it is on the picture.
bool fitPoint(const ScreenFit& fit, int32_t* x, int32_t* y);

// Scales a 320x240 RGB 5-6-5 picture to a fit's size as 32-bit XRGB: each pixel a
// square of whole screen pixels, or at the size that fits a sharp bilinear
// reduction (the picture enlarged by the next whole multiple with sharp
// pixels, then smoothly reduced to the screen).
class PictureScaler {
public:
    explicit PictureScaler(const ScreenFit& fit);
    ~PictureScaler();
    // pitches in pixels
    void scale(const uint16_t* picture, int picturePitch, uint32_t* out, int outPitch) const;
    // The same for the rows of the result from first to last alone.
    void scaleRows(const uint16_t* picture, int picturePitch, uint32_t* out, int outPitch, int first,
                   int last) const;
    // The result's columns (across) or rows that the picture's columns or rows
    // from first to last have a part in: *shownFirst to *shownLast; false for none.
    bool shownSpan(bool across, int first, int last, int* shownFirst, int* shownLast) const;

private:
    // For each column or row of the result: the picture's two that it blends,
    // and the second one's weight out of 256.
    struct Tap {
        int first, second, weight;
    };
    int width, height;
    int whole;  // the fit's whole multiple, or 0
    Tap* columns;
    Tap* rows;
    uint32_t* lines;   // two rows of the result's width, blended into one
    uint32_t* source;  // one row of the picture, as 32-bit XRGB
    static Tap* taps(int pictureSize, int shownSize, int multiple);
    void scaleRow(const uint16_t* line, uint32_t* into) const;
    PictureScaler(const PictureScaler&);
    PictureScaler& operator=(const PictureScaler&);
};

#endif
