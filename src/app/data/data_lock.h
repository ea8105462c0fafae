// The lock of a data directory: an import holds it while it runs, and a remembered setting
// while it reads, changes and writes the configuration, so that neither loses what the
// other wrote. It is an flock on the file IMPORT_LOCK_NAME in the data directory; the holder
// writes its process id and what it does into it, for the message of one that cannot wait,
// and removes it when it lets go (a data directory holds it only while one writes).
#pragma once

#include <string>

struct DataLock {
    int fd = -1;
    std::string path;
    DataLock() = default;
    DataLock(const DataLock &) = delete;
    DataLock &operator=(const DataLock &) = delete;
    ~DataLock();  // the file removed, then closed: the lock goes
};

// Takes the lock of data_dir for `what` ("import", "setting"), waiting while another holds
// it for a moment (a few seconds at most). False with *error saying who holds it, or why the
// lock file cannot be had.
bool lock_data_directory(const std::string &data_dir, const char *what, DataLock *lock, std::string *error);

// Asked each time the lock is found taken, with the milliseconds waited so far: true to wait
// on (a moment more), false to give up. Tests set it to give up at once, or to say that
// they wait; nullptr gives back the few seconds' wait.
using DataLockWaitFn = bool (*)(int waited_ms);
void set_data_lock_wait_hook(DataLockWaitFn hook);
