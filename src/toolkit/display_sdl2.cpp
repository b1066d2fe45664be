// SDL2: the screens draw into a 320x240 picture of our own, which SDL_Flip
// shows on the whole screen, its pixels made squares of whole screen pixels
// (the largest whole multiple that fits, centred on black) before SDL sees
// them, so that no renderer's rounding can make one pixel wider than another.
// Pads are read through SDL2's game controllers.
#include "toolkit/display.h"

#include <cstring>

#include "toolkit/platform.h"

namespace {

SDL_Window* window = NULL;
SDL_Renderer* renderer = NULL;
SDL_Texture* frame = NULL;  // the picture scaled, as large as it is shown
SDL_Surface* shown = NULL;  // the picture last flipped, to scale again when the screen changes
int scale = 0;
SDL_Rect placed = {0, 0, 0, 0};

void closeDisplay()
{
    if (frame)
        SDL_DestroyTexture(frame);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    SDL_FreeSurface(shown);
    frame = NULL;
    renderer = NULL;
    window = NULL;
    shown = NULL;
}

// Each pixel of the picture last flipped becomes a scale-by-scale square of the texture.
void scaleShown()
{
    void* pixels = NULL;
    int pitch = 0;
    if (SDL_LockTexture(frame, NULL, &pixels, &pitch) != 0)
        return;
    for (int y = 0; y < 240; ++y) {
        const Uint16* from = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch);
        Uint8* first = static_cast<Uint8*>(pixels) + y * scale * pitch;
        Uint16* to = reinterpret_cast<Uint16*>(first);
        for (int x = 0; x < 320; ++x)
            for (int copy = 0; copy < scale; ++copy)
                *to++ = from[x];
        for (int copy = 1; copy < scale; ++copy)
            memcpy(first + copy * pitch, first, 320 * scale * sizeof(Uint16));
    }
    SDL_UnlockTexture(frame);
}

// The largest whole multiple of 320x240 that the screen holds (at least 1),
// centred; a texture of a new size gets the last picture scaled anew.
bool fitToScreen()
{
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0)
        return false;
    int fits = width / 320 < height / 240 ? width / 320 : height / 240;
    if (fits < 1)
        fits = 1;
    placed.w = 320 * fits;
    placed.h = 240 * fits;
    placed.x = (width - placed.w) / 2;
    placed.y = (height - placed.h) / 2;
    if (fits == scale && frame)
        return true;
    if (frame)
        SDL_DestroyTexture(frame);
    scale = fits;
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 320 * scale, 240 * scale);
    if (!frame)
        return false;
    scaleShown();
    return true;
}

void present()
{
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, frame, NULL, &placed);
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
    // Every poll looks for new input, as on SDL 1.2: newer SDL2 would otherwise
    // end a run of polls where its queue stood when the run began, and a press
    // made meanwhile would wait for a later poll (or be thrown away by a flush).
    SDL_SetHint("SDL_POLL_SENTINEL", "0");
    window = SDL_CreateWindow("tessel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 240,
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
    // The icon is a nicety, for a window manager that shows one.
    SDL_Surface* icon = SDL_LoadBMP("res/icon.bmp");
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

void displayNotice(const SDL_Event& raw)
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
}

void displayPoint(int32_t* x, int32_t* y)
{
    if (scale < 1)
        return;
    // Whole pixels of the picture, also left of and above it (negative there).
    int fromLeft = *x - placed.x;
    int fromTop = *y - placed.y;
    *x = fromLeft >= 0 ? fromLeft / scale : -1 - (-1 - fromLeft) / scale;
    *y = fromTop >= 0 ? fromTop / scale : -1 - (-1 - fromTop) / scale;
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
