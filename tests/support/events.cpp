// SDL events as the suites push them.
#include "support/events.h"

SDL_Event keyboardEvent(Uint32 type, SDLKey sym, SDLMod mod)
{
    SDL_Event e = plainEvent(type);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event joystickEvent(Uint32 type, Uint8 button)
{
    SDL_Event e = plainEvent(type);
    e.jbutton.button = button;
    return e;
}

SDL_Event joystickPress(Uint8 button)
{
    return joystickEvent(SDL_JOYBUTTONDOWN, button);
}

SDL_Event mouseEvent(Uint32 type, Uint8 button, int x, int y)
{
    screenPoint(x, y);
    SDL_Event e = plainEvent(type);
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Every kind's record begins with the kind, which this sets for all of them.
SDL_Event plainEvent(Uint32 type)
{
    SDL_Event e = {};
    e.type = type;
    return e;
}

int pendingEvents()
{
    SDL_Event peek[64];
    return SDL_PeepEvents(peek, 64, SDL_PEEKEVENT, SDL_ALLEVENTS);
}
