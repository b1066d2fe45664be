/* The handheld's controls on the virtual handheld: a uinput device with 19
 * buttons and no axes, hats or balls, which the kernel's joydev gives SDL 1.2
 * as joystick 0 with the buttons in the order of their key codes, so that
 * button N is the handheld's control N; and a mouse beside it. For each line
 * it reads on standard input: "N" presses and releases button N (0 to 18),
 * "move DX DY" moves the mouse, "click" presses and releases its left button.
 * "ready" goes to standard output once both devices exist. */
#include <fcntl.h>
#include <linux/uinput.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "uinput_events.h"

#define BUTTONS 19
/* joydev numbers a device's buttons from BTN_JOYSTICK up, in code order. */
#define FIRST_BUTTON BTN_JOYSTICK

static void sync_and_pause(int device)
{
    emit(device, EV_SYN, SYN_REPORT, 0);
    pause_ms(30);
}

static int create(const char* name, void (*describe)(int))
{
    int device = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (device < 0) {
        perror("controls: /dev/uinput");
        exit(1);
    }
    describe(device);
    struct uinput_user_dev setup;
    memset(&setup, 0, sizeof setup);
    snprintf(setup.name, UINPUT_MAX_NAME_SIZE, "%s", name);
    setup.id.bustype = BUS_HOST;
    if (write(device, &setup, sizeof setup) != sizeof setup || ioctl(device, UI_DEV_CREATE) < 0) {
        perror("controls: creating a device");
        exit(1);
    }
    return device;
}

static void buttons_only(int device)
{
    ioctl(device, UI_SET_EVBIT, EV_KEY);
    for (int i = 0; i < BUTTONS; ++i)
        ioctl(device, UI_SET_KEYBIT, FIRST_BUTTON + i);
}

static void a_mouse(int device)
{
    ioctl(device, UI_SET_EVBIT, EV_KEY);
    ioctl(device, UI_SET_KEYBIT, BTN_LEFT);
    ioctl(device, UI_SET_KEYBIT, BTN_RIGHT);
    ioctl(device, UI_SET_KEYBIT, BTN_MIDDLE);
    ioctl(device, UI_SET_EVBIT, EV_REL);
    ioctl(device, UI_SET_RELBIT, REL_X);
    ioctl(device, UI_SET_RELBIT, REL_Y);
}

int main(void)
{
    int pad = create("handheld controls", buttons_only);
    int mouse = create("handheld mouse", a_mouse);
    printf("ready\n");
    fflush(stdout);
    char line[64];
    while (fgets(line, sizeof line, stdin)) {
        int button, dx, dy;
        if (sscanf(line, "move %d %d", &dx, &dy) == 2) {
            emit(mouse, EV_REL, REL_X, dx);
            emit(mouse, EV_REL, REL_Y, dy);
            sync_and_pause(mouse);
        } else if (strncmp(line, "click", 5) == 0) {
            emit(mouse, EV_KEY, BTN_LEFT, 1);
            sync_and_pause(mouse);
            emit(mouse, EV_KEY, BTN_LEFT, 0);
            sync_and_pause(mouse);
        } else if (sscanf(line, "%d", &button) == 1 && button >= 0 && button < BUTTONS) {
            emit(pad, EV_KEY, FIRST_BUTTON + button, 1);
            sync_and_pause(pad);
            emit(pad, EV_KEY, FIRST_BUTTON + button, 0);
            sync_and_pause(pad);
        } else {
            fprintf(stderr, "controls: no such control: %s", line);
        }
    }
    return 0;
}
