// The one layer that talks to the device: display, joystick, font engine,
// input translated into ModuleEvent records, and picture and text drawing.
#ifndef TESSEL_TOOLKIT_H
#define TESSEL_TOOLKIT_H

#include <SDL.h>
#include <SDL_ttf.h>
#include <stdint.h>

// The program's own input record; a poll writes only the fields of its kind.
struct ModuleEvent {
    int32_t type;
    int32_t button;
    int32_t x;
    int32_t y;
};

enum {
    EVENT_NONE = 0,
    EVENT_BUTTON = 1,
    EVENT_MOUSE_DOWN = 2,
    EVENT_MOUSE_UP = 3,
    // The program is asked to end (a port's hotkey exit, say): every screen ends.
    EVENT_QUIT = 4
};

// A handheld control's joystick button index is its code.
enum {
    BUTTON_UP = 0,
    BUTTON_LEFT = 2,
    BUTTON_DOWN = 4,
    BUTTON_RIGHT = 6,
    BUTTON_START = 8,
    BUTTON_SELECT = 9,
    BUTTON_A = 12,
    BUTTON_B = 13,
    BUTTON_X = 14,
    BUTTON_Y = 15,
    // Three the game gives no meaning, named for the pads' layouts that reach them:
    // the shoulders L and R, and the stick pressed.
    BUTTON_L = 10,
    BUTTON_R = 11,
    BUTTON_STICK_PRESSED = 18
};

class Toolkit {
public:
    SDL_Surface* screen;
    SDL_Joystick* joystick;
    TTF_Font* font;
    SDL_Color color;

    Toolkit();
    ~Toolkit();

    bool start();
    void stop();

    void flushEvents();
    int pollEvent(ModuleEvent* event);

    void blit(SDL_Surface* destination, SDL_Surface* source, int sourceX, int sourceY,
              int destinationX, int destinationY, int width, int height);
    void drawString(SDL_Surface* destination, const char* text, int x, int y, SDL_Color colour);
    void drawString(SDL_Surface* destination, const char* text, int x, int y);
    void setColor(Uint8 red, Uint8 green, Uint8 blue);
    void setFont(TTF_Font* newFont);
    TTF_Font* loadFont(const char* path, Uint8 pointSize);
    void freeFont();

    // Says where the board is on the screen now (null cells: there is none),
    // for a platform where a click or a finger moves the piece it touches.
    void showBoard(const int32_t* cells, int left, int top, int pitch);
};

extern Toolkit toolkit;

#if SDL_MAJOR_VERSION >= 2
// On SDL2 the toolkit shows the display's picture on the screen, as SDL 1.2's flip does.
extern "C" int SDL_Flip(SDL_Surface* screen);
#endif

// How every screen loads a picture: read the file, convert it once to the
// display's format in video memory, and drop the loaded original at once.
enum PictureLoad { PICTURE_CONVERTED, PICTURE_NO_FILE, PICTURE_NOT_CONVERTED };
PictureLoad loadPicture(const char* path, SDL_Surface** picture);
// The same for a screen's background: prints the screen's own line when the file
// cannot be read or its picture not converted, and says whether the picture is there.
bool loadBackground(const char* path, SDL_Surface** picture, const char* noFileLine, const char* notConvertedLine);

// Paints a full-screen picture from the display's top-left corner. Where
// there is no picture, or it leaves part of the display bare, that part is black.
void paintBackground(SDL_Surface* picture);

#endif
