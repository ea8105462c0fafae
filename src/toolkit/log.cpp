#include "toolkit/log.h"

#include "platform/platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

static FILE *Err_log = nullptr;
static FILE *Out_log = nullptr;
static KVFatalHook Fatal_hook = nullptr;

// The warnings of the current step (start-up, or the event being handled), newest last.
// A fatal error prints them on the terminal before its own text: the log holds the cause,
// but a user at a terminal sees only what is printed.
constexpr size_t MAX_STEP_WARNINGS = 10;
constexpr size_t MAX_WARNING_CHARS = 500;
static std::deque<std::string> StepWarnings;
static long StepWarningsDropped = 0;

static void remember_warning(const char *format, va_list ap)
{
    char text[MAX_WARNING_CHARS + 1];
    std::vsnprintf(text, sizeof text, format, ap);
    std::string line = text;
    if (line.empty()) return;
    if (line.back() != '\n') line += '\n';
    StepWarnings.push_back(line);
    if (StepWarnings.size() > MAX_STEP_WARNINGS) {
        StepWarnings.pop_front();
        StepWarningsDropped++;
    }
}

static void print_step_warnings()
{
    if (StepWarningsDropped > 0)
        std::printf("(%ld earlier warnings are in error.log)\n", StepWarningsDropped);
    for (const std::string &w : StepWarnings) std::fputs(w.c_str(), stdout);
    KVlog_new_step();
}

std::string printable_text(const std::string &text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void KVlog_new_step()
{
    StepWarnings.clear();
    StepWarningsDropped = 0;
}

int init_error_log(const char *mode_string)
{
    if (Err_log) return 1;
    Err_log = std::fopen("error.log", mode_string);
    if (!Err_log) return 0;
    std::fprintf(Err_log, "Kelvan Interface Handler Library Version %s\n", KV_LIBRARY_VERSION);
    std::fflush(Err_log);
    return 1;
}

void KVelog(int done, const char *format, ...)
{
    if (!Err_log && !init_error_log("w")) {
        std::printf("Unable to write to error.log\n");
        std::fflush(stdout);
        std::exit(-1);
    }
    va_list ap;
    va_start(ap, format);
    std::vfprintf(Err_log, format, ap);
    va_end(ap);
    std::fflush(Err_log);
    if (done == 0) {
        va_start(ap, format);
        remember_warning(format, ap);
        va_end(ap);
        return;
    }

    closegraph();
    std::fclose(Err_log);
    Err_log = nullptr;
    if (Out_log) {
        std::fclose(Out_log);
        Out_log = nullptr;
    }
    print_step_warnings();
    va_start(ap, format);
    std::vprintf(format, ap);
    va_end(ap);
    std::fflush(stdout);
    KVdelay(2000);
    if (Fatal_hook) Fatal_hook(done);
    std::exit(done);
}

int KVinitlog(const char *mode_string)
{
    if (Out_log) std::fclose(Out_log);
    Out_log = std::fopen("output.log", mode_string);
    return Out_log != nullptr;
}

void KVolog(const char *format, ...)
{
    if (!Out_log) KVelog(-1, "Tried to write to uninitialized output.log\n");
    va_list ap;
    va_start(ap, format);
    std::vfprintf(Out_log, format, ap);
    va_end(ap);
    std::fflush(Out_log);
}

void KVset_fatal_hook(KVFatalHook hook) { Fatal_hook = hook; }

void KVreset_logs()
{
    if (Err_log) std::fclose(Err_log);
    if (Out_log) std::fclose(Out_log);
    Err_log = Out_log = nullptr;
    KVlog_new_step();
}
