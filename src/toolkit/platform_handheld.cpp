// The handheld: the game is the one program on the machine, full screen, with
// no window to name and nothing to share the processor with.
#include "toolkit/platform.h"


#include "toolkit/hand_over.h"

void platformBeforeInit() {}

void platformBeforeDisplay() {}

void platformBeforeReading(const char*)
{
    // Every file is on the machine, and the game owns the machine: nothing waits.
}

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

// SIGINT and SIGTERM become a quit request, which the handheld drops: only START ends the game.
bool platformEndsOnQuit()
{
    return false;
}

int platformClickSlides(const BoardOnScreen&, int, int, int32_t*)
{
    // A mouse press stays a mouse press: a piece moves by the stick alone.
    return 0;
}

void platformHandOver()
{
    handOverToMenu();
}
