// The smallest event loop that start-up needs: it waits for the first expose and then
// redraws on every expose. The full loop (buttons, drags, menus, keys) replaces it.
#include "toolkit/event_loop.h"

#include "toolkit/drawing.h"
#include "toolkit/interface_model.h"

static int FirstExposeSeen = 0;

int KVPdo_one_event(KVEvent *ev)
{
    KVEvent next;
    if (!ev) {
        KVPnext_event(&next);
        ev = &next;
    }
    if (ev->type == EV_EXPOSE) callredrawfunc();
    return 1;
}

void KVPdo_events_forever()
{
    KVEvent ev;
    for (;;) {
        KVPnext_event(&ev);
        if (ev.type == EV_EXPOSE) FirstExposeSeen = 1;
        if (FirstExposeSeen) KVPdo_one_event(&ev);
    }
}

void KVdoeventsandreturn()
{
    KVEvent ev;
    while (KVPnext_event(&ev)) {
        KVPdo_one_event(&ev);
        KVPflush();
    }
}

void KVcharfunc(const char *name)
{
    int f = getname(InfState.funcs, InfState.numfuncs, name, "function");
    if (f >= 0) InfState.keyfunc = InfState.funcs[f].func;
}

void KVclearcharfunc() { InfState.keyfunc = nullptr; }

void KVreset_event_loop() { FirstExposeSeen = 0; }
