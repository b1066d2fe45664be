// The handheld's game built on SDL2 for the tests: the handheld has no
// controller layout, so no controller's button or stick is a control.
#include "toolkit/platform.h"

int32_t platformControllerButton(Uint8)
{
    return -1;
}

int32_t platformControllerAxis(Uint8, Sint16)
{
    return -1;
}
