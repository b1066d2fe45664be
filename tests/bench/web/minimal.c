/* The smallest emscripten SDL page worth comparing with the game's: the same
   display, the title's picture loaded as the game loads it, one blit. */
#include <SDL.h>
#include <SDL_image.h>

int main(void)
{
    SDL_Surface* screen;
    SDL_Surface* loaded;
    SDL_Init(SDL_INIT_VIDEO);
    screen = SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    loaded = IMG_Load("res/about/back.bmp");
    if (loaded) {
        SDL_Surface* picture = SDL_ConvertSurface(loaded, screen->format, SDL_HWSURFACE);
        SDL_FreeSurface(loaded);
        SDL_BlitSurface(picture, NULL, screen, NULL);
        SDL_FreeSurface(picture);
    }
    SDL_Flip(screen);
    return 0;
}
