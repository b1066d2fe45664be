// A flood of random input into a running game, fed on the test's own thread:
// after every button the board and the counter are what the test's own model
// of the rules says, and the game met exactly the moves, shuffles, help
// screens and wins that the generator produced.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <vector>

#include "game/module_game.h"
#include "support/capture.h"
#include "support/handheld.h"
#include "support/puzzle_model.h"
#include "support/wrapped_sdl.h"

namespace {

// A lower bound: the moves that undo a shuffle and the closing presses can take the flood past it.
const int kFloodSize = 20000;
// Given to srand() twice, before the model's shuffles and again before the game's, so that both
// draw the same numbers.
const unsigned kShuffleSeed = 20261215;
using puzzle::Board;
using puzzle::kSolved;

// Filled once by the model and once by the game under test, then compared as a whole; the printing
// operator lets a failed comparison show both in words.
struct Counts {
    int buttons = 0, successfulMoves = 0, shuffles = 0, helps = 0, wins = 0;
    bool operator==(const Counts& o) const
    {
        return buttons == o.buttons && successfulMoves == o.successfulMoves && shuffles == o.shuffles &&
               helps == o.helps && wins == o.wins;
    }
};
std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << c.buttons << " buttons, " << c.successfulMoves << " moves, " << c.shuffles << " shuffles, "
               << c.helps << " help screens, " << c.wins << " wins";
}

struct State {
    Board board;
    int32_t moves;
};

// The rules as the test understands them, and the input as the handheld and a keyboard give it.
class Model {
public:
    Board board = kSolved;
    int32_t moves = 0;
    bool shuffled = false, inHelp = false;
    Counts counts;
    std::vector<State> afterEachButton;
    std::vector<int> lastShuffle;  // the directions of its successful moves

    // Which control an event is, or -1; mouse presses are -2, releases -3.
    static int controlOf(const SDL_Event& e)
    {
        // Any button number is passed on, even one the handheld does not have. Such a press still
        // counts as a button and has a step of its own, but changes nothing.
        if (e.type == SDL_JOYBUTTONDOWN)
            return e.jbutton.button;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            return -2;
        if (e.type == SDL_MOUSEBUTTONUP)
            return -3;
        if (e.type != SDL_KEYDOWN)
            return -1;
        switch (e.key.keysym.sym) {
        case SDLK_UP: return handheld::UP;
        case SDLK_LEFT: return handheld::LEFT;
        case SDLK_DOWN: return handheld::DOWN;
        case SDLK_RIGHT: return handheld::RIGHT;
        case SDLK_ESCAPE: return handheld::START;
        case SDLK_RETURN: return handheld::SELECT;
        case SDLK_a: return handheld::A;
        case SDLK_b: return handheld::B;
        case SDLK_x: return handheld::X;
        case SDLK_y: return handheld::Y;
        default: return -1;
        }
    }

    bool move(int direction)
    {
        if (!puzzle::move(board, direction))
            return false;
        ++moves;
        return true;
    }

    void apply(const SDL_Event& e)
    {
        int control = controlOf(e);
        // The press that closes the help screen is used up by it: after Y, an A only closes help
        // and neither shuffles nor counts. Releases and unknown events leave the screen open.
        if (inHelp) {
            if (control >= 0 || control == -2)
                inHelp = false;
            return;
        }
        if (control < 0)
            return;
        ++counts.buttons;
        switch (control) {
        case handheld::UP:
        case handheld::DOWN:
        case handheld::LEFT:
        case handheld::RIGHT: counts.successfulMoves += move(control) ? 1 : 0; break;
        case handheld::A: shuffle(); break;
        case handheld::B:
            board = kSolved;
            moves = 0;
            shuffled = false;
            break;
        case handheld::Y:
            ++counts.helps;
            inHelp = true;
            break;
        default: break;
        }
        // Checked after each counted button, so a shuffle that happens to end solved is a win at
        // once. B clears the mark first, so a reset is not one.
        if (shuffled && board == kSolved) {
            ++counts.wins;
            shuffled = false;
            moves = 0;
        }
        // One entry for each counted button, including those that change nothing, so button number
        // n is found at index n - 1.
        afterEachButton.push_back({board, moves});
    }

private:
    void shuffle()
    {
        ++counts.shuffles;
        std::vector<int32_t> made = puzzle::shuffle(board);
        lastShuffle.assign(made.begin(), made.end());
        moves = 0;
        shuffled = true;
    }
};

