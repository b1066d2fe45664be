// A gamepad read by its layout, not by its own numbers: a pad that exists only
// in this process, its raw numbers in no standard order and its d-pad a hat,
// is read through the controller mapping handed to SDL2, as sdl12-compat
// hands it over. Built for the desktop, whose pad is read by where its buttons
// sit, and for today's handhelds, whose buttons are read by what they print.
// On the classic SDL 1.2 the game cannot know a pad's layout and leaves it alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "support/capture.h"
#include "support/handheld.h"
#include "support/sdl_names.h"
#include "support/virtual_pad.h"
#include "toolkit/toolkit.h"

namespace {

// The pad's own numbers, as a maker might have put them.
enum {
    RAW_Y, RAW_START, RAW_B, RAW_L, RAW_BACK, RAW_A, RAW_R, RAW_X, RAW_GUIDE, RAW_SPARE, RAW_STICK_PRESS,
    RAW_RIGHT_STICK_PRESS, RAW_BUTTONS
};
enum { RAW_STICK_Y, RAW_STICK_X, RAW_AXES };
// Named by where each button sits, as SDL2's mappings and the firmwares' own are; as
// theirs, it ends with a comma, without which SDL2 drops the last entry.
const char* const kMapping =
    "tessel test pad,a:b5,b:b2,x:b7,y:b0,back:b4,guide:b8,start:b1,leftshoulder:b3,rightshoulder:b6,"
    "leftstick:b10,rightstick:b11,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a1,lefty:a0,";

const int32_t NOTHING = -1;

// The layout's A, B, X and Y are the handheld's: a desktop pad's by position
// (bottom A, right B, left X, top Y), a handheld firmware's mapping by what the
// buttons print.
const int32_t kBottom = handheld::A, kRight = handheld::B, kLeft = handheld::X, kTop = handheld::Y;

bool onSdl2()
{
    return SDL_MAJOR_VERSION >= 2 || SDL_Linked_Version()->patch >= 50;
}

void startToolkit()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    StdoutCapture quiet;
    ASSERT_TRUE(toolkit.start());
    toolkit.flushEvents();
}

// The handheld buttons that the polls give after the act, up to the first empty poll.
std::vector<int32_t> pressesAfter(const std::function<void()>& act)
{
    act();
    std::vector<int32_t> presses;
    ModuleEvent record = {};
    for (int polls = 0; polls < 64; ++polls) {
        SDL_Event waiting;
        if (SDL_PeepEvents(&waiting, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0 && polls > 0)
            break;
        toolkit.pollEvent(&record);
        if (record.type == EVENT_BUTTON)
            presses.push_back(record.button);
    }
    return presses;
}

std::vector<int32_t> one(int32_t button)
{
    return button == NOTHING ? std::vector<int32_t>() : std::vector<int32_t>(1, button);
}

class Gamepad : public testing::Test {
protected:
    void SetUp() override
    {
        if (!onSdl2())
            GTEST_SKIP() << "the classic SDL 1.2 has no virtual pads";
        ASSERT_TRUE(VirtualPad::available());
        // SDL2 hands a pad's input only to a window with the focus, which the
        // dummy display never has; it reads this as its joysticks start.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        pad = new VirtualPad(RAW_BUTTONS, RAW_AXES, 1, kMapping);
        startToolkit();
        ASSERT_NE(toolkit.joystick, nullptr) << "the mapped pad is not joystick 0";
    }
    void TearDown() override { delete pad; }
    VirtualPad* pad = nullptr;
};

}  // namespace

TEST_F(Gamepad, EveryButtonIsReadByItsPlaceInTheLayoutAndOnlyOncePerPress)
{
    struct Case {
        const char* what;
        int raw;
        int32_t expected;
    } cases[] = {
        {"bottom face button", RAW_A, kBottom},
        {"right face button", RAW_B, kRight},
        {"left face button", RAW_X, kLeft},
        {"top face button", RAW_Y, kTop},
        {"start", RAW_START, handheld::START},
        {"back", RAW_BACK, handheld::SELECT},
        {"left shoulder", RAW_L, handheld::L},
        {"right shoulder", RAW_R, handheld::R},
        {"the stick pressed", RAW_STICK_PRESS, 18},
        {"the right stick pressed", RAW_RIGHT_STICK_PRESS, 18},
        {"the pad's own guide button", RAW_GUIDE, NOTHING},
        {"a button the mapping does not name", RAW_SPARE, NOTHING},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pressesAfter([&] { pad->button(c.raw, true); }), one(c.expected)) << c.what;
        EXPECT_EQ(pressesAfter([&] { pad->button(c.raw, false); }), one(NOTHING)) << c.what << " released";
    }
}

