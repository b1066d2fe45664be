// The screen base class: every screen loads, paints and reacts to input,
// and Module::run drives it from its first paint until a handler quits.
#ifndef TESSEL_MODULE_H
#define TESSEL_MODULE_H

#include "toolkit/toolkit.h"

// The handheld's compilers speak C++98; newer ones check that an override overrides.
#if __cplusplus >= 201103L
#define TESSEL_OVERRIDE override
#else
#define TESSEL_OVERRIDE
#endif

namespace tessel {

class Module {
public:
    Module();
    virtual ~Module();

    virtual int setup() = 0;
    virtual void draw() = 0;
    virtual void run();
    virtual void onIdle() = 0;
    virtual void onButton(ModuleEvent event) = 0;
    virtual void onMouseDown(ModuleEvent event) = 0;
    virtual void onMouseUp(ModuleEvent event) = 0;

    void quit();

    bool running;
};

}  // namespace tessel

#endif
