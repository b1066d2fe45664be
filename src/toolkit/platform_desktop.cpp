// The desktop: a window among others, of any size or the whole screen, a mouse
// that moves the piece it clicks, and any gamepad, read by where its buttons sit,
// as the browser reads one.
#include "toolkit/platform.h"

#include <stdlib.h>

#include "toolkit/controller_layout.h"
#include "toolkit/display.h"
#include "toolkit/hand_over.h"
#include "toolkit/stick.h"

void platformBeforeInit()
{
    // The game makes no sound: without this, SDL opens a sound driver anyway,
    // and where there is no sound device ALSA fills the console with errors.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Where sdl12-compat is below SDL 1.2's interface, it numbers a pad's buttons
    // by SDL2's controller layout, which SDL2 knows for nearly every pad, instead
    // of by the pad's own numbers. SDL2 itself reads neither setting.
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 1);
    // Wherever sdl12-compat scales the picture up, its pixels stay sharp; a player may choose otherwise.
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    // Full screen is the desktop at its own size: the classic SDL 1.2 would
    // otherwise switch the display to another mode where X has one.
    setenv("SDL_VIDEO_X11_VIDMODE", "0", 0);
}

void platformBeforeDisplay()
{
    // Without video there is no window, and SDL 1.2 would crash on a window's icon.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        displayNameWindow("tessel", "res/icon.bmp");
}

void platformBeforeReading(const char*)
{
    // Every file is on the machine, and the game owns its thread: nothing waits.
}

void platformIdle()
{
    // Sleeps until something is queued, and leaves it there for the next poll.
    SDL_WaitEvent(NULL);
}

// Only sdl12-compat, which reports 1.2.50 and later, hands a pad over by its
// layout. The classic SDL 1.2 gives the pad's own numbers, which mean
// something else on every pad: its pad is left alone rather than misread.
static bool padLayoutKnown()
{
    return SDL_Linked_Version()->patch >= 50;
}

int32_t platformJoystickButton(Uint8 index)
{
    return padLayoutKnown() ? controllerButton(index) : -1;
}

int32_t platformJoystickAxis(Uint8 axis, Sint16 value)
{
    return padLayoutKnown() ? stickPush(axis, value) : -1;
}

// A window's close button, SIGINT and SIGTERM end the game as START does: a
// desktop program that ignored them would look hung.
bool platformEndsOnQuit()
{
    return true;
}

int platformClickSlides(const BoardOnScreen& board, int x, int y, int32_t* direction)
{
    return clickSlides(board, x, y, direction);
}

// As on the handheld: where the machine has the handheld's menu program, it takes
// over; elsewhere the hand-over fails and the game ends.
void platformHandOver()
{
    handOverToMenu();
}
