// The same work as the game up to its first frame, written straight on SDL:
// the device set up as the game does it, the title picture loaded the same way
// (read, converted to the display's format, original freed), painted, flipped.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cstdio>

int main(int, char**)
{
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen)
        return 1;
    SDL_ShowCursor(0);
    SDL_JoystickOpen(0);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    TTF_Init();
    puts("start");
    SDL_Surface* loaded = IMG_Load("res/about/back.bmp");
    SDL_Surface* title = loaded ? SDL_ConvertSurface(loaded, screen->format, SDL_HWSURFACE) : nullptr;
    SDL_FreeSurface(loaded);
    SDL_Rect all = {0, 0, 320, 240};
    SDL_BlitSurface(title, &all, screen, &all);
    SDL_Flip(screen);
    return 0;
}
