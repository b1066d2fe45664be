// What the test binaries put between the game and SDL (the linker's --wrap):
// scripted input delivered on the test's own thread, and waits that are
// recorded instead of slept.
#ifndef TESSEL_TEST_WRAPPED_SDL_H
#define TESSEL_TEST_WRAPPED_SDL_H

#include <SDL.h>

#include <functional>
#include <vector>

#include "support/events.h"

// A scripted event waits until the screen has painted and a poll has found the
// queue empty, so the flush that opens every screen loop never swallows it.
// Each one is followed by an empty poll (an idle turn) before the next.
void scriptEvent(const SDL_Event& event);
void scriptPress(Uint8 joystickButton);
// Asked for the next event when the script has run dry; false when it has none.
void setEventSource(std::function<bool(SDL_Event&)> source);
// Forgets the script and the source; returns how many scripted events were never delivered.
int clearScript();

// Every SDL_Delay the game asked for, in order; the hook runs in place of the wait.
std::vector<Uint32>& waitsAskedFor();
void setWaitHook(std::function<void(Uint32)> hook);

// How many pictures the game has shown so far (SDL_Flip).
int flipsSoFar();

// How often the game slept until the next event (SDL_WaitEvent), as the desktop does when idle.
int idleWaitsSoFar();


#endif
