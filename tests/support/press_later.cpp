// Timed button presses for loop tests.
#include "support/press_later.h"

PressLater::PressLater(Uint8 button, Uint32 everyMs) : button(button)
{
    timer = SDL_AddTimer(everyMs, &PressLater::press, this);
}

PressLater::~PressLater()
{
    SDL_RemoveTimer(timer);
    SDL_Event scratch;
    while (SDL_PollEvent(&scratch)) {
    }
}

Uint32 PressLater::press(Uint32 interval, void* self)
{
    SDL_Event e = {};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.button = static_cast<PressLater*>(self)->button;
    SDL_PushEvent(&e);
    return interval;
}
