// SDL2: the screens draw into a 320x240 picture of our own, which SDL_Flip
// scales to the whole screen by the largest whole multiple that fits, with its
// shape kept and sharp pixels; pads are read through SDL2's game controllers.
#include "toolkit/display.h"

#include "toolkit/platform.h"

namespace {

SDL_Window* window = NULL;
SDL_Renderer* renderer = NULL;
SDL_Texture* frame = NULL;

void closeDisplay()
{
    if (frame)
        SDL_DestroyTexture(frame);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    frame = NULL;
    renderer = NULL;
    window = NULL;
}

// Shows the last frame again, scaled as ever, without taking a new one.
void present()
{
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, frame, NULL, NULL);
    SDL_RenderPresent(renderer);
}

void padArrived(int device)
{
    if (!SDL_IsGameController(device))
        return;
    if (SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(device)))
        return;
    SDL_GameControllerOpen(device);
}

void padLeft(SDL_JoystickID id)
{
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(id);
    if (pad)
        SDL_GameControllerClose(pad);
}

}  // namespace

Uint32 displayInitFlags()
{
    return SDL_INIT_GAMECONTROLLER;
}

SDL_Surface* displayOpen()
{
    // Scaled up, a pixel stays a sharp square of whole screen pixels.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Every poll looks for new input, as on SDL 1.2: newer SDL2 would otherwise
    // end a run of polls where its queue stood when the run began, and a press
    // made meanwhile would wait for a later poll (or be thrown away by a flush).
    SDL_SetHint("SDL_POLL_SENTINEL", "0");
    window = SDL_CreateWindow("tessel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 240,
                              SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (window)
        renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer)
        frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 320, 240);
    SDL_Surface* screen = frame ? SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 16, SDL_PIXELFORMAT_RGB565) : NULL;
    if (!screen || SDL_RenderSetLogicalSize(renderer, 320, 240) != 0 ||
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0) {
        SDL_FreeSurface(screen);
        closeDisplay();
        return NULL;
    }
    // The icon is a nicety, for a window manager that shows one.
    SDL_Surface* icon = SDL_LoadBMP("res/icon.bmp");
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_FillRect(screen, NULL, 0);
    SDL_UpdateTexture(frame, NULL, screen->pixels, screen->pitch);
    return screen;
}

extern "C" int SDL_Flip(SDL_Surface* screen)
{
    if (!screen || !frame)
        return -1;
    SDL_UpdateTexture(frame, NULL, screen->pixels, screen->pitch);
    present();
    return 0;
}

SDL_Joystick* padsOpen()
{
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
        padArrived(device);
    return SDL_JoystickOpen(0);
}

void displayNotice(const SDL_Event& raw)
{
    switch (raw.type) {
    case SDL_CONTROLLERDEVICEADDED:
        padArrived(raw.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        padLeft(raw.cdevice.which);
        break;
    case SDL_WINDOWEVENT:
        // A window shown, uncovered or resized may have lost what was presented.
        if (frame)
            present();
        break;
    default:
        break;
    }
}

int32_t padButton(const SDL_Event& raw)
{
    switch (raw.type) {
    case SDL_JOYBUTTONDOWN: return platformJoystickButton(raw.jbutton.button);
    case SDL_JOYAXISMOTION: return platformJoystickAxis(raw.jaxis.axis, raw.jaxis.value);
    case SDL_CONTROLLERBUTTONDOWN: return platformControllerButton(raw.cbutton.button);
    case SDL_CONTROLLERAXISMOTION: return platformControllerAxis(raw.caxis.axis, raw.caxis.value);
    default: return -1;
    }
}

bool keyRepeated(const SDL_Event& raw)
{
    return raw.key.repeat != 0;
}

SDL_Surface* displayReadPicture(const char* path)
{
    // Every picture of the game is a BMP file, which SDL reads itself.
    return SDL_LoadBMP(path);
}

SDL_Surface* displayConvert(SDL_Surface* picture, SDL_PixelFormat* format)
{
    return SDL_ConvertSurface(picture, format, 0);
}

bool padLayoutKnown()
{
    return true;
}
