// tessel: opens the device, runs the title screen (and from it the game), and
// hands the handheld back to its menu program.
#include <cstdio>

#include "modules/module_about.h"

int main()
{
    // Diagnostics reach a pipe or a file line by line, as they happen.
    setvbuf(stdout, NULL, _IOLBF, 0);
    if (!toolkit.start()) {
        // Without a display no screen can run; the handheld still gets its menu back.
        toolkit.stop();
        return 1;
    }
    ModuleTitle title;
    title.setup();
    title.run();
    toolkit.stop();
    return 0;
}
