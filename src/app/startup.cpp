#include "app/startup.h"

#include "app/config.h"
#include "app/data_files.h"
#include "app/data_model.h"

#include <cstring>
#include <string>

#ifndef TW_VERSION
#define TW_VERSION "unknown"
#endif

namespace {

struct Option {
    const char *name;
    const char *value_name;  // null: the option takes no value
    const char *help;
    // -1 to go on, or the exit status.
    int (*apply)(CommandLine *cl, const char *value);
};

int print_usage(FILE *out);

int option_check_data(CommandLine *cl, const char *)
{
    cl->check_data = true;
    return -1;
}

int option_help(CommandLine *, const char *) { return print_usage(stdout); }

int option_version(CommandLine *, const char *)
{
    std::printf("tarnwick %s\n", TW_VERSION);
    return 0;
}

const Option Options[] = {
    {"--check-data", nullptr, "load the configuration and data as start-up does, check the databases, print a summary", option_check_data},
    {"--help", nullptr, "show this help and exit", option_help},
    {"--version", nullptr, "show the version and exit", option_version},
};

int print_usage(FILE *out)
{
    std::fprintf(out,
                 "Usage: tarnwick [OPTION]...\n"
                 "Explores statistics of US states and counties. Run it in the directory that holds\n"
                 "config.kvc; it reads its data from the paths named there.\n\n"
                 "Options:\n");
    for (const Option &o : Options) {
        std::string left = o.name;
        if (o.value_name) left = left + " " + o.value_name;
        std::fprintf(out, "  %-20s %s\n", left.c_str(), o.help);
    }
    return 0;
}

}  // namespace

int parse_command_line(int argc, char **argv, CommandLine *cl)
{
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        const Option *found = nullptr;
        const char *value = nullptr;
        for (const Option &o : Options) {
            size_t len = std::strlen(o.name);
            if (std::strncmp(arg, o.name, len) != 0) continue;
            if (arg[len] == '\0') {
                found = &o;
            } else if (arg[len] == '=' && o.value_name) {
                found = &o;
                value = arg + len + 1;
            }
            if (found) break;
        }
        if (found && found->value_name && !value) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tarnwick: %s needs %s\n", found->name, found->value_name);
                print_usage(stderr);
                return 2;
            }
            value = argv[++i];
        }
        if (!found) {
            std::fprintf(stderr, "tarnwick: unknown option |%s|\n", arg);
            print_usage(stderr);
            return 2;
        }
        int status = found->apply(cl, value);
        if (status >= 0) return status;
    }
    return -1;
}

void start_data()
{
    Home[0] = '\0';
    configure();
    read_data();
    init_list_recs();
}

void print_data_summary(FILE *out)
{
    std::fprintf(out, "Data path: %s\n", DataPath);
    for (const DataFileRec &rec : DataFileList.file_recs) {
        std::fprintf(out, "Section %s", rec.name.c_str());
        if (rec.longName) std::fprintf(out, " (%s)", rec.longName->c_str());
        std::fprintf(out, ": %d statistics\n", rec.n_stats);
    }
    int anchors = 0;
    for (size_t i = 0; i < CountyAnchorX.size(); i++)
        if (CountyAnchorX[i] || CountyAnchorY[i]) anchors++;
    std::fprintf(out, "Sections: %d\n", DataFileList.n_files);
    std::fprintf(out, "Statistics: %d\n", Stats.numstats);
    std::fprintf(out, "Counties: %d\n", NumCounties);
    std::fprintf(out, "States: %d\n", NumStates);
    std::fprintf(out, "County anchors: %d\n", anchors);
}
