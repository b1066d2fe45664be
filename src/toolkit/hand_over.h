// The hand-over to the handheld's menu program, which the desktop tries too.
#ifndef TESSEL_HAND_OVER_H
#define TESSEL_HAND_OVER_H

// Runs "/usr/gp2x/gp2xmenu" in "/usr/gp2x" in place of this process; returns only where that fails.
void handOverToMenu();

#endif
