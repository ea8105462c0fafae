// The locks of the program's writers: an import holds its data directory's while it runs,
// so that two imports never name one section; and an import, while it rewrites the
// configuration, holds the configuration's, which a remembered setting holds while it reads,
// changes and writes it, so that neither loses what the other wrote. Each is an flock on a
// file of its own (IMPORT_LOCK_NAME in the data directory, CONFIG_LOCK_NAME beside the
// configuration); the holder writes what it does and its process id into it, for the
// message of one that cannot wait, and removes it when it lets go.
#pragma once

#include <string>

// The lock files: in the data directory, held by an import while it runs; beside the
// configuration, held while it is read, changed and written.
constexpr const char *IMPORT_LOCK_NAME = "import.lock";
constexpr const char *CONFIG_LOCK_NAME = "config.lock";

struct DataLock {
    int fd = -1;
    std::string path;
    int open_error = 0;  // errno value when the lock file could not be made or opened
    DataLock() = default;
    DataLock(const DataLock &) = delete;
    DataLock &operator=(const DataLock &) = delete;
    ~DataLock();  // unlock_data_directory
};

// Takes the lock of data_dir for `what` ("import", "setting"), waiting while another holds
// it for a moment (a few seconds at most). False with *error saying who holds it, or why the
// lock file cannot be had.
bool lock_data_directory(const std::string &data_dir, DataLock *lock, std::string *error);

// The same for the configuration a setting or an import writes (config.kvc, or an installed
// copy's user.kvc): the lock file beside it.
bool lock_configuration(const char *what, DataLock *lock, std::string *error);

// Lets go of a lock before its end (nothing when it is not held): its file is removed,
// then closed.
void unlock_data_directory(DataLock *lock);

// Asked each time a lock is found taken, with the milliseconds waited so far: true to wait
// on (a moment more), false to give up. Tests set it to give up at once, or to say that
// they wait; nullptr gives back the few seconds' wait.
using DataLockWaitFn = bool (*)(int waited_ms);
void set_data_lock_wait_hook(DataLockWaitFn hook);
