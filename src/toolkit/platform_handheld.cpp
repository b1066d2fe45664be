// The handheld: the game is the one program on the machine, full screen, with
// no window to name and nothing to share the processor with.
#include "toolkit/platform.h"

void platformBeforeInit() {}

void platformBeforeDisplay() {}

void platformIdle()
{
    // The loop spins: the next poll comes at once.
}
