// The reference composer: load each picture, convert it, blit it where the
// game's layout puts it.
#include "support/compose.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdio>

#include "support/board_geometry.h"

namespace {

SDL_Surface* blackFrame()
{
    SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(frame, nullptr, 0);
    return frame;
}

// The frames' own pixel format: RGB 5-6-5, as on the display.
SDL_PixelFormat* frameFormat()
{
    static SDL_Surface* model = blackFrame();
    return model->format;
}

void put(SDL_Surface* frame, SDL_Surface* source, int x, int y, int w, int h)
{
    SDL_Rect from = {0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_Rect to = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(source, &from, frame, &to);
}

// Paints the screen's picture; whether there was one.
bool paintBackdrop(SDL_Surface* frame, const char* path)
{
    SDL_Surface* back = referencePicture(path);
    if (!back)
        return false;
    put(frame, back, 0, 0, back->w, back->h);
    SDL_FreeSurface(back);
    return true;
}

}  // namespace

SDL_Surface* referencePicture(const char* path)
{
    SDL_Surface* raw = IMG_Load(path);
    if (!raw)
        return nullptr;
    SDL_Surface* converted = SDL_ConvertSurface(raw, frameFormat(), SDL_SWSURFACE);
    SDL_FreeSurface(raw);
    return converted;
}

SDL_Surface* composeTitle()
{
    SDL_Surface* frame = blackFrame();
    paintBackdrop(frame, "res/about/back.bmp");
    return frame;
}

SDL_Surface* composeGame(const int32_t board[16], int32_t moves, bool flashing)
{
    SDL_Surface* frame = blackFrame();
    // Without its background the game loads neither pieces nor font.
    if (!paintBackdrop(frame, "res/back.bmp"))
        return frame;
    SDL_Surface* first = referencePicture("res/01.bmp");
    for (int cell = 0; cell < 16; ++cell) {
        if (board[cell] == 0)
            continue;
        char path[32];
        snprintf(path, sizeof path, "res/%02d.bmp", board[cell]);
        SDL_Surface* piece = referencePicture(path);
        if (!piece)
            continue;
        // Every piece is cut to the size of piece 1; without piece 1, to its own.
        SDL_Surface* size = first ? first : piece;
        put(frame, piece, kBoard.cellStart(cell % 4), kBoard.cellStart(cell / 4), size->w, size->h);
        SDL_FreeSurface(piece);
    }
    SDL_FreeSurface(first);

    if (!TTF_WasInit())
        TTF_Init();
    if (TTF_Font* font = TTF_OpenFont("res/crystal.ttf", 22)) {
        char counter[16];
        snprintf(counter, sizeof counter, "%06d", std::clamp(moves, 0, 999999));
        SDL_Color colour = flashing ? SDL_Color{255, 255, 255, 0} : SDL_Color{0, 255, 0, 0};
        SDL_Surface* text = TTF_RenderText_Blended(font, counter, colour);
        put(frame, text, 249, 8, text->w, text->h);
        SDL_FreeSurface(text);
        TTF_CloseFont(font);
    }
    return frame;
}
