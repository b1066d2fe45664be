// SDL events in, ModuleEvent records out: what each poll says.
#include <gtest/gtest.h>

#include <csignal>

#include "support/board_geometry.h"
#include "support/events.h"
#include "support/handheld.h"
#include "support/wrapped_sdl.h"
#include "toolkit/toolkit.h"

namespace {

const ModuleEvent kStale = {-7, 77, 555, 333};

class Input : public testing::Test {
protected:
    void SetUp() override { toolkit.flushEvents(); }
    void TearDown() override { toolkit.flushEvents(); }
};

struct Translation {
    const char* what;
    SDL_Event in;
    ModuleEvent out;  // the kind, and the button of a press or the point of a mouse's
};

}  // namespace

TEST_F(Input, EachEventIsTranslated)
{
    const Translation cases[] = {
        {"Return", keyboardEvent(SDL_KEYDOWN, SDLK_RETURN), {EVENT_BUTTON, handheld::SELECT, 555, 333}},
        {"Escape", keyboardEvent(SDL_KEYDOWN, SDLK_ESCAPE), {EVENT_BUTTON, handheld::START, 555, 333}},
        {"a", keyboardEvent(SDL_KEYDOWN, SDLK_a), {EVENT_BUTTON, handheld::A, 555, 333}},
        {"Shift+a", keyboardEvent(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), {EVENT_BUTTON, handheld::A, 555, 333}},
        {"b", keyboardEvent(SDL_KEYDOWN, SDLK_b), {EVENT_BUTTON, handheld::B, 555, 333}},
        {"x", keyboardEvent(SDL_KEYDOWN, SDLK_x), {EVENT_BUTTON, handheld::X, 555, 333}},
        {"y", keyboardEvent(SDL_KEYDOWN, SDLK_y), {EVENT_BUTTON, handheld::Y, 555, 333}},
        {"up", keyboardEvent(SDL_KEYDOWN, SDLK_UP), {EVENT_BUTTON, handheld::UP, 555, 333}},
        {"down", keyboardEvent(SDL_KEYDOWN, SDLK_DOWN), {EVENT_BUTTON, handheld::DOWN, 555, 333}},
        {"right", keyboardEvent(SDL_KEYDOWN, SDLK_RIGHT), {EVENT_BUTTON, handheld::RIGHT, 555, 333}},
        {"left", keyboardEvent(SDL_KEYDOWN, SDLK_LEFT), {EVENT_BUTTON, handheld::LEFT, 555, 333}},
        {"space", keyboardEvent(SDL_KEYDOWN, SDLK_SPACE), {EVENT_NONE, 77, 555, 333}},
        {"keypad Enter", keyboardEvent(SDL_KEYDOWN, SDLK_KP_ENTER), {EVENT_NONE, 77, 555, 333}},
        {"keypad 8", keyboardEvent(SDL_KEYDOWN, SDLK_KP8), {EVENT_NONE, 77, 555, 333}},
        {"release of a", keyboardEvent(SDL_KEYUP, SDLK_a), {EVENT_NONE, 77, 555, 333}},
        {"joystick 1", joystickEvent(SDL_JOYBUTTONDOWN, 1), {EVENT_BUTTON, 1, 555, 333}},
        {"joystick 18", joystickEvent(SDL_JOYBUTTONDOWN, 18), {EVENT_BUTTON, 18, 555, 333}},
        {"joystick 255", joystickEvent(SDL_JOYBUTTONDOWN, 255), {EVENT_BUTTON, 255, 555, 333}},
        {"joystick release", joystickEvent(SDL_JOYBUTTONUP, 4), {EVENT_NONE, 77, 555, 333}},
        {"right press", mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50), {EVENT_MOUSE_DOWN, 77, 100, 50}},
        {"right release", mouseEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, 50), {EVENT_MOUSE_UP, 77, 100, 50}},
        {"wheel step", mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 0, 0), {EVENT_MOUSE_DOWN, 77, 0, 0}},
        {"press far away", mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 65535, 65535),
         {EVENT_MOUSE_DOWN, 77, 65535, 65535}},
        {"mouse motion", plainEvent(SDL_MOUSEMOTION), {EVENT_NONE, 77, 555, 333}},
        {"quit request", plainEvent(SDL_QUIT), {EVENT_NONE, 77, 555, 333}},
        {"window activation", plainEvent(SDL_ACTIVEEVENT), {EVENT_NONE, 77, 555, 333}},
        {"window resize", plainEvent(SDL_VIDEORESIZE), {EVENT_NONE, 77, 555, 333}},
    };
    for (const Translation& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event in = c.in;
        ASSERT_EQ(SDL_PushEvent(&in), kEventQueued);
        ModuleEvent record = kStale;
        EXPECT_EQ(toolkit.pollEvent(&record), 1);
        EXPECT_EQ(record.type, c.out.type);
        if (record.type == EVENT_BUTTON) {
            EXPECT_EQ(record.button, c.out.button);
        }
        if (record.type == EVENT_MOUSE_DOWN || record.type == EVENT_MOUSE_UP) {
            EXPECT_EQ(record.x, c.out.x);
            EXPECT_EQ(record.y, c.out.y);
        }
        EXPECT_EQ(pendingEvents(), 0) << "every poll consumes the event it takes";
    }
}

