// Test entry for suites that need the device: the toolkit is started once,
// on the dummy display, before any test runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/capture.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // In-process tests draw on the dummy display and play no sound.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StdoutCapture quiet;
    bool started = toolkit.start();
    quiet.text();
    if (!started) {
        fprintf(stderr, "the toolkit did not start on the dummy display\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
