#include "toolkit/log.h"

#include "platform/platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

static FILE *Err_log = nullptr;
static FILE *Out_log = nullptr;
static KVFatalHook Fatal_hook = nullptr;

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
    if (done == 0) return;

    closegraph();
    std::fclose(Err_log);
    Err_log = nullptr;
    if (Out_log) {
        std::fclose(Out_log);
        Out_log = nullptr;
    }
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
}
