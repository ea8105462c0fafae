// The progress hooks the data reports a long read or ranking through.
#include "app/data/progress.h"

static ProgressUpdateFn UpdateHook = nullptr;
static ProgressCloseFn CloseHook = nullptr;

void set_progress_hooks(ProgressUpdateFn update, ProgressCloseFn close)
{
    UpdateHook = update;
    CloseHook = close;
}

void progress_update(int numcomplete, const char *msgname, int total)
{
    if (UpdateHook) UpdateHook(numcomplete, msgname, total);
}

void progress_close()
{
    if (CloseHook) CloseHook();
}

void reset_progress() { set_progress_hooks(nullptr, nullptr); }
