// Fuzz target: the command line. The input is the arguments, separated by NUL bytes; any
// of them must end in a status or in going on, never in a crash or a read past argv.
#include "app/startup.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<std::string> args{"tarnwick"};
    std::string arg;
    for (size_t i = 0; i < size && args.size() < 16; i++) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (!arg.empty() && args.size() < 16) args.push_back(arg);
    // argv as a program gets it: each argument its own allocation, so a read past one shows.
    std::vector<std::vector<char>> storage;
    std::vector<char *> argv;
    for (const std::string &a : args) {
        storage.emplace_back(a.begin(), a.end());
        storage.back().push_back('\0');
    }
    for (auto &s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    CommandLine cl;
    parse_command_line(static_cast<int>(args.size()), argv.data(), &cl);
    return 0;
}
