// The game screen: loading its pictures and font, painting the board and the
// counter, and turning buttons into moves, shuffles and the win flash.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "game/module_game.h"
#include "modules/module_about.h"

namespace {

const int kCellLeft = 6;
const int kCellTop = 6;
const int kCellPitch = 58;
const int kCounterX = 249;
const int kCounterY = 8;
const int32_t kCounterMax = 999999;  // what six digits can show

}  // namespace

ModuleGame::ModuleGame() : background(NULL), font(NULL)
{
    for (int n = 0; n < 15; ++n)
        pieces[n] = NULL;
    resetBoard();
    flashing = false;
    srand(static_cast<unsigned>(time(NULL)));
}

ModuleGame::~ModuleGame()
{
    toolkit.freeFont();
    SDL_FreeSurface(background);
    for (int n = 0; n < 15; ++n)
        SDL_FreeSurface(pieces[n]);
}

int ModuleGame::setup()
{
    if (background)
        return 1;
    if (!loadBackground("res/back.bmp", &background, "tessel: ModuleGame::setup(): No background file.",
                        "tessel: ModuleGame::setup(): couldn't create background."))
        return 0;
    for (int n = 1; n <= 15; ++n) {
        char path[16];
        snprintf(path, sizeof path, "res/%02d.bmp", n);
        pieces[n - 1] = loadPiece(path);
    }
    font = toolkit.loadFont("res/crystal.ttf", 22);
    toolkit.setFont(font);
    return 1;
}

SDL_Surface* ModuleGame::loadPiece(const char* path)
{
    SDL_Surface* piece = NULL;
    if (loadPicture(path, &piece) == PICTURE_NO_FILE)
        printf("tessel: ModuleGame::loadPiece(): No piece file (%s).\n", path);
    return piece;
}

void ModuleGame::draw()
{
    SDL_Surface* screen = toolkit.screen;
    paintBackground(background);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            int32_t value = board[4 * row + column];
            if (value == 0 || !pieces[value - 1])
                continue;  // the hole, or a piece that failed to load: the background shows
            // Every piece takes the size of piece 1; without piece 1, its own.
            SDL_Surface* piece = pieces[value - 1];
            SDL_Surface* size = pieces[0] ? pieces[0] : piece;
            toolkit.blit(screen, piece, 0, 0, kCellLeft + kCellPitch * column, kCellTop + kCellPitch * row, size->w,
                         size->h);
        }
    }
    // Six digits at most: from a million moves on the counter stays at 999999.
    int32_t shown = moves < 0 ? 0 : (moves > kCounterMax ? kCounterMax : moves);
    char counter[7] = {};
    snprintf(counter, sizeof counter, "%06d", shown);
    if (flashing)
        toolkit.setColor(255, 255, 255);
    else
        toolkit.setColor(0, 255, 0);
    toolkit.drawString(screen, counter, kCounterX, kCounterY);
    toolkit.showBoard(board, kCellLeft, kCellTop, kCellPitch);
    SDL_Flip(screen);
}

void ModuleGame::onIdle() {}

void ModuleGame::onButton(ModuleEvent event)
{
    switch (event.button) {
    case BUTTON_UP: moveUp(); break;
    case BUTTON_LEFT: moveLeft(); break;
    case BUTTON_DOWN: moveDown(); break;
    case BUTTON_RIGHT: moveRight(); break;
    case BUTTON_START: quit(); break;
    case BUTTON_A: shuffle(); break;
    case BUTTON_B: resetBoard(); break;
    case BUTTON_Y: showAbout(); break;
    default: break;
    }
    draw();
    if (!running || !shuffled || !isSolved())
        return;
    celebrate();
}

void ModuleGame::onMouseDown(ModuleEvent) {}

void ModuleGame::onMouseUp(ModuleEvent) {}

// The counter flashes white four times, then drops to zero. No input is
// polled meanwhile, and none is thrown away afterwards.
void ModuleGame::celebrate()
{
    shuffled = false;
    for (int flash = 0; flash < 4; ++flash) {
        flashing = true;
        draw();
        SDL_Delay(100);
        flashing = false;
        draw();
        SDL_Delay(100);
    }
    moves = 0;
    draw();
}
