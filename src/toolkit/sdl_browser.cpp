// The browser's SDL below the game, emscripten's, written for the page: the
// page draws the text, and this SDL filters no event by its kind.
#include "toolkit/sdl_library.h"

#include <emscripten.h>

EM_ASYNC_JS(int, registerFont, (const char* path), { return await Module.tessel.registerFont(UTF8ToString(path)); })

void libraryIgnoreMouseMotion()
{
    // This SDL has no per-type filter; the poll drops motion like any other untranslated event.
}

bool libraryFontUsable(const char* path)
{
    // Text is drawn by the canvas in the CSS family named after the font's path,
    // so the file must be registered under that name before anything is drawn.
    return registerFont(path) != 0;
}

void libraryFontEngineQuit()
{
    // The browser draws the text; this SDL's font engine has nothing to shut down, and says so on the console.
}