int opposite(int direction)
{
    switch (direction) {
    case handheld::UP: return handheld::DOWN;
    case handheld::DOWN: return handheld::UP;
    case handheld::LEFT: return handheld::RIGHT;
    default: return handheld::LEFT;
    }
}

// A direction, from the stick or the arrow keys.
SDL_Event directionEvent(std::mt19937& random, int direction)
{
    if (random() % 2)
        return joystickPress(static_cast<Uint8>(direction));
    const SDLKey keys[] = {SDLK_UP, SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT};
    // The directions are 0, 2, 4 and 6, so half of one is its place in the array: 4 gives index 2,
    // SDLK_DOWN.
    return keyboardEvent(SDL_KEYDOWN, keys[direction / 2]);
}

// Anything a player, a keyboard or a window system could send, but START:
// the flood ends the game itself.
SDL_Event randomEvent(std::mt19937& random)
{
    SDL_Event e = {};
    switch (random() % 10) {
    case 0:
    case 1:
    case 2: return directionEvent(random, 2 * static_cast<int>(random() % 4));
    case 3: {
        const Uint8 named[] = {handheld::A, handheld::B, handheld::Y, handheld::X, handheld::SELECT};
        return joystickPress(named[random() % 5]);
    }
    case 4: {
        SDLKey sym;
        // Escape stands for START and would end the game in the middle of the flood, so it is
        // drawn again.
        do
            sym = static_cast<SDLKey>(random() % SDLK_LAST);
        while (sym == SDLK_ESCAPE);
        e = keyboardEvent(random() % 2 ? SDL_KEYDOWN : SDL_KEYUP, sym);
        // The modifiers and the scancode are noise: the model goes by the key symbol alone, and
        // the game must agree with it.
        e.key.keysym.mod = static_cast<SDLMod>(random() & 0xFFFF);
        e.key.keysym.scancode = static_cast<decltype(e.key.keysym.scancode)>(static_cast<Uint8>(random()));
        return e;
    }
    case 5: {
        Uint8 button;
        do
            button = static_cast<Uint8>(random());
        while (button == handheld::START);
        e = joystickPress(button);
        if (random() % 2)
            e.type = e.jbutton.type = SDL_JOYBUTTONUP;
        e.jbutton.which = static_cast<Uint8>(random());
        return e;
    }
    case 6:
        e.type = random() % 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.type = e.type;
        e.button.button = static_cast<Uint8>(random() % 8);
        // The lowest and highest values that a 16-bit coordinate can hold, far outside the screen
        // at the upper end.
        e.button.x = random() % 2 ? 0 : 65535;
        e.button.y = random() % 2 ? 0 : 65535;
        return e;
    // The model gives this event no control, so the flood also checks that the game plays on after
    // it.
    case 7: e.type = SDL_QUIT; return e;
    default: {
#if SDL_MAJOR_VERSION >= 2
        const Uint32 windowEvents[] = {SDL_WINDOWEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT, SDL_JOYAXISMOTION,
                                       SDL_JOYHATMOTION, SDL_JOYBALLMOTION};
        e.type = windowEvents[random() % 6];
        // The event is a union, so these bytes also land in the fields of the joystick events
        // chosen above.
        e.window.event = static_cast<Uint8>(random());
        e.window.data1 = static_cast<int>(random() % 5000);
        e.window.data2 = static_cast<int>(random() % 5000);
#else
        const Uint8 windowEvents[] = {SDL_ACTIVEEVENT, SDL_VIDEORESIZE, SDL_VIDEOEXPOSE, SDL_JOYAXISMOTION,
                                      SDL_JOYHATMOTION, SDL_JOYBALLMOTION};
        e.type = windowEvents[random() % 6];
        e.active.gain = static_cast<Uint8>(random());
        e.resize.w = static_cast<int>(random() % 5000);
        e.resize.h = static_cast<int>(random() % 5000);
#endif
        return e;
    }
    }
}

