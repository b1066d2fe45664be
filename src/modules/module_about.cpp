// The title and about screens, and the routines that run a screen nested in a handler.
#include "modules/module_about.h"

#include <cstdio>

#include "game/module_game.h"

ModuleAbout::ModuleAbout() : background(nullptr) {}

ModuleAbout::~ModuleAbout()
{
    SDL_FreeSurface(background);
}

int ModuleAbout::setup()
{
    if (background)
        return 1;
    switch (loadPicture("res/about/back.bmp", &background)) {
    case PictureLoad::NoFile:
        puts("tessel: ModuleAbout::setup(): No background file.");
        return 0;
    case PictureLoad::NotConverted:
        puts("tessel: ModuleAbout::setup(): couldn't create background.");
        return 0;
    case PictureLoad::Converted:
        break;
    }
    return 1;
}

void ModuleAbout::draw()
{
    paintBackground(background);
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
