// The wrapped SDL calls of the test binaries.
#include "support/wrapped_sdl.h"

#include <deque>
#include <utility>

extern "C" {
int __real_SDL_PollEvent(SDL_Event* event);
int __real_SDL_Flip(SDL_Surface* screen);
}

namespace {

std::deque<SDL_Event> script;
std::function<bool(SDL_Event&)> source;
bool emptySincePaint = false;
std::vector<Uint32> waits;
std::function<void(Uint32)> waitHook;
int idleWaits = 0;
int flips = 0;

bool nextScripted(SDL_Event* event)
{
    if (!script.empty()) {
        *event = script.front();
        script.pop_front();
        return true;
    }
    return source && source(*event);
}

}  // namespace

extern "C" int __wrap_SDL_PollEvent(SDL_Event* event)
{
    // Without a record a poll only asks whether anything waits.
    if (!event)
        return __real_SDL_PollEvent(NULL);
    if (__real_SDL_PollEvent(event))
        return 1;
    SDL_Event next;
    if (emptySincePaint && nextScripted(&next)) {
        emptySincePaint = false;
        // Through SDL's own queue, as a real press would come.
        SDL_PushEvent(&next);
        return __real_SDL_PollEvent(event);
    }
    emptySincePaint = true;
    return 0;
}

// The desktop's idle wait, which takes no event: noted, and over at once, since
// the script is the only input there is. The next poll hands out whatever comes next.
extern "C" int __wrap_SDL_WaitEvent(SDL_Event*)
{
    ++idleWaits;
    return 1;
}

extern "C" int __wrap_SDL_Flip(SDL_Surface* screen)
{
    emptySincePaint = false;
    ++flips;
    return __real_SDL_Flip(screen);
}

extern "C" void __wrap_SDL_Delay(Uint32 ms)
{
    waits.push_back(ms);
    if (waitHook)
        waitHook(ms);
}

void scriptEvent(const SDL_Event& event)
{
    script.push_back(event);
}

void scriptPress(Uint8 joystickButton)
{
    scriptEvent(joystickPress(joystickButton));
}

void setEventSource(std::function<bool(SDL_Event&)> newSource)
{
    source = std::move(newSource);
}

int clearScript()
{
    int left = static_cast<int>(script.size());
    script.clear();
    source = nullptr;
    return left;
}

std::vector<Uint32>& waitsAskedFor()
{
    return waits;
}

int flipsSoFar()
{
    return flips;
}

int idleWaitsSoFar()
{
    return idleWaits;
}

void setWaitHook(std::function<void(Uint32)> hook)
{
    waitHook = std::move(hook);
}
