// The title and about screens, and the routines that run a screen nested in a handler.
#include "modules/module_about.h"

#include "game/module_game.h"

ModuleAbout::ModuleAbout() : background(NULL) {}

ModuleAbout::~ModuleAbout()
{
    SDL_FreeSurface(background);
}

int ModuleAbout::setup()
{
    if (background)
        return 1;
    return loadBackground("res/about/back.bmp", &background, "tessel: ModuleAbout::setup(): No background file.",
                          "tessel: ModuleAbout::setup(): couldn't create background.")
               ? 1
               : 0;
}

void ModuleAbout::draw()
{
    paintBackground(background);
    toolkit.showBoard(NULL, 0, 0, 0);
    SDL_Flip(toolkit.screen);
}

void ModuleAbout::onIdle() {}

void ModuleAbout::onButton(ModuleEvent)
{
    quit();
}

void ModuleAbout::onMouseDown(ModuleEvent)
{
    quit();
}

void ModuleAbout::onMouseUp(ModuleEvent) {}

void ModuleTitle::onButton(ModuleEvent)
{
    playGame();
}

void ModuleTitle::onMouseDown(ModuleEvent)
{
    playGame();
}

void ModuleTitle::playGame()
{
    ModuleGame game;
    game.setup();
    game.run();
    // One game per title: when it ends, so does the title screen.
    quit();
}

void showAbout()
{
    ModuleAbout about;
    about.setup();
    about.run();
}
