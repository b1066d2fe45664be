// Opening and closing the device, each case in a child with a fresh SDL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/capture.h"
#include "toolkit/toolkit.h"

// There is no joystick here, nor the handheld's display: these wrappers note
// what the toolkit asks of SDL, and play the handheld's joystick 0.
extern "C" void __real_SDL_JoystickClose(SDL_Joystick* joystick);
// Only the address of this int is used, as a non-null handle that is distinct from a real
// joystick's. SDL must never be given it to look into.
static int handheldStick;
static SDL_Joystick* const kHandheldStick = reinterpret_cast<SDL_Joystick*>(&handheldStick);
static std::string joystickCalls;
extern "C" SDL_Surface* __real_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags);
static std::string modeAskedFor;
// The linker's --wrap option sends calls of SDL_SetVideoMode here and binds the __real_ name to
// SDL's own function, so the test must be linked with that option for each wrapped call.
extern "C" SDL_Surface* __wrap_SDL_SetVideoMode(int width, int height, int bpp, Uint32 flags)
{
    modeAskedFor = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bpp);
    // Compared whole, not bit by bit: one more or one fewer flag leaves the suffix off.
    if (flags == (SDL_HWSURFACE | SDL_DOUBLEBUF))
        modeAskedFor += " in video memory, double-buffered";
    return __real_SDL_SetVideoMode(width, height, bpp, flags);
}
extern "C" SDL_Joystick* __wrap_SDL_JoystickOpen(int index)
{
    joystickCalls += "open " + std::to_string(index) + ";";
    return index == 0 ? kHandheldStick : nullptr;
}
extern "C" void __wrap_SDL_JoystickClose(SDL_Joystick* joystick)
{
    joystickCalls += joystick == kHandheldStick ? "close the handheld's;" : "close another;";
    if (joystick != kHandheldStick)
        __real_SDL_JoystickClose(joystick);
}

namespace {

// What a started toolkit left behind, as lines the parent can compare.
void reportState()
{
    // SDL_QUERY reads a setting without changing it; 0 here means the cursor is hidden.
    printf("cursor=%d\n", SDL_ShowCursor(SDL_QUERY));
    printf("motion=%s\n", SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY) == SDL_IGNORE ? "ignored" : "queued");
    printf("colour=%d,%d,%d\n", toolkit.color.r, toolkit.color.g, toolkit.color.b);
    printf("ttf=%d\n", TTF_WasInit());
    printf("joystick=%s %s\n", joystickCalls.c_str(), toolkit.joystick == kHandheldStick ? "held" : "not held");
    printf("asked for %s\n", modeAskedFor.c_str());
    // This reads through toolkit.screen, so call reportState() only after a start() that
    // succeeded.
    printf("screen=%dx%dx%d\n", toolkit.screen->w, toolkit.screen->h, toolkit.screen->format->BitsPerPixel);
}

}  // namespace

TEST(ToolkitStart, BeforeStartNothingIsOpen)
{
    ChildRun run = runInChild([] {
        printf("%d %d %d %d%d%d\n", toolkit.screen == nullptr, toolkit.joystick == nullptr, toolkit.font == nullptr,
               toolkit.color.r, toolkit.color.g, toolkit.color.b);
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "1 1 1 000\n");
}

TEST(ToolkitStart, SuccessOpensTheDisplayAndSaysSoOnce)
{
    ChildRun run = runInChild([] {
        // A colour other than black, so that 0,0,0 in the report can only come from start()
        // resetting it.
        toolkit.setColor(10, 20, 30);
        bool ok = toolkit.start();
        printf("result=%d\n", ok);
        reportState();
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "tessel: Toolkit::start()\n"
              "result=1\n"
              "cursor=0\n"
              "motion=ignored\n"
              "colour=0,0,0\n"
              "ttf=1\n"
              "joystick=open 0; held\n"
              "asked for 320x240x16 in video memory, double-buffered\n"
              "screen=320x240x16\n");
}

TEST(ToolkitStart, FailureOpensNothingElse)
{
    ChildRun run = runInChild([] {
        // Set before start(), as SDL reads the variable when its video starts; the change stays in
        // the child.
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        toolkit.setColor(10, 20, 30);
        bool ok = toolkit.start();
        printf("result=%d screen=%p joystick=%p ttf=%d colour=%d,%d,%d\n", ok, static_cast<void*>(toolkit.screen),
               static_cast<void*>(toolkit.joystick), TTF_WasInit(), toolkit.color.r, toolkit.color.g, toolkit.color.b);
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    // The colour still reads 10,20,30, so a failed start() leaves it alone. "(nil)" is how glibc
    // prints a null pointer.
    EXPECT_EQ(run.out,
              "tessel: Toolkit::start(): couldn't initialize screen.\n"
              "result=0 screen=(nil) joystick=(nil) ttf=0 colour=10,20,30\n");
}

TEST(ToolkitStop, WithoutAMenuProgramItReturnsSilentlyWithTheDeviceClosed)
{
    if (access("/usr/gp2x/gp2xmenu", X_OK) == 0)
        GTEST_SKIP() << "this machine has a menu program; the hand-over is tested in a private mount namespace";
    ChildRun run = runInChild([] {
        toolkit.start();
        // Capturing begins after start(), whose line thus stays in the child's output, while
        // anything stop() prints would show between the brackets.
        StdoutCapture stopOutput;
        toolkit.stop();
        std::string said = stopOutput.text();
        printf("stop said [%s] ttf=%d joystick=%s\n", said.c_str(), TTF_WasInit(), joystickCalls.c_str());
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    // The calls are logged in order, so a second close or a missing one would change this text.
    EXPECT_EQ(run.out, "tessel: Toolkit::start()\nstop said [] ttf=0 joystick=open 0;close the handheld's;\n");
}
