/* What the port at rest is measured beside on the virtual handheld: the least an
 * SDL2 program does to wait for a pad as the game does, its pad opened as a game
 * controller and its one picture shown, blocked in SDL_WaitEvent until START. */
#include <SDL.h>

int main(void)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("at rest", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 240,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (!renderer)
        return 1;
    for (int pad = 0; pad < SDL_NumJoysticks(); ++pad)
        if (SDL_IsGameController(pad))
            SDL_GameControllerOpen(pad);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
            break;
    SDL_Quit();
    return 0;
}
