/* The virtual handheld's built-in pad: a uinput device with the name, ids,
 * buttons and stick of the RGB10's (the Odroid Go Advance family's) "GO-Advance
 * Gamepad (rev 1.1)", as the firmware's evdev shows it. It presses a button for
 * each line it reads on standard input: A, B, X, Y, L, R, UP, DOWN, LEFT, RIGHT,
 * START, or STICK-LEFT (the stick pushed left and let go); "ready" goes to
 * standard output once the device exists. */
#include <fcntl.h>
#include <linux/uinput.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "uinput_events.h"

static const struct {
    const char* name;
    int code;
} buttons[] = {
    {"B", BTN_SOUTH}, {"A", BTN_EAST}, {"X", BTN_NORTH}, {"Y", BTN_WEST}, {"L", BTN_TL}, {"R", BTN_TR},
    {"L2", BTN_TL2}, {"R2", BTN_TR2}, {"UP", BTN_DPAD_UP}, {"DOWN", BTN_DPAD_DOWN}, {"LEFT", BTN_DPAD_LEFT},
    {"RIGHT", BTN_DPAD_RIGHT}, {"F1", BTN_TRIGGER_HAPPY1}, {"F2", BTN_TRIGGER_HAPPY2}, {"F3", BTN_TRIGGER_HAPPY3},
    {"F4", BTN_TRIGGER_HAPPY4}, {"F5", BTN_TRIGGER_HAPPY5}, {"START", BTN_TRIGGER_HAPPY6},
};
#define BUTTONS (int)(sizeof buttons / sizeof buttons[0])

int main(void)
{
    int pad = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (pad < 0) {
        perror("pad: /dev/uinput");
        return 1;
    }
    ioctl(pad, UI_SET_EVBIT, EV_KEY);
    for (int i = 0; i < BUTTONS; ++i)
        ioctl(pad, UI_SET_KEYBIT, buttons[i].code);
    ioctl(pad, UI_SET_EVBIT, EV_ABS);
    struct uinput_user_dev device;
    memset(&device, 0, sizeof device);
    snprintf(device.name, UINPUT_MAX_NAME_SIZE, "GO-Advance Gamepad (rev 1.1)");
    device.id.bustype = BUS_HOST;
    device.id.vendor = 0x484b;
    device.id.product = 0x1000;
    device.id.version = 0x0101;
    for (int axis = ABS_X; axis <= ABS_Y; ++axis) {
        ioctl(pad, UI_SET_ABSBIT, axis);
        device.absmin[axis] = -1800;
        device.absmax[axis] = 1800;
        device.absflat[axis] = 64;
    }
    if (write(pad, &device, sizeof device) != sizeof device || ioctl(pad, UI_DEV_CREATE) < 0) {
        perror("pad: creating the device");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    char line[64];
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\r\n")] = 0;
        if (strcmp(line, "STICK-LEFT") == 0) {
            emit(pad, EV_ABS, ABS_X, -1800);
            emit(pad, EV_SYN, SYN_REPORT, 0);
            pause_ms(30);
            emit(pad, EV_ABS, ABS_X, 0);
            emit(pad, EV_SYN, SYN_REPORT, 0);
            continue;
        }
        for (int i = 0; i < BUTTONS; ++i) {
            if (strcmp(line, buttons[i].name) != 0)
                continue;
            emit(pad, EV_KEY, buttons[i].code, 1);
            emit(pad, EV_SYN, SYN_REPORT, 0);
            pause_ms(30);
            emit(pad, EV_KEY, buttons[i].code, 0);
            emit(pad, EV_SYN, SYN_REPORT, 0);
        }
    }
    ioctl(pad, UI_DEV_DESTROY);
    return 0;
}
