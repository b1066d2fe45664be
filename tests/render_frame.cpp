// Renders one frame of the game from its own assets on the dummy display and
// saves it as a BMP: the reference pictures that the end-to-end tests compare
// screenshots with.
//   render_frame OUT.bmp about
//   render_frame OUT.bmp game MOVES CELL0 ... CELL15
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/module_game.h"
#include "modules/module_about.h"
#include "support/capture.h"

int main(int argc, char** argv)
{
    if (argc < 3 || (strcmp(argv[2], "game") == 0 && argc != 20)) {
        fprintf(stderr, "usage: render_frame OUT.bmp about | game MOVES CELL0 ... CELL15\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StdoutCapture quiet;
    if (!toolkit.start())
        return 1;
    if (strcmp(argv[2], "about") == 0) {
        ModuleAbout about;
        about.setup();
        about.draw();
    } else {
        ModuleGame game;
        game.setup();
        game.moves = atoi(argv[3]);
        for (int k = 0; k < 16; ++k)
            game.board[k] = atoi(argv[4 + k]);
        game.draw();
    }
    quiet.text();
    return SDL_SaveBMP(toolkit.screen, argv[1]) == 0 ? 0 : 1;
}
