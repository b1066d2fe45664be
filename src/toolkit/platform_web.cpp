// The browser: emscripten's SDL 1.2 on the page's canvas. The JavaScript half
// of each of these lives in web/glue.js.
#include "toolkit/platform.h"

#include <cstdio>
#include <emscripten.h>

#include "toolkit/stick.h"
#include "toolkit/toolkit.h"

// Resolves at the next input; with a gamepad, at the next frame at the latest.
EM_ASYNC_JS(void, waitForInput, (), { await Module.tessel.waitForInput(); })
EM_ASYNC_JS(int, registerFont, (const char* path), { return await Module.tessel.registerFont(UTF8ToString(path)); })
EM_JS(void, announceGameOver, (), { Module.tessel.gameOver(); })
EM_JS(void, announceBoard, (const int32_t* cells, int left, int top, int pitch), {
    Module.tessel.board = cells ? {cells: Array.from(HEAP32.subarray(cells >> 2, (cells >> 2) + 16)), left: left,
                                   top: top, pitch: pitch} : null;
})

// The page sets up the sound (none) and names the tab itself.
void platformBeforeInit() {}

void platformBeforeDisplay() {}

Uint32 platformDisplayFlags()
{
    // The page lays the canvas out and scales it.
    return 0;
}

void platformIgnoreMouseMotion()
{
    // This SDL has no per-type filter; the poll drops motion like any other untranslated event.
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
        10, 11, 10, 11,               // shoulders and triggers: the handheld's L and R
        BUTTON_SELECT, BUTTON_START,  // back, start
        18, 18,                       // the sticks pressed: the handheld's stick pressed
        BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT,
        -1                            // the browser's own button stays the browser's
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

// The page turns a tap on a piece in line with the hole into that many moves.
void platformBoard(const int32_t* cells, int left, int top, int pitch)
{
    announceBoard(cells, left, top, pitch);
}

int platformClickSlides(int, int, int32_t*)
{
    // The page turns a click on a piece into the stick's pushes itself, as it does a tap.
    return 0;
}

bool platformFontUsable(const char* path)
{
    // Text is drawn by the canvas in the CSS family named after the font's path,
    // so the file must be registered under that name before anything is drawn.
    return registerFont(path) != 0;
}

void platformFontEngineQuit()
{
    // The browser draws the text; this SDL's font engine has nothing to shut down, and says so on the console.
}

void platformHandOver()
{
    fflush(stdout);
    announceGameOver();
}
