/* Writing input events to a uinput device, for the virtual handhelds' controls. */
#ifndef TESSEL_UINPUT_EVENTS_H
#define TESSEL_UINPUT_EVENTS_H

/* One event to the device; a failed write says so on standard error. */
void emit(int device, int type, int code, int value);
/* Lets ms milliseconds pass, as a finger holds a button. */
void pause_ms(int ms);

#endif
