// SDL2's virtual joystick, reached through the SDL2 that sdl12-compat loaded.
#include "support/virtual_pad.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

// SDL2's own types, as its headers declare them; SDL 1.2's headers are the ones in scope here.
struct Guid {
    Uint8 data[16];
};

struct VirtualJoystickDesc {
    Uint16 version, type, naxes, nbuttons, nhats, vendor_id, product_id, padding;
    Uint32 button_mask, axis_mask;
    const char* name;
    void* userdata;
    void (*Update)(void*);
    void (*SetPlayerIndex)(void*, int);
    int (*Rumble)(void*, Uint16, Uint16);
    int (*RumbleTriggers)(void*, Uint16, Uint16);
    int (*SetLED)(void*, Uint8, Uint8, Uint8);
    int (*SendEffect)(void*, const void*, int);
};

const Uint32 kInitGameController = 0x2000;

void* sdl2()
{
    static void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    return handle;
}

template <typename Function>
Function call(const char* name)
{
    void* found = dlsym(sdl2(), name);
    if (!found)
        ADD_FAILURE() << "SDL2 has no " << name;
    return reinterpret_cast<Function>(found);
}

}  // namespace

bool VirtualPad::available()
{
    return sdl2() != nullptr;
}

VirtualPad::VirtualPad(int buttons, int axes, int hats, const std::string& mapping) : joystick(nullptr)
{
    if (call<int (*)(Uint32)>("SDL_InitSubSystem")(kInitGameController) != 0)
        ADD_FAILURE() << "SDL2's game controllers did not start";
    VirtualJoystickDesc desc = {};
    desc.version = 1;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.vendor_id = 0x7e55;
    desc.product_id = 0x0001;
    desc.name = "tessel test pad";
    int index = call<int (*)(const VirtualJoystickDesc*)>("SDL_JoystickAttachVirtualEx")(&desc);
    if (index < 0) {
        ADD_FAILURE() << "no virtual pad";
        return;
    }
    Guid guid = call<Guid (*)(int)>("SDL_JoystickGetDeviceGUID")(index);
    char text[33] = {};
    call<void (*)(Guid, char*, int)>("SDL_JoystickGetGUIDString")(guid, text, sizeof text);
    if (call<int (*)(const char*)>("SDL_GameControllerAddMapping")((std::string(text) + "," + mapping).c_str()) < 0)
        ADD_FAILURE() << "SDL2 refused the mapping " << mapping;
    joystick = call<void* (*)(int)>("SDL_JoystickOpen")(index);
    if (!joystick)
        ADD_FAILURE() << "the virtual pad did not open";
}

void VirtualPad::button(int raw, bool down)
{
    call<int (*)(void*, int, Uint8)>("SDL_JoystickSetVirtualButton")(joystick, raw, down ? 1 : 0);
}

void VirtualPad::axis(int raw, Sint16 value)
{
    call<int (*)(void*, int, Sint16)>("SDL_JoystickSetVirtualAxis")(joystick, raw, value);
}

void VirtualPad::hat(int raw, Uint8 value)
{
    call<int (*)(void*, int, Uint8)>("SDL_JoystickSetVirtualHat")(joystick, raw, value);
}
