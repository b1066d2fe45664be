// SDL 1.2 below the display, wherever it is shown: a pad is joystick 0, and pictures
// are read by SDL_image.
#include "toolkit/display.h"

#include <SDL_image.h>

#include "toolkit/platform.h"

Uint32 displayInitFlags()
{
    return SDL_INIT_AUDIO;
}

void displayNameWindow(const char* name, const char* iconPath)
{
    SDL_WM_SetCaption(name, name);
    SDL_Surface* icon = IMG_Load(iconPath);
    if (!icon)
        return;
    SDL_WM_SetIcon(icon, NULL);
    SDL_FreeSurface(icon);
}

SDL_Joystick* padsOpen()
{
    return SDL_JoystickOpen(0);
}

int32_t padButton(const SDL_Event& raw)
{
    switch (raw.type) {
    case SDL_JOYBUTTONDOWN: return platformJoystickButton(raw.jbutton.button);
    // A gamepad's stick pushed far enough is a press of the handheld's stick.
    case SDL_JOYAXISMOTION: return platformJoystickAxis(raw.jaxis.axis, raw.jaxis.value);
    default: return -1;
    }
}

bool keyRepeated(const SDL_Event&)
{
    // SDL 1.2 repeats no key unless asked to.
    return false;
}

SDL_Surface* displayReadPicture(const char* path)
{
    return IMG_Load(path);
}

SDL_Surface* displayConvert(SDL_Surface* picture, SDL_PixelFormat* format)
{
    return SDL_ConvertSurface(picture, format, SDL_HWSURFACE);
}
