// Saves a reference frame, composed from the assets below the working directory,
// as a BMP: the pictures that the end-to-end tests compare screenshots with.
//   render_frame OUT.bmp about
//   render_frame OUT.bmp game MOVES CELL0 ... CELL15 [flash]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/compose.h"

int main(int argc, char** argv)
{
    bool about = argc == 3 && strcmp(argv[2], "about") == 0;
    bool flash = argc == 21 && strcmp(argv[20], "flash") == 0;
    bool game = (argc == 20 || flash) && strcmp(argv[2], "game") == 0;
    if (!about && !game) {
        fprintf(stderr, "usage: render_frame OUT.bmp about | game MOVES CELL0 ... CELL15 [flash]\n");
        return 2;
    }
    SDL_Surface* frame = nullptr;
    if (about) {
        frame = composeTitle();
    } else {
        int32_t board[16];
        for (int k = 0; k < 16; ++k)
            board[k] = atoi(argv[4 + k]);
        frame = composeGame(board, atoi(argv[3]), flash);
    }
    int saved = SDL_SaveBMP(frame, argv[1]);
    SDL_FreeSurface(frame);
    return saved == 0 ? 0 : 1;
}
