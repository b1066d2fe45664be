// SDL2: the screens draw into a 320x240 picture of our own, which SDL_Flip
// shows on the whole screen, scaled by the game's own code before SDL sees it
// (screen_fit.h), so that no renderer's rounding or filtering decides how its
// pixels look. Pads are read through SDL2's game controllers.
#include "toolkit/display.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/platform.h"
#include "toolkit/screen_fit.h"

namespace {

SDL_Window* window = NULL;
SDL_Renderer* renderer = NULL;
SDL_Texture* frame = NULL;  // the picture scaled, as large as it is shown
SDL_Surface* shown = NULL;  // the picture last flipped, to scale again when the screen changes
PictureScaler* scaler = NULL;
ScreenFit placed = {0, 0, 0, 0, 0};
// A player who wants each pixel a square of whole screen pixels on every screen says so here.
bool wholeOnly = false;
// What the platform named its window, for when it is made.
const char* windowName = "";
const char* windowIcon = NULL;

void closeDisplay()
{
    if (frame)
        SDL_DestroyTexture(frame);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    SDL_FreeSurface(shown);
    delete scaler;
    scaler = NULL;
    frame = NULL;
    renderer = NULL;
    window = NULL;
    shown = NULL;
}

void scaleShown()
{
    void* pixels = NULL;
    int pitch = 0;
    if (SDL_LockTexture(frame, NULL, &pixels, &pitch) != 0)
        return;
    scaler->scale(static_cast<const uint16_t*>(shown->pixels), shown->pitch / 2, static_cast<uint32_t*>(pixels),
                  pitch / 4);
    SDL_UnlockTexture(frame);
}

// The picture's place on the screen as it is now; a texture of a new size gets
// the last picture scaled anew.
bool fitToScreen()
{
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0)
        return false;
    ScreenFit fit = screenFit(width, height, wholeOnly);
    bool sameSize = frame && fit.w == placed.w && fit.h == placed.h && fit.whole == placed.whole;
    placed = fit;
    if (sameSize)
        return true;
    if (frame)
        SDL_DestroyTexture(frame);
    delete scaler;
    scaler = new PictureScaler(placed);
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, placed.w, placed.h);
    if (!frame)
        return false;
    scaleShown();
    return true;
}

void present()
{
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect at = {placed.x, placed.y, placed.w, placed.h};
    SDL_RenderCopy(renderer, frame, NULL, &at);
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

void displayNameWindow(const char* name, const char* iconPath)
{
    windowName = name;
    windowIcon = iconPath;
}

SDL_Surface* displayOpen()
{
    // Every poll looks for new input, as on SDL 1.2: newer SDL2 would otherwise
    // end a run of polls where its queue stood when the run began, and a press
    // made meanwhile would wait for a later poll (or be thrown away by a flush).
    SDL_SetHint("SDL_POLL_SENTINEL", "0");
    const char* scale = getenv("TESSEL_SCALE");
    wholeOnly = scale && strcmp(scale, "whole") == 0;
    window = SDL_CreateWindow(windowName, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 240,
                              SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (window)
        renderer = SDL_CreateRenderer(window, -1, 0);
    // Both start black: SDL clears a new surface.
    shown = renderer ? SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 16, SDL_PIXELFORMAT_RGB565) : NULL;
    SDL_Surface* screen = shown ? SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 16, SDL_PIXELFORMAT_RGB565) : NULL;
    if (!screen || !fitToScreen()) {
        SDL_FreeSurface(screen);
        closeDisplay();
        return NULL;
    }
    SDL_Surface* icon = windowIcon ? SDL_LoadBMP(windowIcon) : NULL;
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    return screen;
}

extern "C" int SDL_Flip(SDL_Surface* screen)
{
    if (!screen || !frame)
        return -1;
    SDL_BlitSurface(screen, NULL, shown, NULL);
    scaleShown();
    present();
    return 0;
}

SDL_Joystick* padsOpen()
{
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
        padArrived(device);
    return SDL_JoystickOpen(0);
}

bool displayNotice(const SDL_Event& raw)
{
    switch (raw.type) {
    // A pad says it arrived as a joystick, and again as a controller where SDL2
    // already knows its layout then; whichever comes, it is opened once.
    case SDL_JOYDEVICEADDED:
        padArrived(raw.jdevice.which);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        padArrived(raw.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        padLeft(raw.cdevice.which);
        break;
    case SDL_WINDOWEVENT:
        // A window shown, uncovered or resized may have lost what was shown, or
        // now holds another multiple of it.
        if (frame && fitToScreen())
            present();
        break;
    default:
        break;
    }
    return false;
}

bool displayPoint(int32_t* x, int32_t* y)
{
    // A press beside the picture stays a press, at a point outside it.
    fitPoint(placed, x, y);
    return true;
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
