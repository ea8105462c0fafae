// The progress hooks the data reports a long read or ranking through.
#include "app/data/progress.h"

namespace {
struct ProgressHookState {
    ProgressUpdateFn UpdateHook = nullptr;
    ProgressCloseFn CloseHook = nullptr;
};
ProgressHookState Hooks;
ProgressUpdateFn &UpdateHook = Hooks.UpdateHook;
ProgressCloseFn &CloseHook = Hooks.CloseHook;
}  // namespace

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

void reset_progress() { Hooks = ProgressHookState{}; }