// The handheld keeps its own ways: a piece moves by the stick alone, and a
// click on one in line with the hole is the mouse press it always was.
TEST_F(Input, AClickOnAPieceInLineWithTheHoleStaysAMousePress)
{
    const int32_t cells[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    toolkit.showBoard(cells, kBoard.left, kBoard.top, kBoard.pitch);
    SDL_Event click = mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, kBoard.cellStart(3), kBoard.top);
    SDL_PushEvent(&click);
    ModuleEvent record = kStale;
    toolkit.pollEvent(&record);
    toolkit.showBoard(nullptr, 0, 0, 0);
    EXPECT_EQ(record.type, EVENT_MOUSE_DOWN);
    EXPECT_EQ(record.x, kBoard.cellStart(3));
    EXPECT_EQ(record.y, kBoard.top);
    toolkit.pollEvent(&record);
    EXPECT_EQ(record.type, EVENT_NONE) << "and stands for no push of the stick";
}

TEST_F(Input, AnEmptyPollSaysNone)
{
    ModuleEvent record = {EVENT_BUTTON, 77, 555, 333};
    EXPECT_EQ(toolkit.pollEvent(&record), 1);
    EXPECT_EQ(record.type, EVENT_NONE);
}

TEST_F(Input, APollWithoutARecordLeavesTheQueueAlone)
{
    SDL_Event press = joystickEvent(SDL_JOYBUTTONDOWN, 12);
    SDL_PushEvent(&press);
    EXPECT_EQ(toolkit.pollEvent(nullptr), 0);
    EXPECT_EQ(pendingEvents(), 1);
}

TEST_F(Input, TwoPressesBetweenPollsArriveOnePerPollInOrder)
{
    SDL_Event first = joystickEvent(SDL_JOYBUTTONDOWN, 2);
    SDL_Event second = joystickEvent(SDL_JOYBUTTONDOWN, 13);
    SDL_PushEvent(&first);
    SDL_PushEvent(&second);
    ModuleEvent record = kStale;
    toolkit.pollEvent(&record);
    EXPECT_EQ(record.type, EVENT_BUTTON);
    EXPECT_EQ(record.button, 2);
    toolkit.pollEvent(&record);
    EXPECT_EQ(record.type, EVENT_BUTTON);
    EXPECT_EQ(record.button, 13);
    toolkit.pollEvent(&record);
    EXPECT_EQ(record.type, EVENT_NONE);
}

