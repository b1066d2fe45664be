// A gamepad that exists only in this process: SDL2's virtual joystick, where
// sdl12-compat has loaded SDL2 below SDL 1.2's interface. The test machines
// have no /dev/uinput, and the classic SDL 1.2 has no virtual joysticks.
#ifndef TESSEL_TEST_VIRTUAL_PAD_H
#define TESSEL_TEST_VIRTUAL_PAD_H

#include <SDL.h>

#include <string>

// SDL2's hat positions.
enum { HAT_CENTRED = 0, HAT_UP = 1, HAT_RIGHT = 2, HAT_DOWN = 4, HAT_LEFT = 8 };

class VirtualPad {
public:
    // Whether SDL2 is below SDL 1.2's interface in this process.
    static bool available();

    // Attaches a pad with this many raw buttons, axes and hats, and hands SDL2
    // its controller mapping ("name,a:b5,b:b2,..." without the GUID, which SDL2
    // makes for the pad). Before SDL starts: sdl12-compat lists pads once, then.
    VirtualPad(int buttons, int axes, int hats, const std::string& mapping);

    void button(int raw, bool down);
    void axis(int raw, Sint16 value);
    void hat(int raw, Uint8 value);

private:
    void* joystick;
};

#endif
