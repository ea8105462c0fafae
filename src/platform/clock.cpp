// Time: the millisecond clock behind KVPstart_timer / KVPread_timer and KVdelay. With the
// window it is the monotonic system clock; headless it is a virtual clock that only ticks,
// KVdelay and tests move, so timed behaviour replays exactly and no test ever sleeps.
#include "platform/platform_internal.h"

#include <chrono>
#include <thread>

namespace twp {

ClockState Clock;

namespace {
constexpr uint32_t &VirtualMs = Clock.VirtualMs;
constexpr uint32_t &TimerStart = Clock.TimerStart;
}  // namespace

static uint32_t real_ms()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Before KVPinit_system the backend is not chosen yet: ask the environment.
static bool virtual_time() { return SystemOpen ? VirtualClock : KVPis_headless() != 0; }

uint32_t now_ms() { return virtual_time() ? VirtualMs : real_ms(); }

}  // namespace twp

using namespace twp;

void KVPstart_timer() { TimerStart = now_ms(); }

unsigned long KVPread_timer() { return static_cast<uint32_t>(now_ms() - TimerStart); }

unsigned long KVPnow_ms() { return now_ms(); }

void KVdelay(int ms)
{
    if (ms <= 0) return;
    if (virtual_time()) {
        VirtualMs += static_cast<uint32_t>(ms);
        return;
    }
#ifdef __EMSCRIPTEN__
    // A page must not block, and only the event loop's wait may sleep (handlers are not
    // built to resume); the page keeps a fatal message in view, which is what the wait is for.
    return;
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
#endif
}

unsigned long KVPclock() { return VirtualMs; }
void KVPset_clock(unsigned long ms) { VirtualMs = static_cast<uint32_t>(ms); }
void KVPadvance_clock(unsigned long ms) { VirtualMs += static_cast<uint32_t>(ms); }
