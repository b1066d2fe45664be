// Input: SDL's events become the program's own ModuleEvent records.
#include "toolkit/toolkit.h"

#include "toolkit/display.h"
#include "toolkit/platform.h"

// Once the program is asked to end, every poll says so, until every screen has ended.
static bool quitting = false;
// The board as the game last showed it, where a click may move its pieces.
static BoardOnScreen shownBoard = {false, {0}, 0, 0, 0};
// The stick's pushes that a click on a piece stands for, given one a poll.
static int slidesLeft = 0;
static int32_t slideDirection = 0;

// The keyboard stands in for the handheld's controls; -1 means "not a control".
static int32_t buttonForKey(int key)
{
    switch (key) {
    case SDLK_RETURN: return BUTTON_SELECT;
    case SDLK_ESCAPE: return BUTTON_START;
    case SDLK_a: return BUTTON_A;
    case SDLK_b: return BUTTON_B;
    case SDLK_x: return BUTTON_X;
    case SDLK_y: return BUTTON_Y;
    case SDLK_UP: return BUTTON_UP;
    case SDLK_DOWN: return BUTTON_DOWN;
    case SDLK_RIGHT: return BUTTON_RIGHT;
    case SDLK_LEFT: return BUTTON_LEFT;
    default: return -1;
    }
}

// A press of a handheld control, where the input stands for one.
static void pressed(ModuleEvent* event, int32_t button)
{
    if (button < 0)
        return;
    event->type = EVENT_BUTTON;
    event->button = button;
}

// The next of the stick's pushes that a click on a piece stands for.
static void takeSlide(ModuleEvent* event)
{
    --slidesLeft;
    pressed(event, slideDirection);
}

// What every event is looked at for, even one that is thrown away; whether it
// was the display's alone (a new size, the desktop's full screen), and no input.
static bool notice(const SDL_Event& raw)
{
    if (raw.type == SDL_QUIT && platformEndsOnQuit())
        quitting = true;
    return displayNotice(raw);
}

void Toolkit::showBoard(const int32_t* cells, int left, int top, int pitch)
{
    shownBoard.shown = cells != NULL;
    if (!cells)
        return;
    for (int cell = 0; cell < 16; ++cell)
        shownBoard.cells[cell] = cells[cell];
    shownBoard.left = left;
    shownBoard.top = top;
    shownBoard.pitch = pitch;
}

void Toolkit::flushEvents()
{
    slidesLeft = 0;
    SDL_Event scratch;
    while (SDL_PollEvent(&scratch))
        notice(scratch);
}

int Toolkit::pollEvent(ModuleEvent* event)
{
    if (!event)
        return 0;
    event->type = EVENT_NONE;
    if (quitting) {
        event->type = EVENT_QUIT;
        return 1;
    }
    if (slidesLeft > 0) {
        takeSlide(event);
        return 1;
    }
    SDL_Event raw;
    if (!SDL_PollEvent(&raw)) {
        platformIdle();
        return 1;
    }
    bool displays = notice(raw);
    if (quitting) {
        event->type = EVENT_QUIT;
        return 1;
    }
    if (displays)
        return 1;
    switch (raw.type) {
    case SDL_KEYDOWN:
        if (!keyRepeated(raw))
            pressed(event, buttonForKey(raw.key.keysym.sym));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int32_t x = raw.button.x;
        int32_t y = raw.button.y;
        if (!displayPoint(&x, &y))
            break;
        if (raw.type == SDL_MOUSEBUTTONDOWN && raw.button.button == SDL_BUTTON_LEFT) {
            slidesLeft = platformClickSlides(shownBoard, x, y, &slideDirection);
            if (slidesLeft > 0) {
                takeSlide(event);
                break;
            }
        }
        event->type = raw.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSE_DOWN : EVENT_MOUSE_UP;
        event->x = x;
        event->y = y;
        break;
    }
    default:
        // A pad's press; its releases, and the rest, are dropped. Where the
        // platform keeps the handheld's ways, so is the window system's quit request.
        pressed(event, padButton(raw));
        break;
    }
    return 1;
}
