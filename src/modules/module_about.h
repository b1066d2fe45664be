// The title and about screens: one full-screen picture that waits for the player.
#ifndef TESSEL_MODULE_ABOUT_H
#define TESSEL_MODULE_ABOUT_H

#include "modules/module.h"

// Shows the picture until the next button or mouse press.
class ModuleAbout : public tessel::Module {
public:
    ModuleAbout();
    ~ModuleAbout() TESSEL_OVERRIDE;

    int setup() TESSEL_OVERRIDE;
    void draw() TESSEL_OVERRIDE;
    void onIdle() TESSEL_OVERRIDE;
    void onButton(ModuleEvent event) TESSEL_OVERRIDE;
    void onMouseDown(ModuleEvent event) TESSEL_OVERRIDE;
    void onMouseUp(ModuleEvent event) TESSEL_OVERRIDE;

    SDL_Surface* background;
};

// The same picture; the first button or mouse press plays one game, and the
// title ends with it.
class ModuleTitle : public ModuleAbout {
public:
    void onButton(ModuleEvent event) TESSEL_OVERRIDE;
    void onMouseDown(ModuleEvent event) TESSEL_OVERRIDE;

    void playGame();
};

// Runs an about screen inside the caller's handler until the player dismisses it.
void showAbout();

#endif
