// Fuzz target: session scripts are text a user writes by hand; the parser must take any
// bytes and either queue well-formed inputs or name the bad line.
#include "platform/platform_internal.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<twp::Input> inputs;
    std::string error;
    bool ok = twp::parse_script(text, &inputs, &error);
    if (ok && !error.empty()) __builtin_trap();  // success never carries an error
    return 0;
}
