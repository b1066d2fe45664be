// The game screen: the 4x4 sliding puzzle, its pictures and its move counter.
#ifndef TESSEL_MODULE_GAME_H
#define TESSEL_MODULE_GAME_H

#include "modules/module.h"

class ModuleGame : public tessel::Module {
public:
    ModuleGame();
    ~ModuleGame() TESSEL_OVERRIDE;

    int setup() TESSEL_OVERRIDE;
    void draw() TESSEL_OVERRIDE;
    void onIdle() TESSEL_OVERRIDE;
    void onButton(ModuleEvent event) TESSEL_OVERRIDE;
    void onMouseDown(ModuleEvent event) TESSEL_OVERRIDE;
    void onMouseUp(ModuleEvent event) TESSEL_OVERRIDE;

    SDL_Surface* loadPiece(const char* path);

    // The board's rules: they touch only board, moves and shuffled.
    void resetBoard();
    void findHole(int32_t& column, int32_t& row);
    int moveUp();
    int moveDown();
    int moveLeft();
    int moveRight();
    int isSolved();
    void shuffle();

    SDL_Surface* background;
    SDL_Surface* pieces[15];
    int32_t board[16];  // row by row; 0 is the hole
    int32_t moves;
    bool flashing;
    bool shuffled;
    TTF_Font* font;

private:
    int slideFrom(int32_t columnOffset, int32_t rowOffset);
    void celebrate();
};

#endif
