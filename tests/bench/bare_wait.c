/* What the game's idle load and key-to-frame time are measured beside: the
 * least an SDL 1.2 program does to wait for keys, blocked in SDL_WaitEvent,
 * on the same 320x240x16 double-buffered display, repainting at each key.
 * With --same-subsystems it starts SDL's timer, audio and joystick too, as the game does. */
#include <SDL.h>
#include <string.h>

int main(int argc, char** argv)
{
    Uint32 more = argc > 1 && strcmp(argv[1], "--same-subsystems") == 0
                      ? SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK
                      : 0;
    SDL_Init(SDL_INIT_VIDEO | more);
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen)
        return 1;
    Uint32 shade = 0;
    SDL_Event event;
    for (;;) {
        SDL_FillRect(screen, NULL, shade);
        SDL_Flip(screen);
        do {
            if (!SDL_WaitEvent(&event))
                return 1;
        } while (event.type != SDL_KEYDOWN);
        shade ^= 0x1f;
    }
}