// The flood and what it must do, worked out before the game sees any of it.
// Now and then a shuffle is undone move by move, so that the flood holds wins.
std::vector<SDL_Event> makeFlood(Model& model)
{
    std::mt19937 random(20261215);
    std::vector<SDL_Event> flood;
    // The model takes each event as it is added, so its state can steer what is generated next.
    auto send = [&](const SDL_Event& e) {
        flood.push_back(e);
        model.apply(e);
    };
    // Events come from their own generator, so rand() is left to the shuffles and its sequence can
    // be repeated for the game.
    srand(kShuffleSeed);
    while (flood.size() < kFloodSize) {
        send(randomEvent(random));
        // In help the first undoing press would be swallowed and the rest would miss their mark,
        // so that case is left out. About one shuffle in three is undone.
        if (!model.inHelp && model.shuffled && !model.lastShuffle.empty() && random() % 3 == 0) {
            std::vector<int> path = model.lastShuffle;
            model.lastShuffle.clear();
            // The last move is undone first, each by its opposite: a shuffle of UP, LEFT is undone
            // by RIGHT, DOWN.
            for (auto it = path.rbegin(); it != path.rend(); ++it)
                send(directionEvent(random, opposite(*it)));
        }
        model.lastShuffle.clear();  // only a shuffle just made is undone
    }
    // In help a START would only close the screen, so another button closes it first and the START
    // after it ends the game.
    if (model.inHelp)
        send(joystickPress(handheld::X));
    send(joystickPress(handheld::START));
    return flood;
}

// Every button the game takes is checked against the model's next step.
class CheckedGame : public ModuleGame {
public:
    // Only a reference is kept, so the list must outlive the game and stay unchanged while it
    // runs.
    explicit CheckedGame(const std::vector<State>& steps) : steps(steps) {}

    void onButton(ModuleEvent event) override
    {
        // The board and the flash count are kept from before the button, because a successful move
        // and a win are recognised only by what has changed afterwards.
        Board before;
        std::copy(board, board + 16, before.begin());
        int flashesBefore = flashes;
        ModuleGame::onButton(event);
        ++seen.buttons;
        seen.wins += flashes > flashesBefore ? 1 : 0;
        switch (event.button) {
        case handheld::A: ++seen.shuffles; break;
        case handheld::Y: ++seen.helps; break;
        case handheld::UP:
        case handheld::DOWN:
        case handheld::LEFT:
        case handheld::RIGHT: seen.successfulMoves += std::equal(before.begin(), before.end(), board) ? 0 : 1; break;
        default: break;
        }
        size_t step = static_cast<size_t>(seen.buttons - 1);
        // The index is tested first, so a button beyond the model's last step counts as a mismatch
        // and does not read past the list.
        if (step >= steps.size() || !std::equal(board, board + 16, steps[step].board.begin()) ||
            moves != steps[step].moves)
            ++mismatches;
    }
    void draw() override
    {
        // Only white repaints are counted, of which each win makes four.
        flashes += flashing ? 1 : 0;
        ModuleGame::draw();
    }

    const std::vector<State>& steps;
    Counts seen;
    int mismatches = 0;
    int flashes = 0;
};

}  // namespace

TEST(InputFlood, EveryButtonOfARandomFloodDoesWhatTheRulesSay)
{
    Model model;
    std::vector<SDL_Event> flood = makeFlood(model);
    // Without a win and a help screen in the flood, the comparisons below could pass without
    // having tried either.
    ASSERT_GT(model.counts.wins, 0) << "the flood holds wins";
    ASSERT_GT(model.counts.helps, 0) << "and help screens";

    CheckedGame game(model.afterEachButton);
    StdoutCapture quiet;
    game.setup();
    // This must follow the making of the game, whose constructor seeds the generator with the time
    // and would undo an earlier seed.
    srand(kShuffleSeed);  // the game shuffles with the draws the model made
    size_t fed = 0;
    setEventSource([&](SDL_Event& next) {
        if (fed == flood.size())
            return false;
        next = flood[fed++];
        return true;
    });
    game.run();
    clearScript();
    quiet.text();

    EXPECT_EQ(fed, flood.size()) << "the game ended on the flood's last press, not before";
    EXPECT_EQ(game.mismatches, 0);
    EXPECT_EQ(game.seen, model.counts);
    // The wins above are counted from any rise in the flashes, so a win with too few or too many
    // would show only here.
    EXPECT_EQ(game.flashes, 4 * model.counts.wins) << "each win flashes four times";
    EXPECT_TRUE(std::equal(game.board, game.board + 16, model.board.begin()));
}
