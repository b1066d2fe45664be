// The one event loop that every screen runs, nested screens included.
#include "modules/module.h"

namespace tessel {

Module::Module() : running(false) {}

Module::~Module() {}

void Module::run()
{
    draw();
    // Whatever was pressed before this screen showed itself is not meant for it.
    toolkit.flushEvents();
    running = true;
    ModuleEvent event = {EVENT_NONE, 0, 0, 0};
    do {
        toolkit.pollEvent(&event);
        switch (event.type) {
        case EVENT_NONE: onIdle(); break;
        case EVENT_BUTTON: onButton(event); break;
        case EVENT_MOUSE_DOWN: onMouseDown(event); break;
        case EVENT_MOUSE_UP: onMouseUp(event); break;
        case EVENT_QUIT: quit(); break;
        default: break;
        }
    } while (running);
}

void Module::quit()
{
    running = false;
}

}  // namespace tessel
