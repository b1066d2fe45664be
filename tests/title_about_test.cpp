// The title and help screens: the picture, what ends them, and the game nested in the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "game/module_game.h"
#include "modules/module_about.h"
#include "support/capture.h"
#include "support/compose.h"
#include "support/handheld.h"
#include "support/pixels.h"
#include "support/wrapped_sdl.h"

namespace fs = std::filesystem;

namespace {

bool screenShowsTitle()
{
    SDL_Surface* title = composeTitle();
    bool same = sameArea(toolkit.screen, Rect{0, 0, 320, 240}, title, 0, 0);
    SDL_FreeSurface(title);
    return same;
}

// Counts its repaints and the games it plays, without leaving the test.
class CountingTitle : public ModuleTitle {
public:
    void draw() override
    {
        ++draws;
        ModuleTitle::draw();
    }
    int draws = 0;
};

class Screens : public testing::Test {
protected:
    void SetUp() override
    {
        SDL_FillRect(toolkit.screen, nullptr, 0);
        toolkit.flushEvents();
    }
    void TearDown() override
    {
        clearScript();
        toolkit.flushEvents();
    }
};

}  // namespace

TEST_F(Screens, TheAboutScreenShowsItsPictureAndEndsOnAnyButtonOrMousePress)
{
    struct Case {
        const char* what;
        ModuleEvent event;
        bool ends;
    } cases[] = {
        {"START", {EVENT_BUTTON, handheld::START, 0, 0}, true},
        {"A", {EVENT_BUTTON, handheld::A, 0, 0}, true},
        {"an unnamed control", {EVENT_BUTTON, 17, 0, 0}, true},
        {"a mouse press", {EVENT_MOUSE_DOWN, 0, 319, 239}, true},
        {"a mouse release", {EVENT_MOUSE_UP, 0, 10, 10}, false},
        {"an idle poll", {EVENT_NONE, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleAbout about;
        EXPECT_EQ(about.setup(), 1);
        about.draw();
        EXPECT_TRUE(screenShowsTitle());
        about.running = true;
        switch (c.event.type) {
        case EVENT_BUTTON: about.onButton(c.event); break;
        case EVENT_MOUSE_DOWN: about.onMouseDown(c.event); break;
        case EVENT_MOUSE_UP: about.onMouseUp(c.event); break;
        default: about.onIdle(); break;
        }
        EXPECT_EQ(about.running, !c.ends);
    }
}

TEST_F(Screens, AnyButtonOrMousePressOnTheTitlePlaysOneGameAndEndsTheTitle)
{
    const ModuleEvent starts[] = {
        {EVENT_BUTTON, handheld::SELECT, 0, 0}, {EVENT_BUTTON, handheld::X, 0, 0}, {EVENT_BUTTON, handheld::START, 0, 0},
        {EVENT_BUTTON, 18, 0, 0},            {EVENT_MOUSE_DOWN, 0, 5, 5},
    };
    for (const ModuleEvent& event : starts) {
        SCOPED_TRACE(event.button);
        CountingTitle title;
        title.setup();
        title.running = true;
        scriptPress(handheld::START);  // ends the game
        if (event.type == EVENT_BUTTON)
            title.onButton(event);
        else
            title.onMouseDown(event);
        EXPECT_EQ(clearScript(), 0) << "the game ran and took the press";
        EXPECT_FALSE(title.running);
        EXPECT_EQ(title.draws, 0) << "the title is not shown again after the game";
        SDL_Surface* piece = referencePicture("res/01.bmp");
        EXPECT_TRUE(sameArea(toolkit.screen, Rect{6, 6, 56, 56}, piece, 0, 0)) << "the game's last frame stays";
        SDL_FreeSurface(piece);
    }
}

TEST_F(Screens, ReleasesAndIdlePollsLeaveTheTitleWaiting)
{
    CountingTitle title;
    title.setup();
    title.running = true;
    title.onMouseUp(ModuleEvent{EVENT_MOUSE_UP, 0, 5, 5});
    title.onIdle();
    EXPECT_TRUE(title.running);
    EXPECT_EQ(title.draws, 0);
}

TEST_F(Screens, HelpFromTheGameShowsThePictureAndReturnsToTheUnchangedGame)
{
    class Game : public ModuleGame {
    public:
        void draw() override
        {
            ++draws;
            ModuleGame::draw();
        }
        int draws = 0;
    } game;
    game.setup();
    game.running = true;
    game.moveDown();
    game.moveRight();
    std::vector<int32_t> before(game.board, game.board + 16);
    // While help is up and waiting for a press, the display shows its picture.
    bool helpShown = false;
    setEventSource([&helpShown](SDL_Event& next) {
        helpShown = screenShowsTitle();
        next = joystickPress(handheld::START);
        return true;
    });
    game.onButton(ModuleEvent{EVENT_BUTTON, handheld::Y, 0, 0});
    clearScript();
    EXPECT_TRUE(helpShown);
    EXPECT_TRUE(game.running) << "START on the help screen only closes it";
    EXPECT_EQ(std::vector<int32_t>(game.board, game.board + 16), before);
    EXPECT_EQ(game.moves, 2);
    EXPECT_EQ(game.draws, 1) << "repainted once, right after help";
    EXPECT_FALSE(screenShowsTitle());
}

// What a missing or damaged picture prints, and what the screen shows then, is
// held for every damage in DamagedAsset; here, that the screen still ends.
TEST_F(Screens, WithoutItsPictureAScreenIsBlackAndStillEnds)
{
    fs::path home = fs::current_path();
    fs::path folder = fs::temp_directory_path() / ("tessel-noabout-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    {
        ModuleAbout about;
        StdoutCapture out;
        EXPECT_EQ(about.setup(), 0);
        out.text();
        SDL_FillRect(toolkit.screen, nullptr, SDL_MapRGB(toolkit.screen->format, 255, 255, 255));
        scriptPress(handheld::A);
        about.run();
        EXPECT_FALSE(about.running);
        EXPECT_EQ(countPixels(toolkit.screen, 0x000000), 320 * 240);
    }
    fs::current_path(home);
    fs::remove_all(folder);
}
