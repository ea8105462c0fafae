// Progress of a long read or ranking. The data only reports it; what shows it (the progress
// window) is installed by start-up, so the data never reaches up to a view. Without a hook
// installed (tools, tests of the data alone) the calls do nothing.
#pragma once

// Opens the progress with the named message when msgname is given (numcomplete is then
// ignored); otherwise numcomplete of total are done, and the progress ends when the two are
// equal.
using ProgressUpdateFn = void (*)(int numcomplete, const char *msgname, int total);
// Ends the progress before it counted up to its total (a read that failed half-way, or had
// nothing to count).
using ProgressCloseFn = void (*)();

// Installs the two hooks (null: the calls do nothing again).
void set_progress_hooks(ProgressUpdateFn update, ProgressCloseFn close);

void progress_update(int numcomplete, const char *msgname, int total);
void progress_close();

// Forgets the hooks.
void reset_progress();
