// Test entry for suites that need the device: the toolkit is started once,
// on the dummy display, before any test runs.
#include <gtest/gtest.h>

#include "support/capture.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    StdoutCapture quiet;
    bool started = toolkit.start();
    quiet.text();
    if (!started) {
        fprintf(stderr, "the toolkit did not start; are SDL_VIDEODRIVER=dummy and SDL_AUDIODRIVER=dummy set?\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
