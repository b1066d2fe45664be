// The screen loop: first paint, flush, dispatch by kind, quit, nesting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modules/module.h"
#include "support/events.h"
#include "support/handheld.h"
#include "support/wrapped_sdl.h"

namespace {

// SDL_PushEvent copies the event into SDL's queue, so the local event may go out of scope as soon
// as this returns.
void pushJoystickButton(Uint8 button)
{
    SDL_Event e = joystickPress(button);
    SDL_PushEvent(&e);
}

void pushMouse(Uint32 type, int x, int y)
{
    SDL_Event e = mouseEvent(type, SDL_BUTTON_LEFT, x, y);
    SDL_PushEvent(&e);
}

// A screen whose handlers log what they receive and then do what the test scripts.
class ScriptedScreen : public tessel::Module {
public:
    explicit ScriptedScreen(std::string name) : name(std::move(name)) {}

    int setup() override { return 1; }
    void draw() override
    {
        log.push_back(name + " draw");
        if (onDraw)
            onDraw();
    }
    // The count goes up before the script runs, so a script sees idles == 1 on the first empty
    // poll. It can queue input on that turn and quit on the next.
    void onIdle() override
    {
        ++idles;
        if (idle)
            idle(*this);
    }
    void onButton(ModuleEvent event) override { handle("button", event); }
    void onMouseDown(ModuleEvent event) override { handle("down", event); }
    void onMouseUp(ModuleEvent event) override { handle("up", event); }

    std::string name;
    std::vector<std::string> log;
    std::vector<ModuleEvent> received;
    int idles = 0;
    // Each script is optional: an unset one is skipped, because calling an empty std::function
    // throws. onDraw runs on every draw(), including one that a handler makes itself.
    std::function<void()> onDraw;
    std::function<void(ScriptedScreen&)> idle;
    std::function<void(ScriptedScreen&, const ModuleEvent&)> handler;

private:
    // The event is logged and stored before the script runs, so it stays on record even if the
    // script quits or runs another screen. With the first paint as log[0] and no later draw,
    // received[0] belongs to log[1].
    void handle(const char* kind, const ModuleEvent& event)
    {
        log.push_back(name + " " + kind);
        received.push_back(event);
        if (handler)
            handler(*this, event);
    }
};

// SDL's queue is shared by the whole process, and a test may end with a press still in it.
// Flushing on both sides keeps one test's input out of the next.
class Loop : public testing::Test {
protected:
    void SetUp() override { toolkit.flushEvents(); }
    void TearDown() override { toolkit.flushEvents(); }
};

}  // namespace

TEST_F(Loop, ANewScreenIsNotRunning)
{
    ScriptedScreen screen("s");
    EXPECT_FALSE(screen.running);
}

TEST_F(Loop, InputQueuedBeforeTheLoopNeverReachesTheScreen)
{
    ScriptedScreen screen("s");
    pushJoystickButton(handheld::A);  // pressed before the screen exists
    screen.onDraw = [] { pushJoystickButton(handheld::B); };  // pressed during the first paint
    screen.idle = [](ScriptedScreen& s) {
        EXPECT_TRUE(s.running);
        s.quit();
    };
    screen.run();
    // Had either press survived, an "s button" entry would follow the draw.
    EXPECT_EQ(screen.log, std::vector<std::string>{"s draw"});
    EXPECT_EQ(screen.idles, 1);
    EXPECT_FALSE(screen.running);
}

TEST_F(Loop, EachEventGoesToTheHandlerOfItsKindWithWhatItSays)
{
    ScriptedScreen screen("s");
    // Input is queued from the first empty poll, since anything pushed before that would be
    // dropped. The second empty poll comes once all three events are handled, and ends the loop.
    screen.idle = [](ScriptedScreen& s) {
        if (s.idles == 1) {
            pushJoystickButton(18);
            pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
            pushMouse(SDL_MOUSEBUTTONUP, 101, 51);
        } else {
            s.quit();
        }
    };
    screen.run();
    // Fatal on a mismatch, because the lines below index received[0] to received[2].
    ASSERT_EQ(screen.log, (std::vector<std::string>{"s draw", "s button", "s down", "s up"}));
    EXPECT_EQ(screen.idles, 2);
    const ModuleEvent& button = screen.received[0];
    EXPECT_EQ(button.type, EVENT_BUTTON);
    EXPECT_EQ(button.button, 18);
    const ModuleEvent& down = screen.received[1];
    EXPECT_EQ(down.type, EVENT_MOUSE_DOWN);
    EXPECT_EQ(down.x, 100);
    EXPECT_EQ(down.y, 50);
    const ModuleEvent& up = screen.received[2];
    EXPECT_EQ(up.type, EVENT_MOUSE_UP);
    EXPECT_EQ(up.x, 101);
    EXPECT_EQ(up.y, 51);
}