TEST_F(Gamepad, TheDpadIsTheStick)
{
    struct Case {
        Uint8 hat;
        int32_t expected;
    } cases[] = {{HAT_UP, handheld::UP}, {HAT_DOWN, handheld::DOWN}, {HAT_LEFT, handheld::LEFT},
                 {HAT_RIGHT, handheld::RIGHT}};
    for (const Case& c : cases) {
        EXPECT_EQ(pressesAfter([&] { pad->hat(0, c.hat); }), one(c.expected)) << "hat " << int(c.hat);
        EXPECT_EQ(pressesAfter([&] { pad->hat(0, HAT_CENTRED); }), one(NOTHING));
    }
}

TEST_F(Gamepad, TheLeftStickPushedPastHalfItsTravelIsOneMoveUntilItComesBack)
{
    auto y = [&](Sint16 value) { return pressesAfter([&] { pad->axis(RAW_STICK_Y, value); }); };
    auto x = [&](Sint16 value) { return pressesAfter([&] { pad->axis(RAW_STICK_X, value); }); };
    EXPECT_EQ(y(-12000), one(NOTHING)) << "less than half the travel";
    EXPECT_EQ(y(-20000), one(handheld::UP));
    EXPECT_EQ(y(-32768), one(NOTHING)) << "held further";
    EXPECT_EQ(y(-12000), one(NOTHING)) << "eased off, still out of the dead zone";
    EXPECT_EQ(y(-30000), one(NOTHING)) << "pushed again without coming back";
    EXPECT_EQ(y(-4000), one(NOTHING)) << "back in the dead zone";
    EXPECT_EQ(y(-30000), one(handheld::UP)) << "a new push";
    EXPECT_EQ(y(30000), one(handheld::DOWN)) << "straight over to the other side";
    EXPECT_EQ(y(0), one(NOTHING));
    EXPECT_EQ(x(32767), one(handheld::RIGHT));
    EXPECT_EQ(x(0), one(NOTHING));
    EXPECT_EQ(x(-32768), one(handheld::LEFT));
    EXPECT_EQ(x(0), one(NOTHING));
}

#ifdef TESSEL_TEST_PORT
// Buttons SDL2's layout has beyond the handheld's table (a pad's extra and
// paddle buttons, its touchpad, and any number a pad may send) are no press.
TEST(ControllerButtons, ThoseBeyondTheLayoutsTableAreNoPress)
{
    startToolkit();
    for (int button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1; button < 256; ++button) {
        SDL_Event press = {};
        press.type = press.cbutton.type = SDL_CONTROLLERBUTTONDOWN;
        press.cbutton.button = static_cast<Uint8>(button);
        press.cbutton.state = SDL_PRESSED;
        EXPECT_EQ(pressesAfter([&] { SDL_PushEvent(&press); }), one(NOTHING)) << "button " << button;
    }
}

// On SDL2 itself a pad may come after the game has started: once SDL2 has said
// it arrived, it is read like any other.
TEST(PadPluggedInLater, IsReadOnceItHasArrived)
{
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    startToolkit();
    VirtualPad pad(RAW_BUTTONS, RAW_AXES, 1, kMapping);
    EXPECT_EQ(pressesAfter([] {}), one(NOTHING)) << "its arrival is no press";
    EXPECT_EQ(pressesAfter([&] { pad.button(RAW_A, true); }), one(kBottom));
    EXPECT_EQ(pressesAfter([&] { pad.hat(0, HAT_LEFT); }), one(handheld::LEFT));
    EXPECT_EQ(pressesAfter([&] { pad.axis(RAW_STICK_Y, 30000); }), one(handheld::DOWN));
}
#endif

TEST(ClassicGamepad, ThePadIsLeftAloneRatherThanMisread)
{
    if (onSdl2())
        GTEST_SKIP() << "sdl12-compat and SDL2 read a pad by its layout";
    startToolkit();
    for (int button = 0; button < 32; ++button) {
        SDL_Event press = {};
        press.type = SDL_JOYBUTTONDOWN;
        press.jbutton.button = static_cast<Uint8>(button);
        EXPECT_EQ(pressesAfter([&] { SDL_PushEvent(&press); }), one(NOTHING)) << "button " << button;
    }
    for (int axis = 0; axis < 4; ++axis) {
        SDL_Event push = {};
        push.type = SDL_JOYAXISMOTION;
        push.jaxis.axis = static_cast<Uint8>(axis);
        push.jaxis.value = -32768;
        EXPECT_EQ(pressesAfter([&] { SDL_PushEvent(&push); }), one(NOTHING)) << "axis " << axis;
    }
}
