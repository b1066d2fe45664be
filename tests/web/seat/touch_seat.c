/* A touch screen for Weston's headless compositor, which has none: a module of
 * Weston's that gives the compositor a seat of its own with one touch device,
 * and feeds it the fingers a test writes to a FIFO, one line each:
 *
 *   down ID X Y     a finger lands at X,Y (the compositor's pixels, as a CSS pixel of a full-screen page)
 *   move ID X Y     a finger down moves there
 *   up ID           a finger lifts
 *   turn DEGREES    the screen turns to 0, 90, 180 or 270 degrees clockwise, as a phone turned
 *
 * Each touch is a frame of its own, as a touch screen's driver would send it.
 * The FIFO is named by TESSEL_TOUCH_FIFO; the test waits for the page to hear each touch.
 *
 * libweston 10 exports what a seat needs, but its headers declare only part of
 * it: the rest is declared here, as libweston 10's own sources have it. */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-server.h>
#include <libweston/libweston.h>

void weston_seat_init(struct weston_seat *seat, struct weston_compositor *compositor, const char *name);
int weston_seat_init_touch(struct weston_seat *seat);
struct weston_touch_device *weston_touch_create_touch_device(struct weston_touch *touch, const char *syspath,
                                                             void *backend_data,
                                                             const struct weston_touch_device_ops *ops);
void notify_touch_normalized(struct weston_touch_device *device, const struct timespec *time, int touch_id,
                             double x, double y, const struct weston_point2d_device_normalized *norm,
                             int touch_type);
void notify_touch_frame(struct weston_touch_device *device);

struct touch_seat {
    struct weston_seat seat;
    struct weston_touch_device *device;
    struct weston_compositor *compositor;
    int fifo;
    char line[256];
    size_t length;
};

/* The compositor's screen turned, as a phone's is: its width and height change
 * places, and the shell, told that the screen changed size, fits its windows to it. */
static void turn(struct touch_seat *seat, int degrees) {
    static const enum wl_output_transform turns[] = {WL_OUTPUT_TRANSFORM_NORMAL, WL_OUTPUT_TRANSFORM_90,
                                                     WL_OUTPUT_TRANSFORM_180, WL_OUTPUT_TRANSFORM_270};
    struct weston_output *output;
    wl_list_for_each(output, &seat->compositor->output_list, link) {
        weston_output_set_transform(output, turns[degrees / 90]);
        wl_signal_emit(&seat->compositor->output_resized_signal, output);
    }
}

/* One line of the test's: a touch sent on, the screen turned, or a wrong line logged. */
static void obey(struct touch_seat *seat, const char *line) {
    char what[8];
    int id = 0;
    double x = 0, y = 0;
    int fields = sscanf(line, "%7s %d %lf %lf", what, &id, &x, &y);
    int type = -1;
    if (fields == 4 && strcmp(what, "down") == 0)
        type = WL_TOUCH_DOWN;
    else if (fields == 4 && strcmp(what, "move") == 0)
        type = WL_TOUCH_MOTION;
    else if (fields == 2 && strcmp(what, "up") == 0)
        type = WL_TOUCH_UP;
    if (fields == 2 && strcmp(what, "turn") == 0 && id >= 0 && id < 360 && id % 90 == 0) {
        turn(seat, id);
        return;
    }
    if (type < 0) {
        weston_log("touch seat: no such touch: %s\n", line);
        return;
    }
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_touch_normalized(seat->device, &now, id, x, y, NULL, type);
    notify_touch_frame(seat->device);
}

static int readable(int fd, uint32_t mask, void *data) {
    struct touch_seat *seat = data;
    (void)mask;
    for (;;) {
        ssize_t got = read(fd, seat->line + seat->length, sizeof seat->line - 1 - seat->length);
        if (got <= 0)
            return 0;
        seat->length += (size_t)got;
        seat->line[seat->length] = '\0';
        char *end;
        while ((end = strchr(seat->line, '\n')) != NULL) {
            *end = '\0';
            obey(seat, seat->line);
            seat->length -= (size_t)(end + 1 - seat->line);
            memmove(seat->line, end + 1, seat->length + 1);
        }
        /* A line longer than the buffer is no touch. */
        if (seat->length == sizeof seat->line - 1)
            seat->length = 0;
    }
}

/* Opened for reading and writing, so that a writer's closing never ends the stream. */
static int open_fifo(void) {
    const char *path = getenv("TESSEL_TOUCH_FIFO");
    if (!path) {
        weston_log("touch seat: TESSEL_TOUCH_FIFO names no FIFO\n");
        return -1;
    }
    int fd = open(path, O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        weston_log("touch seat: %s: %s\n", path, strerror(errno));
    return fd;
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]) {
    (void)argc;
    (void)argv;
    struct touch_seat *seat = calloc(1, sizeof *seat);
    if (!seat)
        return -1;
    seat->compositor = compositor;
    seat->fifo = open_fifo();
    if (seat->fifo < 0)
        return -1;
    weston_seat_init(&seat->seat, compositor, "touch");
    if (weston_seat_init_touch(&seat->seat) < 0)
        return -1;
    seat->device = weston_touch_create_touch_device(seat->seat.touch_state, "tessel-touch-screen", NULL, NULL);
    if (!seat->device)
        return -1;
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), seat->fifo, WL_EVENT_READABLE,
                         readable, seat);
    weston_log("touch seat: ready\n");
    return 0;
}
