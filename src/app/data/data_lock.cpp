#include "app/data/data_lock.h"

#include "app/data/config.h"
#include "toolkit/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int WAIT_STEP_MS = 20;
constexpr int WAIT_MAX_MS = 5000;

bool wait_a_few_seconds(int waited_ms) { return waited_ms < WAIT_MAX_MS; }

DataLockWaitFn WaitHook = nullptr;

// "import 1234": what the holder wrote, or "" for one that wrote nothing.
std::string holder_of(int fd)
{
    char buf[64] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string s = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    for (char c : s)
        if (c < ' ' || c > '~') return "";
    return s;
}

// Whether fd is still the file of that name (the holder before removes it when done).
bool still_named(int fd, const std::string &path)
{
    struct stat a, b;
    return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The lock file name in dir ("" or ending in '/'), held for what.
bool lock_file(const std::string &dir, const char *name, const char *what, DataLock *lock, std::string *error)
{
    const std::string path = dir + name;
    DataLockWaitFn keep_waiting = WaitHook ? WaitHook : wait_a_few_seconds;
    unlock_data_directory(lock);
    lock->open_error = 0;
    for (int waited = 0;;) {
        lock->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (lock->fd < 0) {
            lock->open_error = errno;
            return *error = "cannot open the lock file |" + path + "|: " + atomic_cause(errno), false;
        }
        if (::flock(lock->fd, LOCK_EX | LOCK_NB) == 0) {
            if (still_named(lock->fd, path)) break;
            ::close(lock->fd);  // its holder removed it as we opened it: the next one
            continue;
        }
        const int err = errno;
        const std::string holder = holder_of(lock->fd);
        ::close(lock->fd);
        lock->fd = -1;
        if (err != EWOULDBLOCK && err != EINTR)
            return *error = "cannot lock |" + path + "|: " + atomic_cause(err), false;
        if (!keep_waiting(waited)) {
            const size_t blank = holder.find(' ');
            const std::string kind = holder.substr(0, blank);
            const std::string pid = blank == std::string::npos ? "" : holder.substr(blank + 1);
            const std::string where = dir.empty() ? "." : dir;
            *error = std::string(kind == "setting" ? "another program remembering a setting" : "another import") +
                     " is writing to " + where + " (" + (pid.empty() ? "it" : "process " + pid) + " holds |" +
                     path + "|); " +
                     (std::strcmp(what, "import") == 0 ? "run this one when it is done" : "try again when it is done");
            return false;
        }
        ::usleep(WAIT_STEP_MS * 1000);
        waited += WAIT_STEP_MS;
    }
    lock->path = path;
    // Who holds it, for the message of one that gives up waiting. The lock is what counts;
    // a failure to say so is no failure of the lock.
    const std::string holder = std::string(what) + " " + std::to_string(::getpid()) + "\n";
    if (::ftruncate(lock->fd, 0) == 0) {
        const ssize_t wrote = ::pwrite(lock->fd, holder.data(), holder.size(), 0);
        (void)wrote;
    }
    return true;
}

}  // namespace

DataLock::~DataLock() { unlock_data_directory(this); }

void unlock_data_directory(DataLock *lock)
{
    if (lock->fd < 0) return;
    // Removed while still held: one that opened it meanwhile finds its file no longer
    // under the name once it has the lock, and takes a new one.
    if (!lock->path.empty()) ::unlink(lock->path.c_str());
    ::close(lock->fd);
    lock->fd = -1;
    lock->path.clear();
}

void set_data_lock_wait_hook(DataLockWaitFn hook) { WaitHook = hook; }

bool lock_data_directory(const std::string &data_dir, DataLock *lock, std::string *error)
{
    return lock_file(data_dir, IMPORT_LOCK_NAME, "import", lock, error);
}

bool lock_configuration(const char *what, DataLock *lock, std::string *error)
{
    const std::string config = written_config_path();
    const size_t slash = config.find_last_of('/');
    return lock_file(slash == std::string::npos ? "" : config.substr(0, slash + 1), CONFIG_LOCK_NAME, what, lock, error);
}
