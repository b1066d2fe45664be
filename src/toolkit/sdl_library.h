// What differs with the SDL below the game: a native library, as on the handheld,
// the desktop and today's handhelds (sdl_native.cpp), or the browser's, written
// for the page (sdl_browser.cpp). Each platform's build links the one it runs on.
#ifndef TESSEL_SDL_LIBRARY_H
#define TESSEL_SDL_LIBRARY_H

// Mouse motion is never wanted: where SDL can, it drops it before queueing.
void libraryIgnoreMouseMotion();
// Whether the font file can be used at all, before SDL_ttf is asked to open it.
bool libraryFontUsable(const char* path);
// Shuts the font engine down, where it has anything to shut down.
void libraryFontEngineQuit();

#endif