TEST_F(Input, FlushDropsEverythingPending)
{
    SDL_Event events[] = {joystickEvent(SDL_JOYBUTTONDOWN, 8), keyboardEvent(SDL_KEYDOWN, SDLK_a),
                          mouseEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2), plainEvent(SDL_QUIT)};
    for (SDL_Event& e : events)
        SDL_PushEvent(&e);
    toolkit.flushEvents();
    EXPECT_EQ(pendingEvents(), 0);
    toolkit.flushEvents();  // an empty queue is fine too
    ModuleEvent record = kStale;
    toolkit.pollEvent(&record);
    EXPECT_EQ(record.type, EVENT_NONE);
}

#if SDL_MAJOR_VERSION >= 2
// SDL2's game shows each picture pixel as a square of screen pixels: a press
// anywhere in that square is on that pixel, and the bars beside the picture lie outside it.
TEST_F(Input, APressAnywhereInAPixelsSquareIsOnThatPixel)
{
    int left = 0, top = 0, nextX = 1, nextY = 0;
    screenPoint(left, top);
    screenPoint(nextX, nextY);
    int scale = nextX - left;
    ASSERT_GE(scale, 2) << "the dummy display holds the picture at least twice as large";
    struct Case {
        const char* what;
        int screenX, screenY;
        int32_t x, y;
    } cases[] = {
        {"the first pixel's first screen pixel", left, top, 0, 0},
        {"the first pixel's last screen pixel", left + scale - 1, top + scale - 1, 0, 0},
        {"the next pixel", left + scale, top + scale, 1, 1},
        {"the last pixel's last screen pixel", left + 320 * scale - 1, top + 240 * scale - 1, 319, 239},
        {"the bar right of the picture", left + 320 * scale, top, 320, 0},
        {"the bar left of the picture", left - 1, top - 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event press = {};
        press.type = press.button.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = c.screenX;
        press.button.y = c.screenY;
        ASSERT_EQ(SDL_PushEvent(&press), kEventQueued);
        ModuleEvent record = kStale;
        toolkit.pollEvent(&record);
        EXPECT_EQ(record.type, EVENT_MOUSE_DOWN);
        EXPECT_EQ(record.x, c.x);
        EXPECT_EQ(record.y, c.y);
    }
}

// SDL2 says a key again while it is held; the handheld's controls do not repeat.
TEST_F(Input, AKeyThatSdl2SaysAgainWhileHeldIsNoNewPress)
{
    SDL_Event held = keyboardEvent(SDL_KEYDOWN, SDLK_DOWN);
    held.key.repeat = 1;
    SDL_Event pressed = keyboardEvent(SDL_KEYDOWN, SDLK_DOWN);
    for (const SDL_Event& e : {pressed, held, held, pressed}) {
        ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&e)), kEventQueued);
        ModuleEvent record = kStale;
        toolkit.pollEvent(&record);
        EXPECT_EQ(record.type, e.key.repeat ? EVENT_NONE : EVENT_BUTTON);
        if (!e.key.repeat) {
            EXPECT_EQ(record.button, handheld::DOWN);
        }
    }
}
#endif

// On the handheld SIGINT and SIGTERM become SDL's quit request, which the game
// drops: only START ends it. Intended; do not "fix" this.
TEST_F(Input, SignalsAreDroppedAndPressesGoOn)
{
    for (int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        raise(signalNumber);
        ModuleEvent record = kStale;
        for (int poll = 0; poll < 4; ++poll) {
            toolkit.pollEvent(&record);
            EXPECT_NE(record.type, EVENT_QUIT);
        }
        SDL_Event press = joystickEvent(SDL_JOYBUTTONDOWN, handheld::DOWN);
        SDL_PushEvent(&press);
        toolkit.pollEvent(&record);
        EXPECT_EQ(record.type, EVENT_BUTTON);
        EXPECT_EQ(record.button, handheld::DOWN);
    }
}
