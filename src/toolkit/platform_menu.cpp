// The handheld and the desktop: the game hands the machine back to the
// handheld's menu program, which replaces this process.
#include "toolkit/platform.h"

#include <cstdio>
#include <unistd.h>

void platformHandOver()
{
    if (chdir("/usr/gp2x") != 0) {
        // the hand-over is tried all the same; a failed one shows below
    }
    // The menu program replaces this process: whatever is still buffered would be lost.
    fflush(stdout);
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(0));
}
