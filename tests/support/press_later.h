// Presses a joystick button from SDL's timer thread, again and again, until
// destroyed: input for a screen loop that flushes the queue when it starts.
#ifndef TESSEL_TEST_PRESS_LATER_H
#define TESSEL_TEST_PRESS_LATER_H

#include <SDL.h>

class PressLater {
public:
    explicit PressLater(Uint8 button, Uint32 everyMs = 30);
    ~PressLater();

private:
    static Uint32 press(Uint32 interval, void* self);
    Uint8 button;
    SDL_TimerID timer;
};

#endif
