// A native SDL and SDL_ttf below the game: the handheld's, the desktop's, today's handhelds'.
#include "toolkit/sdl_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

void libraryIgnoreMouseMotion()
{
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}

bool libraryFontUsable(const char*)
{
    // SDL_ttf reads the file itself and says when it cannot.
    return true;
}

void libraryFontEngineQuit()
{
    TTF_Quit();
}
