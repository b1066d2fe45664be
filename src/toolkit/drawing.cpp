// Pictures and text: blits, the current font and colour, and picture loading.
#include "toolkit/toolkit.h"

#include <cstdio>

#include "toolkit/display.h"
#include "toolkit/platform.h"
#include "toolkit/sdl_library.h"

void Toolkit::blit(SDL_Surface* destination, SDL_Surface* source, int sourceX, int sourceY,
                   int destinationX, int destinationY, int width, int height)
{
    // A missing picture draws nothing; not every SDL 1.2 refuses a null surface itself.
    if (!destination || !source)
        return;
    // Rectangles of our own: SDL clips them, and the caller's numbers stay as they were.
    SDL_Rect from = {static_cast<Sint16>(sourceX), static_cast<Sint16>(sourceY),
                     static_cast<Uint16>(width), static_cast<Uint16>(height)};
    SDL_Rect to = {static_cast<Sint16>(destinationX), static_cast<Sint16>(destinationY),
                   static_cast<Uint16>(width), static_cast<Uint16>(height)};
    SDL_BlitSurface(source, &from, destination, &to);
}

void Toolkit::drawString(SDL_Surface* destination, const char* text, int x, int y, SDL_Color colour)
{
    if (!font) {
        puts("tessel: Toolkit::drawString(): no font.");
        return;
    }
    SDL_Surface* textSurface = TTF_RenderText_Blended(font, text, colour);
    if (!textSurface) {
        puts("tessel: Toolkit::drawString(): couldn't create textSurface.");
        return;
    }
    SDL_Rect to = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(textSurface, NULL, destination, &to);
    SDL_FreeSurface(textSurface);
}

void Toolkit::drawString(SDL_Surface* destination, const char* text, int x, int y)
{
    drawString(destination, text, x, y, color);
}

void Toolkit::setColor(Uint8 red, Uint8 green, Uint8 blue)
{
    color.r = red;
    color.g = green;
    color.b = blue;
}

void Toolkit::setFont(TTF_Font* newFont)
{
    font = newFont;
}

TTF_Font* Toolkit::loadFont(const char* path, Uint8 pointSize)
{
    platformBeforeReading(path);
    TTF_Font* opened = libraryFontUsable(path) ? TTF_OpenFont(path, pointSize) : NULL;
    if (!opened)
        puts("tessel: Toolkit::loadFont(): couldn't load font.");
    return opened;
}

void Toolkit::freeFont()
{
    if (font)
        TTF_CloseFont(font);
    font = NULL;
}

PictureLoad loadPicture(const char* path, SDL_Surface** picture)
{
    *picture = NULL;
    platformBeforeReading(path);
    SDL_Surface* loaded = displayReadPicture(path);
    if (!loaded)
        return PICTURE_NO_FILE;
    // Without a display there is no format to convert to.
    if (toolkit.screen)
        *picture = displayConvert(loaded, toolkit.screen->format);
    SDL_FreeSurface(loaded);
    return *picture ? PICTURE_CONVERTED : PICTURE_NOT_CONVERTED;
}

bool loadBackground(const char* path, SDL_Surface** picture, const char* noFileLine, const char* notConvertedLine)
{
    switch (loadPicture(path, picture)) {
    case PICTURE_NO_FILE:
        puts(noFileLine);
        return false;
    case PICTURE_NOT_CONVERTED:
        puts(notConvertedLine);
        return false;
    case PICTURE_CONVERTED:
        break;
    }
    return true;
}

void paintBackground(SDL_Surface* picture)
{
    SDL_Surface* screen = toolkit.screen;
    if (!picture || picture->w < screen->w || picture->h < screen->h)
        SDL_FillRect(screen, NULL, 0);
    if (picture)
        toolkit.blit(screen, picture, 0, 0, 0, 0, picture->w, picture->h);
}
