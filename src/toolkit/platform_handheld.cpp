// The handheld: the game is the one program on the machine, full screen, with
// no window to name and nothing to share the processor with.
#include "toolkit/platform.h"

void platformBeforeInit() {}

void platformBeforeDisplay() {}

void platformIdle()
{
    // The loop spins: the next poll comes at once.
}

// The handheld's own controls: a button's index is its code.
int32_t platformJoystickButton(Uint8 index)
{
    return index;
}

int32_t platformJoystickAxis(Uint8, Sint16)
{
    // The handheld's stick is buttons; it has no axes.
    return -1;
}

// SDL2 builds of the handheld's own platform (the tests') know no controller layout.
int32_t platformControllerButton(Uint8)
{
    return -1;
}

int32_t platformControllerAxis(Uint8, Sint16)
{
    return -1;
}

// SIGINT and SIGTERM become a quit request, which the handheld drops: only START ends the game.
bool platformEndsOnQuit()
{
    return false;
}

void platformBoard(const int32_t*, int, int, int)
{
    // No touch screen: a piece moves by the stick alone.
}

int platformClickSlides(int, int, int32_t*)
{
    // A mouse press stays a mouse press.
    return 0;
}
