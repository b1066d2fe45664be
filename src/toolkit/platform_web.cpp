// The browser: emscripten's SDL 1.2 on the page's canvas. The JavaScript half
// of each of these lives in web/glue.js.
#include "toolkit/platform.h"

#include <cstdio>
#include <emscripten.h>

#include "toolkit/stick.h"
#include "toolkit/toolkit.h"

// Resolves at the next input; with a gamepad, at the next frame at the latest.
EM_ASYNC_JS(void, waitForInput, (), { await Module.tessel.waitForInput(); })
// Once the game has held the page for a while, lets the page have its turn.
EM_ASYNC_JS(void, giveThePageItsTurn, (), { await Module.tessel.nextSlice(); })
// Whether the file at path is still on its way, in the data file the page fetches after the game.
EM_JS(int, fileComing, (const char* path), { return Module.tessel.fileComing(UTF8ToString(path)) ? 1 : 0; })
// Resolves once every file of the data file is in, or never will be.
EM_ASYNC_JS(void, waitForAllFiles, (), { await Module.tessel.allFiles(); })
// The page's hooks: the game is over; a click moved pieces, which the page buzzes for where a finger made it.
EM_JS(void, announceGameOver, (), { if (Module.onGameOver) Module.onGameOver(); })
EM_JS(void, announceClickSlid, (), { if (Module.onClickSlid) Module.onClickSlid(); })

// The page sets up the sound (none) and names the tab itself.
void platformBeforeInit() {}

// Starting the game takes a while on a slow phone: it is done in short tasks,
// between which the page answers and paints.
void platformBeforeDisplay()
{
    giveThePageItsTurn();
}

void platformBeforeReading(const char* path)
{
    giveThePageItsTurn();
    if (fileComing(path))
        waitForAllFiles();
}

void platformIdle()
{
    // A gamepad shows itself to the page only once one of its buttons was pressed.
    if (!toolkit.joystick && SDL_NumJoysticks() > 0)
        toolkit.joystick = SDL_JoystickOpen(0);
    waitForInput();
}

// The browser numbers a gamepad's buttons by the standard layout; the game
// knows the handheld's. Face buttons go by position: bottom A, right B, left X, top Y.
int32_t platformJoystickButton(Uint8 index)
{
    static const int8_t handheld[17] = {
        BUTTON_A, BUTTON_B, BUTTON_X, BUTTON_Y,
        BUTTON_L, BUTTON_R, BUTTON_L, BUTTON_R,      // shoulders and triggers
        BUTTON_SELECT, BUTTON_START,                 // back, start
        BUTTON_STICK_PRESSED, BUTTON_STICK_PRESSED,  // the sticks pressed
        BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT,
        -1                                           // the browser's own button stays the browser's
    };
    return index < sizeof handheld ? handheld[index] : -1;
}

int32_t platformJoystickAxis(Uint8 axis, Sint16 value)
{
    return stickPush(axis, value);
}

bool platformEndsOnQuit()
{
    // The page ends with its tab.
    return false;
}

// The page hands a tap on the game over as a mouse's left click, and a finger's
// tap that moves pieces buzzes, as a swipe does: the page knows which was a finger.
int platformClickSlides(const BoardOnScreen& board, int x, int y, int32_t* direction)
{
    int slides = clickSlides(board, x, y, direction);
    if (slides > 0)
        announceClickSlid();
    return slides;
}

void platformHandOver()
{
    fflush(stdout);
    announceGameOver();
}
