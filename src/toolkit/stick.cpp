// The left analog stick read as the handheld's stick, one move a push.
#include "toolkit/stick.h"

#include "toolkit/toolkit.h"

namespace {

const int kPushed = 16384;  // half the travel: a push
const int kAtRest = 8192;   // a quarter: the dead zone, where the stick is let go

// Which way each axis is held: -1, 0 or 1.
int held[2] = {0, 0};

}  // namespace

int32_t stickPush(Uint8 axis, Sint16 value)
{
    if (axis != STICK_AXIS_X && axis != STICK_AXIS_Y)
        return -1;
    if (value > -kAtRest && value < kAtRest) {
        held[axis] = 0;
        return -1;
    }
    int way = value >= kPushed ? 1 : (value <= -kPushed ? -1 : 0);
    // Between the dead zone and half the travel nothing changes: a stick that
    // trembles at the edge of a push neither repeats it nor lets it go.
    if (way == 0 || way == held[axis])
        return -1;
    held[axis] = way;
    if (axis == STICK_AXIS_X)
        return way < 0 ? BUTTON_LEFT : BUTTON_RIGHT;
    return way < 0 ? BUTTON_UP : BUTTON_DOWN;
}
