// The hand-over to the handheld's menu program, which replaces this process.
#include "toolkit/hand_over.h"

#include <cstdio>
#include <unistd.h>

void handOverToMenu()
{
    if (chdir("/usr/gp2x") != 0) {
        // the hand-over is tried all the same; a failed one shows below
    }
    // The menu program replaces this process: whatever is still buffered would be lost.
    fflush(stdout);
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(0));
}
