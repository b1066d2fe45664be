// The handheld's controls as its joystick 0 numbers them. These are facts of
// the device, written here as numbers, so that a wrong code in the game fails
// the tests instead of passing with them.
#ifndef TESSEL_TEST_HANDHELD_H
#define TESSEL_TEST_HANDHELD_H

#include <stdint.h>

namespace handheld {
constexpr int32_t UP = 0;
constexpr int32_t LEFT = 2;
constexpr int32_t DOWN = 4;
constexpr int32_t RIGHT = 6;
constexpr int32_t START = 8;
constexpr int32_t SELECT = 9;
constexpr int32_t L = 10;
constexpr int32_t R = 11;
constexpr int32_t A = 12;
constexpr int32_t B = 13;
constexpr int32_t X = 14;
constexpr int32_t Y = 15;
}  // namespace handheld

#endif
