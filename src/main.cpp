// tessel: opens the device, runs the game's screens, and hands the handheld
// back to its menu program.
#include "toolkit/toolkit.h"

#include <cstdio>

int main()
{
    // Diagnostics reach a pipe or a file line by line, as they happen.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!toolkit.start()) {
        // Without a display no screen can run; the handheld still gets its menu back.
        toolkit.stop();
        return 1;
    }
    toolkit.stop();
    return 0;
}
