// Reference frames: what the assets below the working directory say a screen
// must show, composed with plain SDL calls, never by the game's own drawing.
// Each is a new 320x240 surface at the display's 5-6-5 precision; the caller frees it.
#ifndef TESSEL_TEST_COMPOSE_H
#define TESSEL_TEST_COMPOSE_H

#include <SDL.h>
#include <stdint.h>

// A picture file at the frame's precision, or null when it cannot be loaded.
SDL_Surface* referencePicture(const char* path);
// The title and help picture, on black where it does not reach.
SDL_Surface* composeTitle();
// The game: background, the pieces of the board (0 is the hole), the counter in
// green, or in white while it flashes.
SDL_Surface* composeGame(const int32_t board[16], int32_t moves, bool flashing = false);

#endif
