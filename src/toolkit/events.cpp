// Input: SDL's events become the program's own ModuleEvent records.
#include "toolkit/toolkit.h"

#include "toolkit/platform.h"

// The keyboard stands in for the handheld's controls; -1 means "not a control".
static int32_t buttonForKey(SDLKey key)
{
    switch (key) {
    case SDLK_RETURN: return BUTTON_SELECT;
    case SDLK_ESCAPE: return BUTTON_START;
    case SDLK_a: return BUTTON_A;
    case SDLK_b: return BUTTON_B;
    case SDLK_x: return BUTTON_X;
    case SDLK_y: return BUTTON_Y;
    case SDLK_UP: return BUTTON_UP;
    case SDLK_DOWN: return BUTTON_DOWN;
    case SDLK_RIGHT: return BUTTON_RIGHT;
    case SDLK_LEFT: return BUTTON_LEFT;
    default: return -1;
    }
}

// A press of a handheld control, where the input stands for one.
static void pressed(ModuleEvent* event, int32_t button)
{
    if (button < 0)
        return;
    event->type = EVENT_BUTTON;
    event->button = button;
}

void Toolkit::flushEvents()
{
    SDL_Event scratch;
    while (SDL_PollEvent(&scratch)) {
    }
}

int Toolkit::pollEvent(ModuleEvent* event)
{
    if (!event)
        return 0;
    event->type = EVENT_NONE;
    SDL_Event raw;
    if (!SDL_PollEvent(&raw)) {
        platformIdle();
        return 1;
    }
    switch (raw.type) {
    case SDL_KEYDOWN:
        pressed(event, buttonForKey(raw.key.keysym.sym));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event->type = raw.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSE_DOWN : EVENT_MOUSE_UP;
        event->x = raw.button.x;
        event->y = raw.button.y;
        break;
    case SDL_JOYBUTTONDOWN:
        pressed(event, platformJoystickButton(raw.jbutton.button));
        break;
    case SDL_JOYAXISMOTION:
        // A gamepad's stick pushed far enough is a press of the handheld's stick.
        pressed(event, platformJoystickAxis(raw.jaxis.axis, raw.jaxis.value));
        break;
    default:
        // Releases, the window system's quit request and the rest are dropped:
        // the game ends only through START.
        break;
    }
    return 1;
}