TEST_F(Loop, QuitEndsTheLoopWhenTheHandlerReturnsWithoutAnotherPoll)
{
    ScriptedScreen screen("s");
    screen.idle = [](ScriptedScreen& s) {
        if (s.idles == 1) {
            pushJoystickButton(8);
            pushJoystickButton(9);
        }
    };
    screen.handler = [](ScriptedScreen& s, const ModuleEvent&) {
        s.quit();
        // quit() returns to the handler like any other call, so this draw still runs and adds the
        // second "s draw" to the log.
        s.draw();  // a handler finishes its work after quitting
    };
    screen.run();
    EXPECT_EQ(screen.log, (std::vector<std::string>{"s draw", "s button", "s draw"}));
    EXPECT_EQ(pendingEvents(), 1) << "the second press is left for whoever polls next";
}

TEST_F(Loop, ANestedScreenEndsOnlyItsOwnLoop)
{
    ScriptedScreen outer("outer");
    ScriptedScreen inner("inner");
    // Taken inside the handler, because after outer.run() returns the flag no longer tells whether
    // the inner quit touched the outer loop.
    bool outerRunningInside = false;
    outer.idle = [&](ScriptedScreen& s) {
        if (s.idles == 1)
            pushJoystickButton(15);
        else if (s.idles == 2)
            s.quit();
    };
    // In order: press 15 brings the outer loop here, press 3 is queued and dropped, the inner
    // screen's first empty poll queues press 4, and its handler quits. Control then returns here
    // with the outer screen still running.
    outer.handler = [&](ScriptedScreen&, const ModuleEvent&) {
        pushJoystickButton(3);  // queued while the outer handler works: the inner flush drops it
        inner.run();
        outerRunningInside = outer.running;
    };
    inner.idle = [](ScriptedScreen& s) {
        if (s.idles == 1)
            pushJoystickButton(4);
    };
    inner.handler = [](ScriptedScreen& s, const ModuleEvent& e) {
        // A 3 here would mean that the outer screen's leftover press had reached the inner one.
        EXPECT_EQ(e.button, 4);
        s.quit();
    };
    outer.run();
    EXPECT_EQ(outer.log, (std::vector<std::string>{"outer draw", "outer button"}));
    EXPECT_EQ(inner.log, (std::vector<std::string>{"inner draw", "inner button"}));
    EXPECT_TRUE(outerRunningInside);
    EXPECT_EQ(outer.idles, 2) << "the outer loop polls on after the inner one ends";
}

TEST_F(Loop, AHandlerThatRanANestedScreenMayEndItsOwnLoopToo)
{
    ScriptedScreen outer("outer");
    ScriptedScreen inner("inner");
    // Only the first empty poll does anything, so the outer loop's end rests on the handler's quit
    // alone.
    outer.idle = [](ScriptedScreen& s) {
        if (s.idles == 1)
            pushJoystickButton(0);
    };
    outer.handler = [&](ScriptedScreen& s, const ModuleEvent&) {
        inner.run();
        s.quit();
    };
    // The inner screen quits on its first empty poll, so it needs no input and logs only its draw.
    inner.idle = [](ScriptedScreen& s) { s.quit(); };
    outer.run();
    EXPECT_EQ(outer.log, (std::vector<std::string>{"outer draw", "outer button"}));
    EXPECT_EQ(outer.idles, 1) << "no poll after the handler that quit";
    EXPECT_EQ(inner.idles, 1);
}
