// The least an SDL 1.2 program can do to show a frame: initialise, open the
// same 320x240x16 double-buffered display, flip once.
#include <SDL.h>

int main(int, char**)
{
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen)
        return 1;
    SDL_Flip(screen);
    return 0;
}
